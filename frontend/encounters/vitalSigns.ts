import type { EncounterSnapshot } from './encounterSnapshot';

export type VitalKey = 'bp' | 'heartRate' | 'temperature' | 'spo2' | 'weight';

export interface VitalSign {
  key: VitalKey;
  labelKey: string;
  unit: string;
}

// The five vital signs in the order every reader shows them.
export const vitalSigns: readonly VitalSign[] = [
  { key: 'bp', labelKey: 'encounter.vitals.bp', unit: 'mmHg' },
  { key: 'heartRate', labelKey: 'encounter.vitals.heartRate', unit: 'bpm' },
  { key: 'temperature', labelKey: 'encounter.vitals.temperature', unit: '°C' },
  { key: 'spo2', labelKey: 'encounter.vitals.spo2', unit: '%' },
  { key: 'weight', labelKey: 'encounter.vitals.weight', unit: 'kg' },
];

// Set and not empty text; 0 is a value.
export function hasVitalValue(snapshot: Pick<EncounterSnapshot, VitalKey>, key: VitalKey): boolean {
  const value = snapshot[key];
  return value !== undefined && value !== null && value !== '';
}
