import { i18n } from './setup';

type Field = HTMLInputElement | HTMLSelectElement | HTMLTextAreaElement;

const isField = (element: Element): element is Field =>
  element instanceof HTMLInputElement || element instanceof HTMLSelectElement || element instanceof HTMLTextAreaElement;

const isSubmitter = (element: Element): element is HTMLButtonElement | HTMLInputElement =>
  (element instanceof HTMLButtonElement && element.type === 'submit') ||
  (element instanceof HTMLInputElement && (element.type === 'submit' || element.type === 'image'));

// The message for what the web view's own check finds wrong with the field, or '' to leave it the
// web view's.
export function validationMessage(field: Field): string {
  const { validity, type } = field;
  if (validity.valueMissing) return i18n.t(type === 'radio' ? 'validation.selectOption' : 'validation.fillField');
  if (validity.typeMismatch && type === 'email') return i18n.t('validation.email');
  if (validity.badInput && type === 'number') return i18n.t('validation.number');
  return '';
}

// The web view words the messages of its own form checks in its own locale, whatever the page's
// language. Just before each try to submit a form, a click on its submit button or Enter in one of
// its fields, every field is given the message of the interface language for what is wrong with it
// then, so that no message outlives its cause.
export function wordFormChecksInInterfaceLanguage(): void {
  document.addEventListener(
    'click',
    (event) => {
      const submitter = event.target instanceof Element ? event.target.closest('button, input') : null;
      if (!submitter || !isSubmitter(submitter) || !submitter.form) return;
      for (const element of submitter.form.elements) {
        if (!isField(element)) continue;
        element.setCustomValidity('');
        element.setCustomValidity(validationMessage(element));
      }
    },
    true,
  );
}
