// The seven clinic texts: the order they are read and saved in, and the order of the inputs.
export const CLINIC_KEYS = ['clinic_name', 'doctor_name', 'doctor_title', 'address', 'city', 'phone', 'email'] as const;

export type ClinicKey = (typeof CLINIC_KEYS)[number];
export type ClinicDetails = Record<ClinicKey, string>;

export interface ClinicInput {
  key: ClinicKey;
  label: string;
  type?: 'tel' | 'email';
  placeholder?: string;
  wide?: boolean;
}

export const CLINIC_INPUTS: readonly ClinicInput[] = [
  { key: 'clinic_name', label: 'settings.fields.clinicName' },
  { key: 'doctor_name', label: 'settings.fields.doctorName' },
  { key: 'doctor_title', label: 'settings.fields.doctorTitle', placeholder: 'Dr., Prof., ...' },
  { key: 'phone', label: 'settings.fields.phone', type: 'tel' },
  { key: 'address', label: 'settings.fields.address', wide: true },
  { key: 'city', label: 'settings.fields.city' },
  { key: 'email', label: 'settings.fields.email', type: 'email' },
];

export const EMPTY_DETAILS: ClinicDetails = {
  clinic_name: '',
  doctor_name: '',
  doctor_title: '',
  address: '',
  city: '',
  phone: '',
  email: '',
};

export type Language = 'sq' | 'en';

export const asLanguage = (code: string): Language => (code === 'sq' ? 'sq' : 'en');
