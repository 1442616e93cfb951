import {
  AccordionHeader,
  AccordionItem,
  AccordionPanel,
  Button,
  Spinner,
  Text,
  Tooltip,
  makeStyles,
  tokens,
} from '@fluentui/react-components';
import { PrintRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import type { EncounterListItem } from '../data';
import { createdAtText } from './createdAtText';
import { VisitNotes } from './VisitNotes';

const useStyles = makeStyles({
  row: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalS },
  header: { flexGrow: 1, minWidth: 0 },
  heading: { display: 'flex', flexDirection: 'column', alignItems: 'flex-start', minWidth: 0 },
  // A name too long for the row ends in an ellipsis rather than running over the print button.
  name: { maxWidth: '100%', overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' },
  panel: { paddingBottom: tokens.spacingVerticalL },
  details: { display: 'flex', gap: tokens.spacingHorizontalM, color: tokens.colorNeutralForeground3 },
});

export interface PastVisitItemProps {
  encounter: EncounterListItem;
  printing: boolean;
  onPrint: (encounter: EncounterListItem) => void;
}

export function PastVisitItem({ encounter, printing, onPrint }: PastVisitItemProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <AccordionItem value={encounter.id}>
      <div className={styles.row}>
        <AccordionHeader className={styles.header}>
          <div className={styles.heading}>
            <Text weight="semibold" className={styles.name}>
              {encounter.patientName}
            </Text>
            <Text size={200} className={styles.details}>
              <span>{encounter.phone}</span>
              <span>•</span>
              <span>{createdAtText(encounter.createdAt)}</span>
            </Text>
          </div>
        </AccordionHeader>
        <Tooltip content={t('encounter.summary.print')} relationship="label">
          <Button
            size="small"
            appearance="subtle"
            icon={printing ? <Spinner size="tiny" /> : <PrintRegular />}
            disabled={printing}
            onClick={() => onPrint(encounter)}
          />
        </Tooltip>
      </div>
      <AccordionPanel className={styles.panel}>
        <VisitNotes encounter={encounter} />
      </AccordionPanel>
    </AccordionItem>
  );
}
