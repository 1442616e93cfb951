import { makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '../shared/PageHeader';
import { BrandingCard } from './BrandingCard';
import { ClinicDetailsCard } from './ClinicDetailsCard';
import { DataManagementCard } from './DataManagementCard';
import { LanguageCard } from './LanguageCard';
import { useSettingsForm } from './useSettingsForm';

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
  return (
    <div className={styles.page}>
      <PageHeader title={t('settings.title')} subtitle={t('settings.subtitle')} />
      <ClinicDetailsCard
        details={form.details}
        onEdit={form.editDetail}
        onSave={() => void form.save()}
        ready={form.ready}
        indicator={form.indicator}
      />
      <BrandingCard images={form.images} onChange={(key, value) => void form.changeImage(key, value)} />
      <LanguageCard language={form.language} onChoose={(language) => void form.chooseLanguage(language)} />
      <DataManagementCard onImported={form.showStored} />
    </div>
  );
}
