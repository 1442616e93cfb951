import {
  AccordionHeader,
  AccordionItem,
  AccordionPanel,
  Text,
  makeStyles,
  tokens,
} from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import type { EncounterListItem } from '../data';
import { createdAtText } from './createdAtText';
import { VisitNotes } from './VisitNotes';

const useStyles = makeStyles({
  row: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalS },
  header: { flexGrow: 1, minWidth: 0 },
  heading: { display: 'flex', flexDirection: 'column', alignItems: 'flex-start' },
  panel: { paddingBottom: tokens.spacingVerticalL },
  details: { display: 'flex', gap: tokens.spacingHorizontalM, color: tokens.colorNeutralForeground3 },
});

export interface PastVisitItemProps {
  encounter: EncounterListItem;
}

export function PastVisitItem({ encounter }: PastVisitItemProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <AccordionItem value={encounter.id}>
      <div className={styles.row}>
        <AccordionHeader className={styles.header}>
          <div className={styles.heading}>
            <Text weight="semibold">{encounter.patientName}</Text>
            <Text size={200} className={styles.details}>
              <span>{encounter.phone}</span>
              <span>•</span>
              <span>{createdAtText(encounter.createdAt)}</span>
            </Text>
          </div>
        </AccordionHeader>
      </div>
      <AccordionPanel className={styles.panel}>
        <VisitNotes encounter={encounter} />
      </AccordionPanel>
    </AccordionItem>
  );
}
