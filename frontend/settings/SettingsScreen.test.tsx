// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SettingsScreen } from './SettingsScreen';

const data = vi.hoisted(() => ({
  getSetting: vi.fn(),
  setSetting: vi.fn(),
  deleteSetting: vi.fn(),
  getAllSettings: vi.fn(),
  importAllData: vi.fn(),
  clearAllData: vi.fn(),
  exportBackupFile: vi.fn(),
}));
vi.mock('../data', async (original) => ({ ...(await original<object>()), ...data }));

const i18n = vi.hoisted(() => ({ language: 'sq', changeLanguage: vi.fn(async (_code: string) => {}) }));
vi.mock('react-i18next', async () => {
  const { useTranslation } = await import('../testing/keysAsTexts');
  return { useTranslation: () => ({ ...useTranslation(), i18n }) };
});
vi.mock('../i18n/setup', () => ({ switchLanguage: (code: string) => i18n.changeLanguage(code) }));

// Each read waits for the test to answer it, so the order and timing of the answers are the test's.
let pendingReads: { key: string; answer: (value: string | null) => Promise<void>; fail: (error: string) => Promise<void> }[];
let alerts: string[];

beforeEach(() => {
  pendingReads = [];
  alerts = [];
  data.getSetting.mockImplementation(
    (key: string) =>
      new Promise((resolve, reject) => {
        pendingReads.push({
          key,
          answer: (value) => act(async () => resolve(value)),
          fail: (error) => act(async () => reject(error)),
        });
      }),
  );
  data.setSetting.mockResolvedValue(undefined);
  data.deleteSetting.mockResolvedValue(undefined);
  vi.spyOn(window, 'alert').mockImplementation((message) => void alerts.push(String(message)));
  vi.spyOn(console, 'error').mockImplementation(() => {});
});
afterEach(() => {
  cleanup();
  vi.useRealTimers();
  vi.restoreAllMocks();
  Object.values(data).forEach((mock) => mock.mockReset());
});

const stored: Record<string, string | null> = {
  clinic_name: 'Klinika Hoxha',
  doctor_name: 'Ana Hoxha',
  doctor_title: 'Dr.',
  address: 'Rruga e Kavajës 10',
  city: 'Tiranë',
  phone: '+355 4 222 333',
  email: 'ana@example.org',
  clinic_logo: 'data:image/png;base64,bG9nbw==',
  doctor_signature: null,
  language: 'en',
};

// Answers the reads one by one as they come, stopping before `stopBefore`.
async function answerReads(stopBefore?: string) {
  for (let i = 0; i < 10; i++) {
    const read = pendingReads[i];
    if (!read || read.key === stopBefore) return;
    await read.answer(stored[read.key]);
  }
}

const input = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
const saveButton = () => screen.getByRole('button', { name: 'settings.buttons.save' });

describe('showing the Settings screen', () => {
  it('reads the ten keys one after another and keeps Save disabled until the last has answered', async () => {
    render(<SettingsScreen />);
    expect(pendingReads.map((read) => read.key)).toEqual(['clinic_name']);
    expect(saveButton()).toBeDisabled();
    await answerReads('language');
    expect(pendingReads.map((read) => read.key)).toEqual([
      'clinic_name', 'doctor_name', 'doctor_title', 'address', 'city', 'phone', 'email',
      'clinic_logo', 'doctor_signature', 'language',
    ]);
    expect(input('settings.fields.address').value).toBe('Rruga e Kavajës 10');
    expect(saveButton()).toBeDisabled();
    await pendingReads[9].answer('en');
    expect(saveButton()).toBeEnabled();
    expect(screen.getByRole('button', { name: 'English' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByRole('img', { name: 'settings.fields.logo' })).toHaveAttribute('src', stored.clinic_logo);
    expect(screen.queryByRole('img', { name: 'settings.fields.signature' })).toBeNull();
  });

  it('never lets a late answer overwrite what the user has typed or chosen meanwhile', async () => {
    render(<SettingsScreen />);
    await answerReads('city');
    fireEvent.change(input('settings.fields.city'), { target: { value: 'Durrës' } });
    fireEvent.change(input('settings.fields.clinicName'), { target: { value: 'Klinika e Re' } });
    fireEvent.click(screen.getByRole('button', { name: 'Shqip' }));
    await answerReads();
    expect(input('settings.fields.city').value).toBe('Durrës');
    expect(input('settings.fields.clinicName').value).toBe('Klinika e Re');
    expect(input('settings.fields.phone').value).toBe(stored.phone);
    expect(screen.getByRole('button', { name: 'Shqip' })).toHaveAttribute('aria-pressed', 'true');
  });

  it('stops at a failing read and keeps Save disabled, so that nothing unread is written over', async () => {
    render(<SettingsScreen />);
    await answerReads('doctor_title');
    await pendingReads[2].fail('database is locked');
    expect(pendingReads).toHaveLength(3);
    expect(input('settings.fields.doctorName').value).toBe('Ana Hoxha');
    expect(input('settings.fields.doctorTitle').value).toBe('');
    expect(saveButton()).toBeDisabled();
    expect(console.error).toHaveBeenCalledWith(expect.any(String), 'database is locked');
  });
});

describe('Save', () => {
  it('writes the seven texts in order as typed, then shows "Saved" from 600 ms to 2,200 ms', async () => {
    render(<SettingsScreen />);
    await answerReads();
    vi.useFakeTimers();
    fireEvent.change(input('settings.fields.email'), { target: { value: '' } });
    fireEvent.change(input('settings.fields.city'), { target: { value: '  Vlorë ' } });
    await act(async () => fireEvent.click(saveButton()));
    expect(data.setSetting.mock.calls).toEqual([
      ['clinic_name', 'Klinika Hoxha'],
      ['doctor_name', 'Ana Hoxha'],
      ['doctor_title', 'Dr.'],
      ['address', 'Rruga e Kavajës 10'],
      ['city', '  Vlorë '],
      ['phone', '+355 4 222 333'],
      ['email', ''],
    ]);
    expect(saveButton()).toBeDisabled();
    expect(screen.queryByText('settings.buttons.saved')).toBeNull();
    await act(async () => vi.advanceTimersByTime(600));
    expect(screen.getByText('settings.buttons.saved')).toBeVisible();
    expect(saveButton()).toBeEnabled();
    await act(async () => vi.advanceTimersByTime(1599));
    expect(screen.getByText('settings.buttons.saved')).toBeVisible();
    await act(async () => vi.advanceTimersByTime(1));
    expect(screen.queryByText('settings.buttons.saved')).toBeNull();
  });

  it('stops at a failing write and shows no indicator', async () => {
    render(<SettingsScreen />);
    await answerReads();
    data.setSetting.mockResolvedValueOnce(undefined).mockRejectedValueOnce('disk I/O error');
    await act(async () => fireEvent.click(saveButton()));
    expect(data.setSetting).toHaveBeenCalledTimes(2);
    expect(saveButton()).toBeEnabled();
    expect(console.error).toHaveBeenCalledWith(expect.any(String), 'disk I/O error');
  });
});

describe('the logo, the signature and the language', () => {
  it('puts the stored picture back when its deletion fails', async () => {
    render(<SettingsScreen />);
    await answerReads();
    let failDeletion!: (error: string) => void;
    data.deleteSetting.mockImplementationOnce(() => new Promise((_resolve, reject) => (failDeletion = reject)));
    fireEvent.click(screen.getByRole('button', { name: 'Remove' }));
    expect(data.deleteSetting).toHaveBeenCalledWith('clinic_logo');
    expect(screen.queryByRole('img', { name: 'settings.fields.logo' })).toBeNull();
    await act(async () => failDeletion('database is locked'));
    expect(screen.getByRole('img', { name: 'settings.fields.logo' })).toHaveAttribute('src', stored.clinic_logo);
    expect(console.error).toHaveBeenCalledWith(expect.any(String), 'database is locked');
  });

  it('switches the interface before it stores the language, also on the active button', async () => {
    render(<SettingsScreen />);
    await answerReads();
    const order: string[] = [];
    i18n.changeLanguage.mockImplementation(async (code: string) => void order.push(`switch ${code}`));
    data.setSetting.mockImplementation(async (key: string, value: string) => void order.push(`store ${key}=${value}`));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Shqip' })));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Shqip' })));
    expect(order).toEqual(['switch sq', 'store language=sq', 'switch sq', 'store language=sq']);
    expect(screen.getByRole('button', { name: 'Shqip' })).toHaveAttribute('aria-pressed', 'true');
  });
});

const backup = (patients: unknown[] = [{ id: 1 }]) => ({
  version: '1.0',
  exportedAt: '',
  app: 'velmorast-v2',
  data: { patients, visits: [], encounters: [] },
});

async function pickFile(text: string) {
  const file = new File([text], 'backup.json', { type: 'application/json' });
  const chooser = input('settings.data.importButton');
  await act(async () => {
    fireEvent.change(chooser, { target: { files: [file] } });
  });
  // The file is read asynchronously; it ends in a message or the confirmation. (Under jsdom the
  // dialog's focus trap may leave its surface marked hidden, so it is found by its texts.)
  await waitFor(() => expect(alerts.length + screen.queryAllByText('settings.data.importDialogTitle').length).toBe(1), { timeout: 10000 });
}

describe('importing a backup', () => {
  it.each([
    ['text that is not JSON', '{"app": "velmorast-v2",', 'settings.data.parseError'],
    ['another application tag', JSON.stringify({ ...backup(), app: 'velmorast-v1' }), 'settings.data.invalidFile'],
    ['visits as an object', JSON.stringify({ ...backup(), data: { patients: [], visits: {}, encounters: [] } }),
      'settings.data.invalidFile'],
  ])('refuses %s with its message and opens no dialog', async (_case, text, message) => {
    render(<SettingsScreen />);
    await answerReads();
    await pickFile(text);
    expect(alerts).toEqual([message]);
    expect(screen.queryByText('settings.data.importDialogTitle')).toBeNull();
    expect(data.importAllData).not.toHaveBeenCalled();
  });

  it('shows "—" for a backup without an export time, and the three counts', async () => {
    render(<SettingsScreen />);
    await answerReads();
    await pickFile(JSON.stringify(backup([{ id: 1 }, { id: 2 }])));
    expect(screen.getByText('settings.data.importDialogBody {"date":"—"}')).toBeInTheDocument();
    expect(screen.getByText('settings.data.importDialogCount {"patients":2,"visits":0,"encounters":0}')).toBeInTheDocument();
  });

  // Typed but not saved: a completed import replaces it with what is stored; otherwise it stays.
  it.each([
    ['completes', async () => ({ cancelled: false, keptApart: 0 }), ['settings.data.importComplete'], 'Klinika nga Rezerva'],
    [
      'completes with records kept apart from their patient',
      async () => ({ cancelled: false, keptApart: 3 }),
      ['settings.data.importKeptApart {"count":3}'],
      'Klinika nga Rezerva',
    ],
    ['is cancelled', async () => ({ cancelled: true, keptApart: 0 }), [], 'typed'],
    ['fails at a row', async () => Promise.reject('FOREIGN KEY constraint failed'), ['settings.data.importFailed'], 'typed'],
  ])('when the import %s', async (_case, outcome, messages, clinicName) => {
    render(<SettingsScreen />);
    await answerReads();
    fireEvent.change(input('settings.fields.clinicName'), { target: { value: 'typed' } });
    data.importAllData.mockImplementation(outcome);
    data.getAllSettings.mockResolvedValue({ clinic_name: 'Klinika nga Rezerva', language: 'sq', device_id: 'd' });
    await pickFile(JSON.stringify(backup()));
    await act(async () => fireEvent.click(screen.getByText('settings.data.importDialogConfirm')));
    // The progress dialog stays until the message has been answered.
    await waitFor(() => expect(screen.queryByText('settings.data.importProgressTitle')).toBeNull());
    expect(alerts).toEqual(messages);
    expect(input('settings.fields.clinicName').value).toBe(clinicName);
    expect(input('settings.fields.city').value).toBe(clinicName === 'typed' ? stored.city : '');
    expect(screen.queryByText('settings.data.importProgressTitle')).toBeNull();
  });
});
