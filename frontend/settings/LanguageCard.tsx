import { memo } from 'react';
import { Button, Field, makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import type { Language } from './clinicFields';
import { SettingsCard } from './SettingsCard';

const useStyles = makeStyles({
  buttons: { display: 'flex', gap: tokens.spacingHorizontalS },
});

// The captions are the same in every interface language.
const LANGUAGES: { code: Language; caption: string }[] = [
  { code: 'sq', caption: 'Shqip' },
  { code: 'en', caption: 'English' },
];

// Drawn again only when its own props change, not on every key of the clinic details.
export const LanguageCard = memo(function LanguageCard({ language, onChoose }: { language: Language; onChoose: (language: Language) => void }) {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <SettingsCard title={t('settings.sections.app')}>
      <Field label={t('settings.fields.language')}>
        <div className={styles.buttons} role="group" aria-label={t('settings.fields.language')}>
          {LANGUAGES.map(({ code, caption }) => (
            <Button
              key={code}
              appearance={code === language ? 'primary' : 'outline'}
              aria-pressed={code === language}
              onClick={() => onChoose(code)}
            >
              {caption}
            </Button>
          ))}
        </div>
      </Field>
    </SettingsCard>
  );
});
