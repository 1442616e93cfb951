import { Badge, Text, makeStyles, tokens, type BadgeProps } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import type { EncounterListItem } from '../data';
import { prescriptionListOf, prescriptionSummary } from './prescriptionList';

const useStyles = makeStyles({
  grid: {
    display: 'grid',
    gridTemplateColumns: '1fr 1fr',
    gap: tokens.spacingHorizontalM,
    '@media (max-width: 768px)': { gridTemplateColumns: '1fr' },
  },
  block: {
    display: 'flex',
    flexDirection: 'column',
    gap: tokens.spacingVerticalS,
    padding: tokens.spacingHorizontalM,
    borderRadius: tokens.borderRadiusMedium,
    backgroundColor: tokens.colorNeutralBackground3,
  },
  blockTitle: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalS },
  note: { fontSize: '14px', whiteSpace: 'pre-wrap' },
  empty: { color: tokens.colorNeutralForeground3 },
  prescriptions: {
    display: 'flex',
    flexDirection: 'column',
    gap: '4px',
    marginTop: tokens.spacingVerticalM,
  },
  heading: {
    fontSize: '12px',
    fontWeight: tokens.fontWeightSemibold,
    color: tokens.colorNeutralForeground3,
    textTransform: 'uppercase',
    letterSpacing: '0.4px',
  },
  item: {
    padding: `${tokens.spacingVerticalXS} ${tokens.spacingHorizontalM}`,
    borderRadius: tokens.borderRadiusMedium,
    border: `1px solid ${tokens.colorNeutralStroke2}`,
    backgroundColor: tokens.colorNeutralBackground3,
  },
  drug: { fontSize: '14px', fontWeight: tokens.fontWeightSemibold },
  dose: { fontSize: '12px', color: tokens.colorNeutralForeground3, marginLeft: tokens.spacingHorizontalS },
  summary: { fontSize: '12px', fontStyle: 'italic', color: tokens.colorNeutralForeground2, marginTop: '2px' },
});

const soapBlocks = [
  { key: 'subjective', letter: 'S', labelKey: 'encounter.soap.subjective' },
  { key: 'objective', letter: 'O', labelKey: 'encounter.soap.objective' },
  { key: 'assessment', letter: 'A', labelKey: 'encounter.soap.assessment' },
  { key: 'plan', letter: 'P', labelKey: 'encounter.soap.plan' },
] as const;

export function soapBadgeColor(letter: string): BadgeProps['color'] {
  switch (letter) {
    case 'O':
      return 'success';
    case 'A':
      return 'warning';
    case 'P':
      return 'danger';
    default:
      return 'brand';
  }
}

// The four notes and the prescriptions of one listed encounter, from the page already loaded.
export function VisitNotes({ encounter }: { encounter: EncounterListItem }) {
  const { t } = useTranslation();
  const styles = useStyles();
  const prescriptions = prescriptionListOf(encounter.prescriptions);

  return (
    <>
      <div className={styles.grid}>
        {soapBlocks.map(({ key, letter, labelKey }) => {
          const note = encounter[key];
          return (
            <div key={key} className={styles.block}>
              <div className={styles.blockTitle}>
                <Badge appearance="filled" color={soapBadgeColor(letter)}>
                  {letter}
                </Badge>
                <Text weight="semibold">{t(labelKey)}</Text>
              </div>
              {note ? <Text className={styles.note}>{note}</Text> : <Text className={styles.empty}>—</Text>}
            </div>
          );
        })}
      </div>
      {prescriptions.length > 0 && (
        <div className={styles.prescriptions}>
          <Text className={styles.heading}>{t('encounter.prescriptions.title')}</Text>
          {prescriptions.map((item, index) => {
            const summary = prescriptionSummary(item);
            return (
              <div key={index} className={styles.item}>
                <div>
                  <Text className={styles.drug}>{item.drug}</Text>
                  {item.dose && <Text className={styles.dose}>{item.dose}</Text>}
                </div>
                {summary && <div className={styles.summary}>{summary}</div>}
              </div>
            );
          })}
        </div>
      )}
    </>
  );
}
