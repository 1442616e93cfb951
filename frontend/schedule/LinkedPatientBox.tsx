import { Button, Text, makeStyles, tokens } from '@fluentui/react-components';
import { DismissRegular, LinkRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { PatientMatch } from '../data';

const useStyles = makeStyles({
  box: {
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'space-between',
    gap: tokens.spacingHorizontalS,
    marginTop: tokens.spacingVerticalM,
    padding: `${tokens.spacingVerticalS} ${tokens.spacingHorizontalM}`,
    backgroundColor: tokens.colorBrandBackground2,
    border: `1px solid ${tokens.colorBrandStroke2}`,
    borderRadius: tokens.borderRadiusMedium,
  },
  patient: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalS, minWidth: 0 },
  icon: { color: tokens.colorBrandForeground1, flexShrink: 0 },
  details: { color: tokens.colorNeutralForeground3 },
});

export interface LinkedPatientBoxProps {
  patient: PatientMatch;
  onUnlink: () => void;
}

export function LinkedPatientBox({ patient, onUnlink }: LinkedPatientBoxProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  return (
    <div className={styles.box} data-testid="linked-patient">
      <div className={styles.patient}>
        <LinkRegular className={styles.icon} />
        <Text weight="semibold">{`${patient.firstName} ${patient.lastName}`}</Text>
        <Text size={200} className={styles.details}>{`${patient.phone} · ${patient.personalNumber}`}</Text>
      </div>
      <Button size="small" appearance="subtle" icon={<DismissRegular />} aria-label={t('scheduleVisit.unlinkPatient')} onClick={onUnlink} />
    </div>
  );
}
