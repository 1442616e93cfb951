// The schema the front end owns. Every table and column name that reaches SQL
// text comes from these fixed lists, never from outside input.

export const DATABASE_URL = 'sqlite:patients.db';

export const CREATE_TABLES: readonly string[] = [
  `CREATE TABLE IF NOT EXISTS patients (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    first_name TEXT NOT NULL,
    last_name TEXT NOT NULL,
    personal_number TEXT NOT NULL UNIQUE,
    date_of_birth TEXT NOT NULL,
    gender TEXT NOT NULL,
    email TEXT,
    phone TEXT NOT NULL,
    city TEXT NOT NULL,
    blood_type TEXT,
    allergies TEXT,
    medical_history TEXT,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
  )`,
  `CREATE TABLE IF NOT EXISTS visits (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    patient_name TEXT NOT NULL,
    phone TEXT NOT NULL,
    scheduled_at DATETIME,
    status TEXT NOT NULL DEFAULT 'scheduled',
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP
  )`,
  `CREATE TABLE IF NOT EXISTS encounters (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    visit_id INTEGER,
    patient_name TEXT NOT NULL,
    phone TEXT NOT NULL,
    subjective TEXT,
    objective TEXT,
    assessment TEXT,
    plan TEXT,
    created_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    updated_at DATETIME DEFAULT CURRENT_TIMESTAMP,
    FOREIGN KEY (visit_id) REFERENCES visits(id)
  )`,
  `CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
  )`,
  `CREATE TABLE IF NOT EXISTS services (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    code TEXT NOT NULL DEFAULT '',
    price REAL NOT NULL DEFAULT 0
  )`,
  `CREATE TABLE IF NOT EXISTS users (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL,
    role TEXT NOT NULL DEFAULT 'doctor',
    color TEXT NOT NULL DEFAULT ''
  )`,
  `CREATE TABLE IF NOT EXISTS drugs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE COLLATE NOCASE,
    weight INTEGER NOT NULL DEFAULT 1,
    last_used_at DATETIME DEFAULT CURRENT_TIMESTAMP
  )`,
];

export type SchemaTable = 'patients' | 'visits' | 'encounters' | 'services' | 'users';

export interface ColumnAddition {
  table: SchemaTable;
  column: string;
  definition: string;
}

const BOOKKEEPING: ReadonlyArray<readonly [string, string]> = [
  ['sync_id', 'TEXT'],
  ['device_id', 'TEXT'],
  ['needs_sync', 'INTEGER DEFAULT 1'],
  ['synced_at', 'TEXT'],
];

const VITAL_SIGNS: ReadonlyArray<readonly [string, string]> = [
  ['bp', 'TEXT'],
  ['heart_rate', 'INTEGER'],
  ['temperature', 'REAL'],
  ['spo2', 'INTEGER'],
  ['weight', 'REAL'],
];

function additions(table: SchemaTable, columns: ReadonlyArray<readonly [string, string]>): ColumnAddition[] {
  return columns.map(([column, definition]) => ({ table, column, definition }));
}

// Run in this order at every opening; each adds its column only when missing.
export const COLUMN_ADDITIONS: readonly ColumnAddition[] = [
  ...additions('visits', [
    ['patient_id', 'INTEGER REFERENCES patients(id)'],
    ['duration_minutes', 'INTEGER NOT NULL DEFAULT 15'],
    ...VITAL_SIGNS,
  ]),
  ...additions('encounters', [
    ['patient_id', 'INTEGER REFERENCES patients(id)'],
    ['prescriptions', 'TEXT'],
    ['recommendations', 'TEXT'],
    ['services', 'TEXT'],
    ...VITAL_SIGNS,
  ]),
  ...additions('patients', BOOKKEEPING),
  ...additions('visits', [['updated_at', 'DATETIME'], ...BOOKKEEPING]),
  ...additions('encounters', BOOKKEEPING),
  ...additions('services', [
    ['price', 'REAL DEFAULT 0'],
    ['created_at', 'DATETIME'],
    ['updated_at', 'DATETIME'],
    ...BOOKKEEPING,
  ]),
  ...additions('users', [
    ['color', "TEXT NOT NULL DEFAULT ''"],
    ['created_at', 'DATETIME'],
    ['updated_at', 'DATETIME'],
    ...BOOKKEEPING,
  ]),
];

export const PLAIN_INDEXES: readonly string[] = [
  'CREATE INDEX IF NOT EXISTS idx_patients_last_name ON patients(last_name)',
  'CREATE INDEX IF NOT EXISTS idx_patients_first_name ON patients(first_name)',
  'CREATE INDEX IF NOT EXISTS idx_patients_personal_number ON patients(personal_number)',
  'CREATE INDEX IF NOT EXISTS idx_patients_phone ON patients(phone)',
  'CREATE INDEX IF NOT EXISTS idx_patients_city ON patients(city)',
  'CREATE INDEX IF NOT EXISTS idx_drugs_weight ON drugs(weight DESC, last_used_at DESC)',
];

// The tables whose rows carry a `sync_id`, in back-fill order.
export const SYNC_TABLES: readonly SchemaTable[] = ['patients', 'visits', 'encounters', 'services', 'users'];

export const DROP_SYNC_INDEXES: readonly string[] = SYNC_TABLES.map(
  (table) => `DROP INDEX IF EXISTS idx_${table}_sync_id`,
);

export const CREATE_SYNC_INDEXES: readonly string[] = SYNC_TABLES.map(
  (table) => `CREATE UNIQUE INDEX IF NOT EXISTS idx_${table}_sync_id ON ${table}(sync_id)`,
);

export const SEED_DRUGS: readonly string[] = [
  'Amoxicillin',
  'Amoxicillin + Clavulanate',
  'Azithromycin',
  'Ciprofloxacin',
  'Metronidazole',
  'Doxycycline',
  'Cefalexin',
  'Trimethoprim-Sulfamethoxazole',
  'Ibuprofen',
  'Paracetamol',
  'Aspirin',
  'Diclofenac',
  'Naproxen',
  'Tramadol',
  'Omeprazole',
  'Pantoprazole',
  'Ranitidine',
  'Metoclopramide',
  'Metformin',
  'Glibenclamide',
  'Sitagliptin',
  'Amlodipine',
  'Lisinopril',
  'Enalapril',
  'Metoprolol',
  'Atenolol',
  'Bisoprolol',
  'Atorvastatin',
  'Simvastatin',
  'Rosuvastatin',
  'Furosemide',
  'Hydrochlorothiazide',
  'Spironolactone',
  'Salbutamol',
  'Fluticasone',
  'Montelukast',
  'Budesonide',
  'Cetirizine',
  'Loratadine',
  'Desloratadine',
  'Vitamin D3',
  'Ferrous Sulfate',
  'Folic Acid',
  'Vitamin B12',
  'Warfarin',
  'Aspirin 100mg',
  'Clopidogrel',
  'Levothyroxine',
  'Prednisolone',
  'Methylprednisolone',
];
