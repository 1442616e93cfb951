// @vitest-environment jsdom
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { switchLanguage } from './setup';
import { wordFormChecksInInterfaceLanguage } from './validationMessages';

beforeAll(() => wordFormChecksInInterfaceLanguage());
afterEach(async () => {
  document.body.innerHTML = '';
  await switchLanguage('sq');
});

// A form whose fields are each wrong in one way, or right.
function form(): HTMLFormElement {
  document.body.innerHTML = `
    <form>
      <input name="name" required>
      <input name="gender" type="radio" value="female" required><input name="gender" type="radio" value="male">
      <input name="email" type="email" value="not an address">
      <input name="city" required value="Pejë">
      <button type="button">Reset</button>
      <button>Register</button>
    </form>`;
  return document.querySelector('form')!;
}

const messages = (shown: HTMLFormElement) =>
  Object.fromEntries([...shown.querySelectorAll('input')].map((field) => [`${field.name} ${field.value}`, field.validationMessage]));

describe('the form checks', () => {
  it.each([
    ['sq', 'Plotësoni këtë fushë', 'Zgjidhni një nga këto mundësi', 'Shkruani një adresë email-i'],
    ['en', 'Fill out this field', 'Select one of these options', 'Enter an email address'],
  ])('in %s, are worded when a submit button is pressed, from the fields as they are then', async (language, fill, choose, email) => {
    await switchLanguage(language);
    const shown = form();
    shown.querySelector<HTMLButtonElement>('button[type=button]')!.click();
    expect(shown.querySelector('input')!.validity.customError).toBe(false);

    shown.querySelector<HTMLButtonElement>('button:not([type])')!.click();
    expect(messages(shown)).toEqual({
      'name ': fill,
      'gender female': choose,
      'gender male': choose,
      'email not an address': email,
      'city Pejë': '',
    });

    shown.querySelector<HTMLInputElement>('[name=name]')!.value = 'Drita';
    shown.querySelector<HTMLInputElement>('[value=male]')!.checked = true;
    shown.querySelector<HTMLButtonElement>('button:not([type])')!.click();
    expect(shown.checkValidity()).toBe(false);
    expect(Object.values(messages(shown))).toEqual(['', '', '', email, '']);
  });
});
