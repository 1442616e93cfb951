import { Text, makeStyles, tokens } from '@fluentui/react-components';
import { ChevronDownRegular, ChevronUpRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { Encounter } from '../data';
import { soapSections } from '../encounters/soapSections';
import { SoapNoteText } from './DetailField';
import { encounterSummary, formatShortDate } from './detailFormats';
import { prescriptionDetails, readPrescriptionLines } from './prescriptionLines';

const useStyles = makeStyles({
  item: {
    border: `1px solid ${tokens.colorNeutralStroke2}`,
    borderRadius: tokens.borderRadiusMedium,
    overflow: 'hidden',
  },
  header: {
    display: 'flex',
    alignItems: 'center',
    gap: tokens.spacingHorizontalM,
    padding: `${tokens.spacingVerticalS} ${tokens.spacingHorizontalM}`,
    backgroundColor: tokens.colorNeutralBackground2,
    cursor: 'pointer',
    ':hover': { backgroundColor: tokens.colorNeutralBackground2Hover },
  },
  date: { color: tokens.colorNeutralForeground3, flexShrink: 0 },
  summary: {
    color: tokens.colorNeutralForeground2,
    flexGrow: 1,
    minWidth: 0,
    overflowWrap: 'anywhere',
  },
  body: {
    display: 'grid',
    gridTemplateColumns: 'minmax(0, 1fr) minmax(0, 1fr)',
    gap: tokens.spacingHorizontalM,
    padding: tokens.spacingHorizontalM,
    borderTop: `1px solid ${tokens.colorNeutralStroke2}`,
    backgroundColor: tokens.colorNeutralBackground1,
  },
  wide: { gridColumn: '1 / -1', display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalXS },
  prescriptionsTitle: {
    fontSize: '12px',
    fontWeight: tokens.fontWeightSemibold,
    textTransform: 'uppercase',
    letterSpacing: '0.4px',
    color: tokens.colorNeutralForeground3,
  },
  line: {
    overflowWrap: 'anywhere',
    padding: `${tokens.spacingVerticalXS} ${tokens.spacingHorizontalM}`,
    backgroundColor: tokens.colorNeutralBackground2,
    borderRadius: tokens.borderRadiusMedium,
    border: `1px solid ${tokens.colorNeutralStroke2}`,
  },
  details: { marginLeft: tokens.spacingHorizontalS, color: tokens.colorNeutralForeground3 },
  note: { display: 'block', marginTop: '2px', fontStyle: 'italic', color: tokens.colorNeutralForeground2 },
});

export interface EncounterItemProps {
  encounter: Encounter;
  expanded: boolean;
  onToggle: () => void;
}

export function EncounterItem({ encounter, expanded, onToggle }: EncounterItemProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const lines = readPrescriptionLines(encounter.prescriptions);
  const Chevron = expanded ? ChevronUpRegular : ChevronDownRegular;
  return (
    <div className={styles.item} role="listitem">
      <div
        className={styles.header}
        role="button"
        tabIndex={0}
        aria-expanded={expanded}
        onClick={onToggle}
        onKeyDown={(event) => {
          if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            onToggle();
          }
        }}
      >
        <Text size={200} className={styles.date}>
          {formatShortDate(encounter.createdAt)}
        </Text>
        <Text size={300} className={styles.summary}>
          {encounterSummary(encounter.assessment, encounter.subjective)}
        </Text>
        <Chevron aria-hidden />
      </div>
      {expanded && (
        <div className={styles.body}>
          {soapSections.map(({ key, labelKey }) => (
            <SoapNoteText key={key} label={t(labelKey)} value={encounter[key]} />
          ))}
          {lines.length > 0 && (
            <div className={styles.wide}>
              <span className={styles.prescriptionsTitle}>{t('encounter.prescriptions.title')}</span>
              {lines.map((line, index) => {
                const details = prescriptionDetails(line, ' · ');
                return (
                  <div key={index} className={styles.line}>
                    <Text size={300} weight="semibold">
                      {line.drug}
                    </Text>
                    {details && (
                      <Text size={200} className={styles.details}>
                        {details}
                      </Text>
                    )}
                    {line.note && (
                      <Text size={200} className={styles.note}>
                        {line.note}
                      </Text>
                    )}
                  </div>
                );
              })}
            </div>
          )}
        </div>
      )}
    </div>
  );
}
