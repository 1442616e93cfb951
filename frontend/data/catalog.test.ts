import { describe, expect, it, vi } from 'vitest';
import { useServiceOnHost } from './testing/service';

vi.mock('../bridge/invoke', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../bridge/invoke')>();
  return { ...actual, invoke: vi.fn(actual.invoke) };
});

const loaded = useServiceOnHost();

describe('the drug list', () => {
  it('raises a seeded name typed in another case, keeping its spelling', async () => {
    await loaded.service.recordDrugUsage('amoxicillin');
    const rows = await loaded.sql.select("SELECT name, weight FROM drugs WHERE name LIKE 'amoxicillin'");
    expect(rows).toEqual([{ name: 'Amoxicillin', weight: 1 }]);
  });

  it('adds a new name with weight 1 and ranks by weight, then by the latest use', async () => {
    await loaded.service.recordDrugUsage('Ibuprofen');
    await loaded.service.recordDrugUsage('Ibuprofen');
    await loaded.service.recordDrugUsage('Kolagjen');
    await loaded.sql.execute("UPDATE drugs SET last_used_at = '2025-01-01 10:00:00' WHERE name = 'Amoxicillin'");
    const drugs = await loaded.service.getDrugs();
    expect(drugs.slice(0, 3).map((drug) => [drug.name, drug.weight])).toEqual([
      ['Ibuprofen', 2],
      ['Kolagjen', 1],
      ['Amoxicillin', 1],
    ]);
    expect(drugs).toHaveLength(50);
    expect(Object.keys(drugs[0])).toEqual(['name', 'weight', 'last_used_at']);
  });
});

describe('services and staff', () => {
  it('reads services by code then name, and staff by name', async () => {
    await loaded.sql.execute(
      "INSERT INTO services (name, code, price) VALUES ('Kontroll', 'B1', 20), ('EKG', 'A2', 15), ('Analiza', 'B1', 10)",
    );
    await loaded.sql.execute("INSERT INTO users (name, role, color) VALUES ('Zana', 'nurse', '#f00'), ('Arben', 'doctor', '')");
    const services = await loaded.service.getServices();
    expect(services.map((service) => service.name)).toEqual(['EKG', 'Analiza', 'Kontroll']);
    expect(services[0]).toEqual({ id: expect.any(Number), name: 'EKG', code: 'A2', price: 15 });
    expect(await loaded.service.getUsers()).toEqual([
      { id: expect.any(Number), name: 'Arben', role: 'doctor', color: '' },
      { id: expect.any(Number), name: 'Zana', role: 'nurse', color: '#f00' },
    ]);
  });
});
