import {
  Button,
  Dialog,
  DialogActions,
  DialogBody,
  DialogContent,
  DialogSurface,
  DialogTitle,
  Field,
  Text,
  makeStyles,
  tokens,
} from '@fluentui/react-components';
import { ArrowDownloadRegular } from '@fluentui/react-icons';
import type { FormEvent } from 'react';
import type { EncounterListItem } from '../data';
import { DateInput } from '../shared/DateInput';
import { exportVisitsCsv } from './exportVisitsCsv';
import { buildVisitsCsv } from './visitsCsv';

const useStyles = makeStyles({
  surface: { maxWidth: '400px' },
  body: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalM },
  count: { color: tokens.colorNeutralForeground3 },
});

export interface CsvExportDialogProps {
  encounters: EncounterListItem[];
  from: string;
  to: string;
  onFromChange: (from: string) => void;
  onToChange: (to: string) => void;
  onClose: () => void;
}

// The file and its texts are English in both languages.
export function CsvExportDialog({ encounters, from, to, onFromChange, onToChange, onClose }: CsvExportDialogProps) {
  const styles = useStyles();
  const { count } = buildVisitsCsv(encounters, from, to);

  // Enter in a date field downloads, as the button does; a disabled button stops it.
  const download = async (event: FormEvent) => {
    event.preventDefault();
    try {
      await exportVisitsCsv(encounters, from, to);
    } finally {
      onClose();
    }
  };

  return (
    <Dialog open onOpenChange={(_event, data) => !data.open && onClose()}>
      <DialogSurface className={styles.surface}>
        <form onSubmit={(event) => void download(event)}>
          <DialogBody>
            <DialogTitle>Export Visits to CSV</DialogTitle>
            <DialogContent className={styles.body}>
              <Field label="From date">
                <DateInput value={from} onChange={(_event, data) => onFromChange(data.value)} />
              </Field>
              <Field label="To date">
                <DateInput value={to} onChange={(_event, data) => onToChange(data.value)} />
              </Field>
              <Text size={200} className={styles.count}>
                {`${count} encounter${count === 1 ? '' : 's'} will be exported. Leave dates blank to export all.`}
              </Text>
            </DialogContent>
            <DialogActions>
              <Button type="button" appearance="secondary" onClick={onClose}>
                Cancel
              </Button>
              <Button type="submit" appearance="primary" icon={<ArrowDownloadRegular />} disabled={count === 0}>
                Download
              </Button>
            </DialogActions>
          </DialogBody>
        </form>
      </DialogSurface>
    </Dialog>
  );
}
