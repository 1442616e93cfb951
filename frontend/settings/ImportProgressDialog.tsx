import {
  Button,
  Dialog,
  DialogActions,
  DialogBody,
  DialogContent,
  DialogSurface,
  DialogTitle,
  Spinner,
  Text,
  makeStyles,
  tokens,
} from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import type { ImportProgress } from '../data';
import { ImportProgressBar } from './ImportProgressBar';
import { useLatest, type LatestValue } from './latestValue';

const useStyles = makeStyles({
  surface: { maxWidth: '400px' },
  body: {
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    gap: tokens.spacingVerticalL,
    paddingTop: tokens.spacingVerticalL,
    paddingBottom: tokens.spacingVerticalL,
  },
  text: { textAlign: 'center', color: tokens.colorNeutralForeground2 },
  lines: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalXS, width: '100%' },
});

export interface ImportProgressDialogProps {
  open: boolean;
  progress: LatestValue<ImportProgress | null>;
  onCancel: () => void;
}

// The lines, once the first progress record has arrived; they alone draw again at each report.
function ImportProgressLines({ progress }: { progress: LatestValue<ImportProgress | null> }) {
  const styles = useStyles();
  const shown = useLatest(progress);
  if (!shown) return null;
  return (
    <div className={styles.lines}>
      <ImportProgressBar label="Patients" done={shown.patients} total={shown.totalPatients} />
      {shown.totalVisits > 0 && <ImportProgressBar label="Visits" done={shown.visits} total={shown.totalVisits} />}
      {shown.totalEncounters > 0 && (
        <ImportProgressBar label="Encounters" done={shown.encounters} total={shown.totalEncounters} />
      )}
    </div>
  );
}

// An alert dialog: neither Escape nor a click outside closes it; Cancel import is the only control.
export function ImportProgressDialog({ open, progress, onCancel }: ImportProgressDialogProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <Dialog open={open} modalType="alert">
      <DialogSurface className={styles.surface}>
        <DialogBody>
          <DialogTitle>{t('settings.data.importProgressTitle')}</DialogTitle>
          <DialogContent className={styles.body}>
            <Spinner size="large" />
            <Text size={300} className={styles.text}>
              {t('settings.data.importProgressBody')}
            </Text>
            <ImportProgressLines progress={progress} />
          </DialogContent>
          <DialogActions>
            <Button appearance="secondary" onClick={onCancel}>
              {t('settings.data.importProgressCancel')}
            </Button>
          </DialogActions>
        </DialogBody>
      </DialogSurface>
    </Dialog>
  );
}
