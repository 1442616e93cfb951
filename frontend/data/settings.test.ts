import { describe, expect, it, vi } from 'vitest';
import { useServiceOnHost } from './testing/service';

vi.mock('../bridge/invoke', async (importOriginal) => {
  const actual = await importOriginal<typeof import('../bridge/invoke')>();
  return { ...actual, invoke: vi.fn(actual.invoke) };
});

const loaded = useServiceOnHost();

describe('settings', () => {
  it('stores, overwrites, keeps the empty text and deletes a value', async () => {
    const { getSetting, setSetting, deleteSetting } = loaded.service;
    expect(await getSetting('language')).toBeNull();
    await setSetting('language', 'en');
    await setSetting('language', 'sq');
    expect(await getSetting('language')).toBe('sq');
    await setSetting('language', '');
    expect(await getSetting('language')).toBe('');
    await deleteSetting('language');
    await deleteSetting('language');
    expect(await getSetting('language')).toBeNull();
  });

  it('refuses a null value with the database\'s text', async () => {
    await expect(loaded.service.setSetting('city', null as unknown as string)).rejects.toMatch(
      'NOT NULL constraint failed: settings.value',
    );
  });

  it('reads every setting as one object, the device identifier included', async () => {
    await loaded.service.setSetting('clinic_name', 'Klinika Drita');
    const all = await loaded.service.getAllSettings();
    expect(all.clinic_name).toBe('Klinika Drita');
    expect(all.device_id).toMatch(/^[0-9a-f-]{36}$/);
  });
});

describe('the clinic profile', () => {
  it('has only the stored clinic name, no other text and null images', async () => {
    await loaded.sql.execute("DELETE FROM settings WHERE key != 'device_id'");
    await loaded.service.setSetting('clinic_name', 'Klinika Drita');
    expect(await loaded.service.loadClinicProfile()).toStrictEqual({
      clinicName: 'Klinika Drita',
      doctorName: undefined,
      doctorTitle: undefined,
      address: undefined,
      city: undefined,
      phone: undefined,
      email: undefined,
      logo: null,
      signature: null,
    });
  });

  it('pairs every settings key with its field', async () => {
    const stored: Record<string, string> = {
      clinic_name: 'Klinika Drita',
      doctor_name: 'Arben Gashi',
      doctor_title: 'Dr.',
      address: 'Rruga e Kavajes 10',
      city: 'Tirana',
      phone: '042 222 333',
      email: 'info@drita.al',
      clinic_logo: 'data:image/png;base64,AAAA',
      doctor_signature: 'data:image/png;base64,BBBB',
    };
    for (const [key, value] of Object.entries(stored)) await loaded.service.setSetting(key, value);
    expect(await loaded.service.loadClinicProfile()).toEqual({
      clinicName: 'Klinika Drita',
      doctorName: 'Arben Gashi',
      doctorTitle: 'Dr.',
      address: 'Rruga e Kavajes 10',
      city: 'Tirana',
      phone: '042 222 333',
      email: 'info@drita.al',
      logo: 'data:image/png;base64,AAAA',
      signature: 'data:image/png;base64,BBBB',
    });
  });
});
