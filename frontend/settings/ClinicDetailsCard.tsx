import { Button, Field, Input, Text, makeStyles, mergeClasses, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import { CLINIC_INPUTS, type ClinicDetails, type ClinicKey } from './clinicFields';
import { SettingsCard } from './SettingsCard';
import type { SaveIndicator } from './useSettingsForm';

const useStyles = makeStyles({
  grid: {
    display: 'grid',
    gridTemplateColumns: '1fr 1fr',
    gap: tokens.spacingHorizontalM,
    '@media (max-width: 768px)': { gridTemplateColumns: '1fr' },
  },
  wide: { gridColumn: '1 / -1' },
  actions: {
    display: 'flex',
    justifyContent: 'flex-end',
    alignItems: 'center',
    gap: tokens.spacingHorizontalM,
    marginTop: tokens.spacingVerticalXS,
  },
  saved: { color: tokens.colorPaletteGreenForeground1 },
});

export interface ClinicDetailsCardProps {
  details: ClinicDetails;
  onEdit: (key: ClinicKey, value: string) => void;
  onSave: () => void;
  ready: boolean;
  indicator: SaveIndicator;
}

export function ClinicDetailsCard({ details, onEdit, onSave, ready, indicator }: ClinicDetailsCardProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <SettingsCard title={t('settings.sections.clinic')}>
      <div className={styles.grid}>
        {CLINIC_INPUTS.map(({ key, label, type, placeholder, wide }) => (
          <Field key={key} label={t(label)} className={mergeClasses(wide && styles.wide)}>
            <Input
              type={type}
              placeholder={placeholder}
              value={details[key]}
              onChange={(_event, data) => onEdit(key, data.value)}
            />
          </Field>
        ))}
      </div>
      <div className={styles.actions}>
        {indicator === 'saved' && (
          <Text size={200} className={styles.saved} role="status">
            {t('settings.buttons.saved')}
          </Text>
        )}
        <Button appearance="primary" disabled={!ready || indicator === 'saving'} onClick={onSave}>
          {t('settings.buttons.save')}
        </Button>
      </div>
    </SettingsCard>
  );
}
