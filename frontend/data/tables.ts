import { DEFAULT_DURATION_MINUTES } from '../shared/visitDuration';

// Every table's columns, written once. The schema, the records the operations read and take, their
// inserts and updates, and the backup's import are all made from these lists, so that a column is
// added here and nowhere else.

export interface Column {
  readonly name: string;
  // Declared type and constraints, without the reference to another table.
  readonly type: string;
  // Part of the table's creating statement; a column that is not comes only from an addition.
  readonly created: boolean;
  // The round of additions that gives the column to a database without it, and the definition it
  // is added with when that differs from `type` (an older schema's form of a created column).
  readonly added?: number;
  readonly addedAs?: string;
  // The table whose `id` the column names.
  readonly references?: string;
  // The only texts the column holds.
  readonly oneOf?: readonly string[];
  // A value that is not given takes the column's default, in an insert and in a backup's import.
  readonly defaultWhenMissing?: true;
}

export interface Table {
  readonly name: string;
  readonly columns: readonly Column[];
}

type Options = Partial<Pick<Column, 'added' | 'addedAs' | 'references' | 'oneOf' | 'defaultWhenMissing'>>;

function created<const N extends string, const T extends string, const O extends Options = {}>(
  name: N,
  type: T,
  options?: O,
): { readonly name: N; readonly type: T; readonly created: true } & O {
  return { name, type, created: true, ...(options as O) };
}

function added<const N extends string, const T extends string, const O extends Options = {}>(
  round: number,
  name: N,
  type: T,
  options?: O,
): { readonly name: N; readonly type: T; readonly created: false; readonly added: number } & O {
  return { name, type, created: false, added: round, ...(options as O) };
}

function table<const N extends string, const C extends readonly Column[]>(name: N, columns: C): { name: N; columns: C } {
  return { name, columns };
}

export const GENDERS = ['male', 'female', 'other'] as const;
export const VISIT_STATUSES = ['scheduled', 'completed', 'cancelled'] as const;
// The blood types the patient screens offer, each screen in its own order. The column takes any
// text, as a backup may hold one.
export const BLOOD_TYPES = ['A+', 'A-', 'B+', 'B-', 'AB+', 'AB-', 'O+', 'O-'] as const;
export type BloodType = (typeof BLOOD_TYPES)[number];

// Given to the tables that carry them, in the second round of additions.
const BOOKKEEPING = [
  added(2, 'sync_id', 'TEXT'),
  added(2, 'device_id', 'TEXT'),
  added(2, 'needs_sync', 'INTEGER DEFAULT 1'),
  added(2, 'synced_at', 'TEXT'),
] as const;

const VITAL_SIGNS = [
  added(1, 'bp', 'TEXT'),
  added(1, 'heart_rate', 'INTEGER'),
  added(1, 'temperature', 'REAL'),
  added(1, 'spo2', 'INTEGER'),
  added(1, 'weight', 'REAL'),
] as const;

export const patients = table('patients', [
  created('id', 'INTEGER PRIMARY KEY AUTOINCREMENT'),
  created('first_name', 'TEXT NOT NULL'),
  created('last_name', 'TEXT NOT NULL'),
  created('personal_number', 'TEXT NOT NULL UNIQUE'),
  created('date_of_birth', 'TEXT NOT NULL'),
  created('gender', 'TEXT NOT NULL', { oneOf: GENDERS }),
  created('email', 'TEXT'),
  created('phone', 'TEXT NOT NULL'),
  created('city', 'TEXT NOT NULL'),
  created('blood_type', 'TEXT'),
  created('allergies', 'TEXT'),
  created('medical_history', 'TEXT'),
  created('created_at', 'DATETIME DEFAULT CURRENT_TIMESTAMP'),
  created('updated_at', 'DATETIME DEFAULT CURRENT_TIMESTAMP'),
  ...BOOKKEEPING,
]);

export const visits = table('visits', [
  created('id', 'INTEGER PRIMARY KEY AUTOINCREMENT'),
  created('patient_name', 'TEXT NOT NULL'),
  created('phone', 'TEXT NOT NULL'),
  created('scheduled_at', 'DATETIME'),
  created('status', "TEXT NOT NULL DEFAULT 'scheduled'", { oneOf: VISIT_STATUSES }),
  created('created_at', 'DATETIME DEFAULT CURRENT_TIMESTAMP'),
  created('updated_at', 'DATETIME DEFAULT CURRENT_TIMESTAMP', { added: 2, addedAs: 'DATETIME', defaultWhenMissing: true }),
  added(1, 'patient_id', 'INTEGER', { references: 'patients' }),
  added(1, 'duration_minutes', `INTEGER NOT NULL DEFAULT ${DEFAULT_DURATION_MINUTES}`, { defaultWhenMissing: true }),
  ...VITAL_SIGNS,
  ...BOOKKEEPING,
]);

export const encounters = table('encounters', [
  created('id', 'INTEGER PRIMARY KEY AUTOINCREMENT'),
  created('visit_id', 'INTEGER', { references: 'visits' }),
  created('patient_name', 'TEXT NOT NULL'),
  created('phone', 'TEXT NOT NULL'),
  created('subjective', 'TEXT'),
  created('objective', 'TEXT'),
  created('assessment', 'TEXT'),
  created('plan', 'TEXT'),
  created('created_at', 'DATETIME DEFAULT CURRENT_TIMESTAMP'),
  created('updated_at', 'DATETIME DEFAULT CURRENT_TIMESTAMP'),
  added(1, 'patient_id', 'INTEGER', { references: 'patients' }),
  added(1, 'prescriptions', 'TEXT'),
  added(1, 'recommendations', 'TEXT'),
  added(1, 'services', 'TEXT'),
  ...VITAL_SIGNS,
  ...BOOKKEEPING,
]);

export const settings = table('settings', [created('key', 'TEXT PRIMARY KEY'), created('value', 'TEXT NOT NULL')]);

export const services = table('services', [
  created('id', 'INTEGER PRIMARY KEY AUTOINCREMENT'),
  created('name', 'TEXT NOT NULL'),
  created('code', "TEXT NOT NULL DEFAULT ''"),
  created('price', 'REAL NOT NULL DEFAULT 0', { added: 2, addedAs: 'REAL DEFAULT 0' }),
  added(2, 'created_at', 'DATETIME'),
  added(2, 'updated_at', 'DATETIME'),
  ...BOOKKEEPING,
]);

export const users = table('users', [
  created('id', 'INTEGER PRIMARY KEY AUTOINCREMENT'),
  created('name', 'TEXT NOT NULL'),
  created('role', "TEXT NOT NULL DEFAULT 'doctor'"),
  created('color', "TEXT NOT NULL DEFAULT ''", { added: 2 }),
  added(2, 'created_at', 'DATETIME'),
  added(2, 'updated_at', 'DATETIME'),
  ...BOOKKEEPING,
]);

export const drugs = table('drugs', [
  created('id', 'INTEGER PRIMARY KEY AUTOINCREMENT'),
  created('name', 'TEXT NOT NULL UNIQUE COLLATE NOCASE'),
  created('weight', 'INTEGER NOT NULL DEFAULT 1'),
  created('last_used_at', 'DATETIME DEFAULT CURRENT_TIMESTAMP'),
]);

// In the order they are created.
export const TABLES: readonly Table[] = [patients, visits, encounters, settings, services, users, drugs];

// The names of a table's columns, as a type.
export type ColumnName<T extends Table> = T['columns'][number]['name'];

type ColumnNamed<T extends Table, N> = Extract<T['columns'][number], { name: N }>;

// The value a column holds: a number for INTEGER and REAL, else text (or one of its `oneOf`), and
// null unless the column is NOT NULL or the key.
export type ValueOf<C extends Column> =
  | (C extends { oneOf: readonly (infer V)[] } ? V : C['type'] extends `${'INTEGER' | 'REAL'}${string}` ? number : string)
  | (C['type'] extends `${string}${'NOT NULL' | 'PRIMARY KEY'}${string}` ? never : null);

type Flat<T> = { [K in keyof T]: T[K] } & {};

// snake_case to camelCase, as the read forms name a column.
export type Alias<S extends string> = S extends `${infer Head}_${infer Tail}` ? `${Head}${Capitalize<Alias<Tail>>}` : S;

export function alias(column: string): string {
  return column.replace(/_([a-z0-9])/g, (_, letter: string) => letter.toUpperCase());
}

// A whole row under its column names.
export type RowOf<T extends Table> = Flat<{ -readonly [C in T['columns'][number] as C['name']]: ValueOf<C> }>;

// A read form: the listed columns under their aliases.
export type FormOf<T extends Table, L extends readonly ColumnName<T>[]> = Flat<{
  -readonly [N in L[number] as Alias<N>]: ValueOf<ColumnNamed<T, N>>;
}>;

type MayBeLeftOut<C extends Column> = C['type'] extends `${string}NOT NULL${string}`
  ? C['type'] extends `${string}DEFAULT${string}`
    ? true
    : false
  : true;

type Given<T extends Table, L extends readonly ColumnName<T>[], LeftOut extends boolean> = {
  [N in L[number]]: MayBeLeftOut<ColumnNamed<T, N>> extends LeftOut ? N : never;
}[L[number]];

// An input record: the listed columns under their aliases; one that may be NULL or has a default
// may be left out.
export type InputOf<T extends Table, L extends readonly ColumnName<T>[]> = Flat<
  { -readonly [N in Given<T, L, false> as Alias<N>]: ValueOf<ColumnNamed<T, N>> } & {
    -readonly [N in Given<T, L, true> as Alias<N>]?: ValueOf<ColumnNamed<T, N>> | null;
  }
>;

// A record whose values do not matter, every value NULL: a whole row under the column names, or a
// read form under its aliases. What a column may not hold NULL must be given over it.
export function nullRow<T extends Table>(table: T): { -readonly [C in T['columns'][number] as C['name']]: null } {
  return Object.fromEntries(table.columns.map((column) => [column.name, null])) as never;
}

export function nullForm<T extends Table, const L extends readonly ColumnName<T>[]>(
  _table: T,
  names: L,
): { -readonly [N in L[number] as Alias<N>]: null } {
  return Object.fromEntries(names.map((name) => [alias(name), null])) as never;
}

export function columnOf(table: Table, name: string): Column | undefined {
  return table.columns.find((column) => column.name === name);
}

// Every column of the table but the named ones, in table order.
function columnsExcept<T extends Table, const E extends ColumnName<T>>(
  table: T,
  except: readonly E[],
): readonly Exclude<ColumnName<T>, E>[] {
  return table.columns.map((column) => column.name).filter((name) => !except.includes(name as E)) as Exclude<ColumnName<T>, E>[];
}

function list<T extends Table, const L extends readonly ColumnName<T>[]>(_table: T, names: L): L {
  return names;
}

const bookkeeping = BOOKKEEPING.map((column) => column.name);
const vitalSigns = VITAL_SIGNS.map((column) => column.name);
export const BOOKKEEPING_COLUMNS: readonly string[] = bookkeeping;

// What the operations read and take, in the order of their keys. A new patient column is part of
// the full record and of the input, after those before it.
export const PATIENT_FULL = columnsExcept(patients, ['updated_at', ...bookkeeping]);
export const PATIENT_MATCH = list(patients, ['id', 'first_name', 'last_name', 'phone', 'personal_number']);
export const PATIENT_INPUT = columnsExcept(patients, ['id', 'created_at', 'updated_at', ...bookkeeping]);
// The input's fields under their aliases, as the patient form holds them.
export const PATIENT_INPUT_FIELDS = PATIENT_INPUT.map(alias) as readonly Alias<(typeof PATIENT_INPUT)[number]>[];

export const VITAL_SIGN_FIELDS = list(visits, vitalSigns);
export const VISIT_READ = list(visits, [
  'id', 'patient_name', 'phone', 'scheduled_at', 'duration_minutes', 'status', 'created_at', 'patient_id', ...vitalSigns,
]);
export const VISIT_INPUT = list(visits, ['patient_name', 'phone', 'scheduled_at', 'patient_id', 'duration_minutes', ...vitalSigns]);

const soapNotes = ['subjective', 'objective', 'assessment', 'plan'] as const;
export const ENCOUNTER_READ = list(encounters, [
  'id', 'visit_id', 'patient_id', 'patient_name', 'phone', ...soapNotes, 'prescriptions', 'recommendations', 'services',
  ...vitalSigns, 'created_at',
]);
export const ENCOUNTER_LIST = ENCOUNTER_READ.filter((name) => name !== 'services') as readonly Exclude<
  (typeof ENCOUNTER_READ)[number],
  'services'
>[];
export const ENCOUNTER_INPUT = list(encounters, [
  'visit_id', 'patient_id', 'patient_name', 'phone', ...soapNotes, 'prescriptions', 'recommendations', 'services',
  ...vitalSigns,
]);

export const SERVICE_READ = list(services, ['id', 'name', 'code', 'price']);
export const USER_READ = list(users, ['id', 'name', 'role', 'color']);
export const DRUG_READ = list(drugs, ['name', 'weight', 'last_used_at']);
