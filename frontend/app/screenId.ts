export type ScreenId =
  | 'home'
  | 'patients'
  | 'patient-detail'
  | 'register'
  | 'new-visit'
  | 'encounter-summary'
  | 'schedule'
  | 'past-visits'
  | 'settings'
  | 'about';
