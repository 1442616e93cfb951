import { beforeAll, describe, expect, it, vi } from 'vitest';
import { counts, exported, practiceGoesOn } from './testing/backupRecords';
import { OPENING_TIMEOUT, useServiceOnHost, type ServiceOnHost } from './testing/service';
import { setInvokeBase } from '../bridge/invoke';

vi.mock('../bridge/invoke', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../bridge/invoke')>();
  return { ...actual, invoke: vi.fn(actual.invoke) };
});

// Three computers of one practice, each its own database.
const computers = { A: useServiceOnHost(), B: useServiceOnHost(), C: useServiceOnHost() };
type Computer = keyof typeof computers;

// The computer the next calls go to, one at a time.
function on(computer: Computer): ServiceOnHost {
  setInvokeBase(computers[computer].url);
  return computers[computer];
}

interface Person {
  first: string;
  last: string;
  personalNumber: string;
  dateOfBirth: string;
}

// Blank personal numbers on A and C, one person registered on both A and B, and one number that
// two people hold on B and C.
const besa: Person = { first: 'Besa', last: 'Krasniqi', personalNumber: 'K2', dateOfBirth: '1990-01-01' };
const people: Record<Computer, Person[]> = {
  A: [{ first: 'Mira', last: 'Hoti', personalNumber: ' ', dateOfBirth: '1980-02-02' }, besa],
  B: [
    besa,
    { first: 'Dren', last: 'Gashi', personalNumber: 'X9', dateOfBirth: '1975-03-03' },
    { first: 'Ana', last: 'Hoxha', personalNumber: 'J1', dateOfBirth: '1992-06-06' },
  ],
  C: [
    { first: 'Lule', last: 'Berisha', personalNumber: ' ', dateOfBirth: '1995-07-07' },
    { first: 'Era', last: 'Leka', personalNumber: 'X9', dateOfBirth: '1988-08-08' },
  ],
};

// A visit or an encounter made on one computer: its label (the encounter's assessment, the
// visit's time), the name it carries and its person, none for a walk-in.
interface Made {
  label: string;
  name: string;
  person: Person | null;
}

const made: Record<Computer, { visits: Made[]; encounters: Made[] }> = {
  A: { visits: [], encounters: [] },
  B: { visits: [], encounters: [] },
  C: { visits: [], encounters: [] },
};

const nameOf = (person: Person) => `${person.first} ${person.last}`;
const samePerson = (a: Person, b: Person) => a.first === b.first && a.last === b.last && a.dateOfBirth === b.dateOfBirth;

// Each person with a visit and the encounter that completed it, and a walk-in with both; every row
// of a table made in the same second, so that no creation time tells records apart.
async function record(computer: Computer, day: number): Promise<void> {
  const { addPatient, scheduleVisit, saveEncounter } = on(computer).service;
  const walkIn = { first: 'Walk-in', last: computer, personalNumber: '', dateOfBirth: '' };
  for (const [i, person] of [...people[computer], walkIn].entries()) {
    const known = person !== walkIn;
    const patientId = known
      ? await addPatient({
          firstName: person.first, lastName: person.last, personalNumber: person.personalNumber,
          dateOfBirth: person.dateOfBirth, gender: 'female', phone: '069', city: 'Fier',
        })
      : undefined;
    const name = nameOf(person);
    const scheduledAt = `2025-03-0${day}T1${i}:00`;
    const assessment = `${computer}: ${person.first}`;
    const visitId = await scheduleVisit({ patientName: name, phone: '069', patientId, scheduledAt });
    await saveEncounter({ visitId, patientId, patientName: name, phone: '069', assessment });
    made[computer].visits.push({ label: scheduledAt, name, person: known ? person : null });
    made[computer].encounters.push({ label: assessment, name, person: known ? person : null });
  }
  const { sql } = on(computer);
  for (const table of ['patients', 'visits', 'encounters']) await sql.execute(`UPDATE ${table} SET created_at = '2025-01-04 08:00:00'`);
}

async function send(from: Computer, to: Computer): Promise<number> {
  const backup = await exported(on(from));
  const result = await on(to).service.importAllData(backup);
  expect(result.cancelled).toBe(false);
  return result.keptApart;
}

interface Stored {
  label: string;
  patient_name: string;
  first_name: string | null;
  last_name: string | null;
  date_of_birth: string | null;
}

async function storedRecords(loaded: ServiceOnHost, kind: 'visits' | 'encounters'): Promise<Stored[]> {
  const label = kind === 'visits' ? 'r.scheduled_at' : 'r.assessment';
  return loaded.sql.select(
    `SELECT ${label} AS label, r.patient_name, p.first_name, p.last_name, p.date_of_birth
       FROM ${kind} r LEFT JOIN patients p ON p.id = r.patient_id`,
  );
}

// `reached`: the computers whose records have come to this one.
async function expectEachRecordOnceWithItsPerson(computer: Computer, reached: Computer[]): Promise<void> {
  const loaded = on(computer);
  const patients = await loaded.sql.select<{ first_name: string; last_name: string; personal_number: string; date_of_birth: string }>(
    'SELECT first_name, last_name, personal_number, date_of_birth FROM patients',
  );
  const stored = patients.map((p) => ({ first: p.first_name, last: p.last_name, personalNumber: p.personal_number, dateOfBirth: p.date_of_birth }));
  const here = (person: Person) => stored.filter((p) => samePerson(p, person));
  // Every person once, or kept out because another person holds her number here.
  for (const person of reached.flatMap((c) => people[c])) {
    const found = here(person).length;
    expect(found, `${computer}: ${nameOf(person)}`).toBeLessThanOrEqual(1);
    if (found === 0) expect(stored.some((p) => p.personalNumber === person.personalNumber), `${computer}: ${nameOf(person)}`).toBe(true);
  }
  for (const kind of ['visits', 'encounters'] as const) {
    const rows = await storedRecords(loaded, kind);
    const expected = reached.flatMap((c) => made[c][kind]);
    expect(rows.map((row) => row.label).sort(), `${computer} ${kind}`).toEqual(expected.map((m) => m.label).sort());
    for (const row of rows) {
      const record = expected.find((m) => m.label === row.label)!;
      const where = `${computer} ${kind} ${row.label}`;
      expect(row.patient_name, where).toBe(record.name);
      if (row.first_name === null) {
        expect(record.person && here(record.person).length, where).toBeFalsy();
      } else {
        expect(`${row.first_name} ${row.last_name}`, where).toBe(row.patient_name);
        expect(record.person && samePerson({ first: row.first_name, last: row.last_name!, personalNumber: '', dateOfBirth: row.date_of_birth! }, record.person), where).toBe(true);
      }
    }
  }
}

const order: [Computer, Computer][] = [['A', 'B'], ['B', 'C'], ['A', 'C'], ['C', 'A'], ['B', 'A']];
const reachedAfter: Record<Computer, Computer[]> = { A: ['A', 'B', 'C'], B: ['A', 'B'], C: ['A', 'B', 'C'] };

describe('backups passed between three computers with overlapping ids', () => {
  beforeAll(async () => {
    for (const [day, computer] of (['A', 'B', 'C'] as const).entries()) await record(computer, day + 5);
  }, OPENING_TIMEOUT);

  it('leave every record once on each computer, with its own person, and lose none', async () => {
    const keptApart: number[] = [];
    for (const [from, to] of order) keptApart.push(await send(from, to));
    // On C, Mira (blank number held by Lule) and Dren (number held by Era) stay out, their visit
    // and encounter each kept apart.
    expect(keptApart[1]).toBe(4);
    for (const computer of ['A', 'B', 'C'] as const) await expectEachRecordOnceWithItsPerson(computer, reachedAfter[computer]);

    const allCounts = async () => {
      const found = [];
      for (const computer of ['A', 'B', 'C'] as const) found.push(await counts(on(computer)));
      return found;
    };
    // What a computer holds already adds nothing.
    const before = await allCounts();
    for (const computer of ['A', 'B', 'C'] as const) await send(computer, computer);
    await send('C', 'A');
    await send('B', 'A');
    expect(await allCounts()).toEqual(before);

    // A second round brings every record everywhere.
    for (const [from, to] of order) await send(from, to);
    for (const computer of ['A', 'B', 'C'] as const) {
      await expectEachRecordOnceWithItsPerson(computer, ['A', 'B', 'C']);
      await practiceGoesOn(on(computer));
    }
  }, OPENING_TIMEOUT);
});
