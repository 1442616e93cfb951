// The schema the front end owns, made from the tables' column lists. Every table and column name
// that reaches SQL text comes from those fixed lists, never from outside input.
import { TABLES, columnOf, type Column, type Table } from './tables';

export const DATABASE_URL = 'sqlite:patients.db';

// A column's definition where a statement declares it alone: its type, and the reference it makes.
function definitionOf(column: Column): string {
  return column.references ? `${column.type} REFERENCES ${column.references}(id)` : column.type;
}

// A reference of a created column stands as a constraint of the table after its columns.
function creatingStatement(table: Table): string {
  const columns = table.columns.filter((column) => column.created);
  const lines = [
    ...columns.map((column) => `${column.name} ${column.type}`),
    ...columns
      .filter((column) => column.references)
      .map((column) => `FOREIGN KEY (${column.name}) REFERENCES ${column.references}(id)`),
  ];
  return `CREATE TABLE IF NOT EXISTS ${table.name} (\n    ${lines.join(',\n    ')}\n  )`;
}

export const CREATE_TABLES: readonly string[] = TABLES.map(creatingStatement);

export interface ColumnAddition {
  table: string;
  column: string;
  definition: string;
}

// Round by round, table by table in the order of creation; each adds its column only when missing.
export const COLUMN_ADDITIONS: readonly ColumnAddition[] = [
  ...new Set(TABLES.flatMap((table) => table.columns.flatMap((column) => column.added ?? []))),
]
  .sort((a, b) => a - b)
  .flatMap((round) =>
    TABLES.flatMap((table) =>
      table.columns
        .filter((column) => column.added === round)
        .map((column) => ({ table: table.name, column: column.name, definition: column.addedAs ?? definitionOf(column) })),
    ),
  );

export const PLAIN_INDEXES: readonly string[] = [
  'CREATE INDEX IF NOT EXISTS idx_patients_last_name ON patients(last_name)',
  'CREATE INDEX IF NOT EXISTS idx_patients_first_name ON patients(first_name)',
  'CREATE INDEX IF NOT EXISTS idx_patients_personal_number ON patients(personal_number)',
  'CREATE INDEX IF NOT EXISTS idx_patients_phone ON patients(phone)',
  'CREATE INDEX IF NOT EXISTS idx_patients_city ON patients(city)',
  'CREATE INDEX IF NOT EXISTS idx_drugs_weight ON drugs(weight DESC, last_used_at DESC)',
  // The patient list's and the past visits' pages come in these orders: without them a page and its
  // count read the whole table, which years of visits make slow.
  'CREATE INDEX IF NOT EXISTS idx_patients_updated_at ON patients(updated_at, created_at)',
  'CREATE INDEX IF NOT EXISTS idx_encounters_created_at ON encounters(created_at)',
];

// The tables whose rows carry a `sync_id`, in back-fill order.
export const SYNC_TABLES: readonly string[] = TABLES.filter((table) => columnOf(table, 'sync_id')).map((table) => table.name);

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
