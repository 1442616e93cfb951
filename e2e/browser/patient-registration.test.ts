// Registering a patient in the browser: the page's own checks first, then the form's, the
// duplicate personal number in both languages, and a registration that ends on the list.
import type { Dialog, Page } from 'playwright-core';
import { beforeEach, describe, expect, it } from 'vitest';
import { useAppInBrowser } from './browser';
import { addPatients, openPatientList, patient, resetData, restart } from './patientScreens';
import { recordEventsArgs, recordedEvents } from './recordedEvents';

const app = useAppInBrowser(recordEventsArgs);

const texts = {
  sq: {
    add: 'Shto Pacient',
    register: 'Regjistro Pacientin',
    required: 'E domosdoshme',
    duplicate: 'Një pacient me këtë numër personal tashmë ekziston.',
    placeholders: {
      firstName: 'Shkruani emrin',
      lastName: 'Shkruani mbiemrin',
      personalNumber: 'Shkruani numrin personal',
      phone: '+383 XX XXX XXX',
      city: 'Qyteti',
    },
    dateOfBirth: 'Data e Lindjes',
    female: 'Femër',
  },
  en: {
    add: 'Add Patient',
    register: 'Register Patient',
    required: 'Required',
    duplicate: 'A patient with this personal number already exists.',
    placeholders: {
      firstName: 'Enter first name',
      lastName: 'Enter last name',
      personalNumber: 'Enter personal number',
      phone: '+1 (555) 123-4567',
      city: 'City',
    },
    dateOfBirth: 'Date of Birth',
    female: 'Female',
  },
};
type Language = keyof typeof texts;

const page = () => app.browser.page;
const input = (language: Language, field: keyof (typeof texts)['sq']['placeholders']) =>
  page().getByPlaceholder(texts[language].placeholders[field], { exact: true });
const dateInput = (language: Language) => page().getByLabel(texts[language].dateOfBirth);

async function openRegistration(language: Language) {
  await restart(page(), { language });
  await openPatientList(page(), language);
  await page().getByRole('button', { name: texts[language].add, exact: true }).click();
  await page().getByRole('button', { name: texts[language].register }).waitFor();
}

async function fillSix(language: Language, personalNumber = '1122334455') {
  await input(language, 'firstName').fill('Drita');
  await input(language, 'lastName').fill('Krasniqi');
  await input(language, 'personalNumber').fill(personalNumber);
  await dateInput(language).fill('1985-11-02');
  await input(language, 'phone').fill('+383 (44) 555.666');
  await input(language, 'city').fill('Gjakovë');
}

// Accepts every alert of the page and keeps its text.
function acceptAlerts(target: Page): string[] {
  const seen: string[] = [];
  target.on('dialog', (dialog: Dialog) => {
    seen.push(dialog.message());
    void dialog.accept();
  });
  return seen;
}

beforeEach(async () => {
  page().removeAllListeners('dialog');
  await resetData(page());
});

describe('registration', () => {
  it('with everything empty stops at the first name with the page message, before any "Required"', async () => {
    await openRegistration('sq');
    await page().getByRole('button', { name: texts.sq.register }).click();
    const focused = await page().evaluate(() => {
      const element = document.activeElement as HTMLInputElement;
      return { placeholder: element.placeholder, message: element.validationMessage };
    });
    expect(focused.placeholder).toBe(texts.sq.placeholders.firstName);
    expect(focused.message).not.toBe('');
    expect(await page().getByText(texts.sq.required).count()).toBe(0);
  });

  it.each(['sq', 'en'] as const)(
    'in %s, at 800 × 600, scrolls the first name and its label into sight below the top bar on an empty submit',
    async (language) => {
      await page().setViewportSize({ width: 800, height: 600 });
      try {
        await openRegistration(language);
        const register = page().getByRole('button', { name: texts[language].register });
        await register.focus();
        await page().keyboard.press('Enter');
        const field = input(language, 'firstName');
        await expect.poll(() => field.evaluate((element) => element === document.activeElement)).toBe(true);
        // What the page shows at the label's and the field's first line is they themselves.
        const uncovered = await field.evaluate((element) => {
          const label = document.querySelector<HTMLElement>(`label[for="${element.id}"]`)!;
          return [label, element].map((shown) => {
            const { left, top, height } = shown.getBoundingClientRect();
            const seen = document.elementFromPoint(left + 4, top + Math.min(4, height / 2));
            return top >= 0 && top + height <= window.innerHeight && !!seen && shown.contains(seen);
          });
        });
        expect(uncovered).toEqual([true, true]);
      } finally {
        await page().setViewportSize({ width: 1280, height: 720 });
      }
    },
  );

  it('with the six filled and no gender shows "Required" under the gender only, and under a field emptied later', async () => {
    await openRegistration('sq');
    await fillSix('sq');
    expect(await input('sq', 'phone').inputValue()).toBe('+38344555666');
    await page().getByRole('button', { name: texts.sq.register }).click();
    await expect.poll(() => page().getByText(texts.sq.required).count()).toBe(1);
    expect(await page().getByRole('radiogroup').getAttribute('aria-describedby')).toBeTruthy();
    await input('sq', 'city').fill('');
    await expect.poll(() => page().getByText(texts.sq.required).count()).toBe(2);
    expect(await page().evaluate(() => document.querySelectorAll('[name="gender"]:checked').length)).toBe(0);
  });

  it.each(['en', 'sq'] as const)('names a duplicate personal number (%s) and keeps every value', async (language) => {
    await addPatients(page(), [patient(1, { personalNumber: '1122334455' })]);
    await openRegistration(language);
    const alerts = acceptAlerts(page());
    await fillSix(language, '1122334455');
    await page().getByLabel(texts[language].female).check();
    await page().getByRole('button', { name: texts[language].register }).click();
    await expect.poll(() => alerts).toEqual([texts[language].duplicate]);
    expect(await input(language, 'firstName').inputValue()).toBe('Drita');
    expect(await input(language, 'personalNumber').inputValue()).toBe('1122334455');
    expect(await dateInput(language).inputValue()).toBe('1985-11-02');
    expect(await page().getByLabel(texts[language].female).isChecked()).toBe(true);
  });

  it('registers once, confirms with an alert and shows the list', async () => {
    await openRegistration('sq');
    const before = (await recordedEvents(app.host.url)).filter((event) => event.name === 'patient_registered').length;
    const alerts = acceptAlerts(page());
    await fillSix('sq');
    await page().getByLabel(texts.sq.female).check();
    await page().getByRole('button', { name: texts.sq.register }).click();
    await page().getByText('Lista e Pacientëve', { exact: true }).waitFor();
    expect(alerts).toEqual(['Pacienti u regjistrua me sukses!']);
    await page().getByText('Drita Krasniqi').waitFor();
    await expect
      .poll(async () => (await recordedEvents(app.host.url)).filter((event) => event.name === 'patient_registered'))
      .toHaveLength(before + 1);
    const stored = await page().evaluate(() =>
      (window as unknown as { __dorvel: { data: typeof import('../../frontend/data') } }).__dorvel.data.getPatientsPage(0, 20),
    );
    expect(stored).toMatchObject([{ first_name: 'Drita', phone: '+38344555666', email: null, gender: 'female' }]);
  });
});
