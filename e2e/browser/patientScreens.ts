// Shared steps of the patient scenarios: data set up through the page's own data service, the
// time zone and language of a run, and the way from Home into the patient screens.
import type { CDPSession, Page } from 'playwright-core';
import type { PatientInput } from '../../frontend/data';

type Data = typeof import('../../frontend/data');

// Runs `body` in the page with the test build's data service as `data`.
export function withData<T, A>(page: Page, body: (data: Data, arg: A) => Promise<T>, arg: A): Promise<T> {
  return page.evaluate(
    async ([source, value]) => {
      const data = (window as unknown as { __dorvel: { data: Data } }).__dorvel.data;
      return (new Function(`return ${source}`)() as (data: Data, arg: unknown) => Promise<T>)(data, value);
    },
    [body.toString(), arg] as const,
  );
}

export function patient(n: number, changes: Partial<PatientInput> = {}): PatientInput {
  return {
    firstName: `Emri${n}`,
    lastName: `Mbiemri${n}`,
    personalNumber: `PN${String(n).padStart(6, '0')}`,
    dateOfBirth: '1990-05-17',
    gender: 'female',
    phone: `04400${String(n).padStart(4, '0')}`,
    city: 'Prishtinë',
    ...changes,
  };
}

export async function resetData(page: Page): Promise<void> {
  await withData(page, (data) => data.clearAllData(), null);
}

export function addPatients(page: Page, patients: PatientInput[]): Promise<number[]> {
  return withData(
    page,
    async (data, list) => {
      const ids: number[] = [];
      for (const one of list) ids.push(await data.addPatient(one));
      return ids;
    },
    patients,
  );
}

// One DevTools session per page: a second one may not override the time zone again.
const devTools = new WeakMap<Page, Promise<CDPSession>>();
function devToolsOf(page: Page): Promise<CDPSession> {
  if (!devTools.has(page)) devTools.set(page, page.context().newCDPSession(page));
  return devTools.get(page)!;
}

// Reloads the page in `language` (stored as the user's choice) and `timezone`, on Home.
export async function restart(page: Page, { language = 'sq', timezone = 'UTC' } = {}): Promise<void> {
  const cdp = await devToolsOf(page);
  await cdp.send('Emulation.setTimezoneOverride', { timezoneId: timezone });
  await withData(page, (data, code) => data.setSetting('language', code), language);
  await page.reload();
  await page.waitForFunction(() => (window as unknown as { __dorvel?: unknown }).__dorvel !== undefined);
  const homeTitle = language === 'en' ? 'Clinic Management System' : 'Sistemi i Menaxhimit të Klinikës';
  await page.getByText(homeTitle).waitFor();
}

export async function openPatientList(page: Page, language: 'sq' | 'en' = 'sq'): Promise<void> {
  await page.getByText(language === 'en' ? 'Patients' : 'Pacientët', { exact: true }).click();
  await page.getByText(language === 'en' ? 'Patient List' : 'Lista e Pacientëve', { exact: true }).waitFor();
}

// A statement straight to the SQL plug-in, for what no operation of the service sets (creation times).
export function executeSql(page: Page, query: string, values: unknown[] = []): Promise<unknown> {
  return page.evaluate(
    ([sql, args]) =>
      (window as unknown as { __dorvel: { invoke: (command: string, args: object) => Promise<unknown> } }).__dorvel.invoke(
        'plugin:sql|execute',
        { db: 'sqlite:patients.db', query: sql, values: args },
      ),
    [query, values] as const,
  );
}

// The patient's detail screen, opened from the list by the name link.
export async function openPatientDetail(page: Page, name: string): Promise<void> {
  await openPatientList(page, 'en');
  await page.getByText(name, { exact: true }).click();
  await page.getByText('Personal Information').waitFor();
}

type RegistrationFields = typeof import('../../frontend/i18n/sq').sqTranslation.patientRegistration.fields;

// On the registration form: the six fields filled and submitted without a gender, then the city
// emptied, so that "Required" shows under the gender and under the city.
export async function showCityRequired(page: Page, fields: RegistrationFields, register: string): Promise<void> {
  const typed: [string, string][] = [
    [fields.firstNamePlaceholder, 'Drita'],
    [fields.lastNamePlaceholder, 'Krasniqi'],
    [fields.personalNumberPlaceholder, '1122334455'],
    [fields.phonePlaceholder, '+38344555666'],
    [fields.cityPlaceholder, 'Gjakovë'],
  ];
  for (const [placeholder, value] of typed) await page.getByPlaceholder(placeholder, { exact: true }).fill(value);
  await page.getByLabel(fields.dateOfBirth).fill('1985-11-02');
  await page.getByRole('button', { name: register }).click();
  await page.getByPlaceholder(fields.cityPlaceholder, { exact: true }).fill('');
}
