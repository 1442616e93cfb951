import { useEffect, useRef, useState } from 'react';
import { useTranslation } from 'react-i18next';
import { deleteSetting, getSetting, setSetting } from '../data';
import { switchLanguage } from '../i18n/setup';
import { useAskBeforeLeaving } from '../shared/askBeforeLeaving';
import { sameFields } from '../shared/sameFields';
import { CLINIC_KEYS, EMPTY_DETAILS, asLanguage, type ClinicDetails, type ClinicKey, type Language } from './clinicFields';

export type SaveIndicator = 'idle' | 'saving' | 'saved';
export type ImageKey = 'clinic_logo' | 'doctor_signature';

const SAVING_MS = 600;
const SAVED_UNTIL_MS = 2200;

export interface SettingsForm {
  details: ClinicDetails;
  images: Record<ImageKey, string | null>;
  language: Language;
  // Every stored value has been read: before that, Save would write empty texts over stored ones.
  ready: boolean;
  indicator: SaveIndicator;
  editDetail(key: ClinicKey, value: string): void;
  save(): Promise<void>;
  changeImage(key: ImageKey, value: string | null): Promise<void>;
  chooseLanguage(language: Language): Promise<void>;
  // What a completed import stored replaces what the screen shows, typed texts included.
  showStored(settings: Record<string, string>): Promise<void>;
}

export function useSettingsForm(): SettingsForm {
  const { i18n } = useTranslation();
  const [details, setDetails] = useState<ClinicDetails>(EMPTY_DETAILS);
  // The clinic texts as stored: what the screen holds beyond them is typed and not saved.
  const [storedDetails, setStoredDetails] = useState<ClinicDetails>(EMPTY_DETAILS);
  const [images, setImages] = useState<Record<ImageKey, string | null>>({ clinic_logo: null, doctor_signature: null });
  const [language, setLanguage] = useState<Language>(() => asLanguage(i18n.language));
  const [ready, setReady] = useState(false);
  const [indicator, setIndicator] = useState<SaveIndicator>('idle');
  // Keys the user has changed on this screen: a read answering later must not undo them.
  const changed = useRef(new Set<string>());
  const timers = useRef<ReturnType<typeof setTimeout>[]>([]);

  useEffect(() => {
    let shown = true;
    const fill = async () => {
      for (const key of CLINIC_KEYS) {
        const stored = await getSetting(key);
        if (!shown) return;
        setStoredDetails((current) => ({ ...current, [key]: stored ?? '' }));
        if (!changed.current.has(key)) setDetails((current) => ({ ...current, [key]: stored ?? '' }));
      }
      for (const key of ['clinic_logo', 'doctor_signature'] as const) {
        const stored = await getSetting(key);
        if (!shown) return;
        if (!changed.current.has(key)) setImages((current) => ({ ...current, [key]: stored }));
      }
      const stored = await getSetting('language');
      if (!shown) return;
      if (stored && !changed.current.has('language')) setLanguage(asLanguage(stored));
      setReady(true);
    };
    fill().catch((error: unknown) => console.error('[settings] reading the settings failed:', error));
    return () => {
      shown = false;
    };
  }, []);

  useEffect(() => () => timers.current.forEach(clearTimeout), []);
  useAskBeforeLeaving(sameFields(details, storedDetails) ? null : 'closing.unsavedWork');

  const editDetail = (key: ClinicKey, value: string) => {
    changed.current.add(key);
    setDetails((current) => ({ ...current, [key]: value }));
  };

  const save = async () => {
    const typed = details;
    try {
      for (const key of CLINIC_KEYS) await setSetting(key, typed[key]);
    } catch (error) {
      console.error('[settings] saving the clinic details failed:', error);
      return;
    }
    setStoredDetails(typed);
    timers.current.forEach(clearTimeout);
    setIndicator('saving');
    timers.current = [
      setTimeout(() => setIndicator('saved'), SAVING_MS),
      setTimeout(() => setIndicator('idle'), SAVED_UNTIL_MS),
    ];
  };

  const changeImage = async (key: ImageKey, value: string | null) => {
    const previous = images[key];
    changed.current.add(key);
    setImages((current) => ({ ...current, [key]: value }));
    try {
      if (value === null) await deleteSetting(key);
      else await setSetting(key, value);
    } catch (error) {
      console.error(`[settings] storing ${key} failed:`, error);
      // Back to what is stored, unless a newer change has replaced the preview meanwhile.
      setImages((current) => (current[key] === value ? { ...current, [key]: previous } : current));
    }
  };

  const chooseLanguage = async (chosen: Language) => {
    changed.current.add('language');
    setLanguage(chosen);
    try {
      await switchLanguage(chosen);
      await setSetting('language', chosen);
    } catch (error) {
      console.error('[settings] storing the language failed:', error);
    }
  };

  const showStored = async (settings: Record<string, string>) => {
    const storedNow = Object.fromEntries(CLINIC_KEYS.map((key) => [key, settings[key] ?? ''])) as ClinicDetails;
    setDetails(storedNow);
    setStoredDetails(storedNow);
    setImages({ clinic_logo: settings.clinic_logo ?? null, doctor_signature: settings.doctor_signature ?? null });
    if (settings.language) {
      setLanguage(asLanguage(settings.language));
      await switchLanguage(settings.language);
    }
  };

  return { details, images, language, ready, indicator, editDetail, save, changeImage, chooseLanguage, showStored };
}
