// The SQL plug-in rejects with plain text; other failures carry a message. A new patient can only
// collide with a stored one on the personal number, so any UNIQUE failure means a duplicate.
export function registrationFailureKey(failure: unknown): string {
  return failureText(failure).includes('UNIQUE')
    ? 'patientRegistration.messages.duplicatePersonalNumber'
    : 'patientRegistration.messages.error';
}

function failureText(failure: unknown): string {
  if (typeof failure === 'string') return failure;
  if (typeof failure === 'object' && failure !== null) {
    const { message } = failure as { message?: unknown };
    if (typeof message === 'string') return message;
  }
  return '';
}
