import { useCallback } from 'react';
import { makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '../shared/PageHeader';
import { BrandingCard } from './BrandingCard';
import { ClinicDetailsCard } from './ClinicDetailsCard';
import { DataManagementCard } from './DataManagementCard';
import { LanguageCard } from './LanguageCard';
import { useSettingsForm, type ImageKey } from './useSettingsForm';
import type { Language } from './clinicFields';

const useStyles = makeStyles({
  page: {
    boxSizing: 'border-box',
    minHeight: 'calc(100vh - 48px)',
    padding: `${tokens.spacingVerticalL} ${tokens.spacingHorizontalXL}`,
    display: 'flex',
    flexDirection: 'column',
    gap: tokens.spacingVerticalL,
  },
});

export function SettingsScreen() {
  const { t } = useTranslation();
  const styles = useStyles();
  const form = useSettingsForm();
  const { changeImage, chooseLanguage } = form;
  const onImage = useCallback((key: ImageKey, value: string | null) => void changeImage(key, value), [changeImage]);
  const onLanguage = useCallback((language: Language) => void chooseLanguage(language), [chooseLanguage]);
  return (
    <div className={styles.page}>
      <PageHeader title={t('settings.title')} subtitle={t('settings.subtitle')} />
      <ClinicDetailsCard
        details={form.details}
        shownRound={form.shownRound}
        onEdit={form.editDetail}
        onSave={() => void form.save()}
        ready={form.ready}
        indicator={form.indicator}
      />
      <BrandingCard images={form.images} onChange={onImage} />
      <LanguageCard language={form.language} onChoose={onLanguage} />
      <DataManagementCard onImported={form.showStored} />
    </div>
  );
}
