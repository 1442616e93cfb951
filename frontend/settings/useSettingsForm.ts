import { useCallback, useEffect, useRef, useState } from 'react';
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
  // The clinic texts as last given to the fields from outside them (read, imported); what is typed
  // stays in the fields, which hand it to editDetail.
  details: ClinicDetails;
  // Counts the imports: each gives the fields their texts anew, typed ones included.
  shownRound: number;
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
  const [shownRound, setShownRound] = useState(0);
  // What the fields hold now, and the texts as stored: what the fields hold beyond them is typed and
  // not saved. The screen draws again only when that turns true or false, not on every key.
  const typed = useRef<ClinicDetails>(EMPTY_DETAILS);
  const stored = useRef<ClinicDetails>(EMPTY_DETAILS);
  const [unsaved, setUnsaved] = useState(false);
  const compare = useCallback(() => setUnsaved(!sameFields(typed.current, stored.current)), []);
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
        const text = (await getSetting(key)) ?? '';
        if (!shown) return;
        stored.current = { ...stored.current, [key]: text };
        if (!changed.current.has(key)) {
          typed.current = { ...typed.current, [key]: text };
          setDetails((current) => ({ ...current, [key]: text }));
        }
        compare();
      }
      for (const key of ['clinic_logo', 'doctor_signature'] as const) {
        const image = await getSetting(key);
        if (!shown) return;
        if (!changed.current.has(key)) setImages((current) => ({ ...current, [key]: image }));
      }
      const chosen = await getSetting('language');
      if (!shown) return;
      if (chosen && !changed.current.has('language')) setLanguage(asLanguage(chosen));
      setReady(true);
    };
    fill().catch((error: unknown) => console.error('[settings] reading the settings failed:', error));
    return () => {
      shown = false;
    };
  }, [compare]);

  useEffect(() => () => timers.current.forEach(clearTimeout), []);
  useAskBeforeLeaving(unsaved ? 'closing.unsavedWork' : null);

  // The form's parts hold on to these; made once, a key draws only the field it went to.
  const editDetail = useCallback(
    (key: ClinicKey, value: string) => {
      changed.current.add(key);
      typed.current = { ...typed.current, [key]: value };
      compare();
    },
    [compare],
  );

  const save = async () => {
    const texts = typed.current;
    try {
      for (const key of CLINIC_KEYS) await setSetting(key, texts[key]);
    } catch (error) {
      console.error('[settings] saving the clinic details failed:', error);
      return;
    }
    stored.current = texts;
    compare();
    timers.current.forEach(clearTimeout);
    setIndicator('saving');
    timers.current = [
      setTimeout(() => setIndicator('saved'), SAVING_MS),
      setTimeout(() => setIndicator('idle'), SAVED_UNTIL_MS),
    ];
  };

  const imagesNow = useRef(images);
  imagesNow.current = images;
  const changeImage = useCallback(async (key: ImageKey, value: string | null) => {
    const previous = imagesNow.current[key];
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
  }, []);

  const chooseLanguage = useCallback(async (chosen: Language) => {
    changed.current.add('language');
    setLanguage(chosen);
    try {
      await switchLanguage(chosen);
      await setSetting('language', chosen);
    } catch (error) {
      console.error('[settings] storing the language failed:', error);
    }
  }, []);

  const showStored = useCallback(async (settings: Record<string, string>) => {
    const storedNow = Object.fromEntries(CLINIC_KEYS.map((key) => [key, settings[key] ?? ''])) as ClinicDetails;
    typed.current = storedNow;
    stored.current = storedNow;
    setDetails(storedNow);
    setShownRound((round) => round + 1);
    compare();
    setImages({ clinic_logo: settings.clinic_logo ?? null, doctor_signature: settings.doctor_signature ?? null });
    if (settings.language) {
      setLanguage(asLanguage(settings.language));
      await switchLanguage(settings.language);
    }
  }, [compare]);

  return { details, shownRound, images, language, ready, indicator, editDetail, save, changeImage, chooseLanguage, showStored };
}
