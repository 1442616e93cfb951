import { useState } from 'react';

// Stands in for a screen in App's tests: one button per callback prop, and each value prop
// shown as JSON as the screen saw it when it opened (screens read their inputs once).
export const callbackArguments: Record<string, unknown> = {
  onViewPatient: 42,
  onNewEncounter: { visitId: 9, patientId: 42, patientName: 'Ana Berisha', phone: '044111222' },
  onSaved: { patientName: 'Ana Berisha', phone: '044111222', savedAt: '2026-03-01T10:00:00.000Z' },
};

export function fakeScreen(name: string) {
  return function FakeScreen(props: Record<string, unknown>) {
    const [opened] = useState(props);
    return (
      <section aria-label={name}>
        {Object.entries(props).map(([prop, value]) =>
          typeof value === 'function' ? (
            <button key={prop} onClick={() => value(callbackArguments[prop])}>
              {`${name}.${prop}`}
            </button>
          ) : (
            <output key={prop} aria-label={`${name}.${prop}`}>
              {JSON.stringify(opened[prop])}
            </output>
          ),
        )}
      </section>
    );
  };
}
