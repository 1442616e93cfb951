import { useState } from 'react';
import { Button, Spinner } from '@fluentui/react-components';
import { ArrowDownloadRegular } from '@fluentui/react-icons';
import type { Encounter, Patient } from '../data';
import { exportPatientHistory } from './exportPatientHistory';

// Holds its own busy state, so that a click draws this button again and not the screen with every
// encounter under it: the window keeps drawing while the history is made.
export function ExportHistoryButton({ patient, encounters }: { patient: Patient; encounters: Encounter[] }) {
  const [exporting, setExporting] = useState(false);
  const exportHistory = async () => {
    setExporting(true);
    try {
      await exportPatientHistory(patient, encounters);
    } catch (failure) {
      console.error('Failed to export the patient history:', failure);
    } finally {
      setExporting(false);
    }
  };
  return (
    <Button
      appearance="outline"
      icon={exporting ? <Spinner size="tiny" /> : <ArrowDownloadRegular />}
      disabled={exporting}
      onClick={() => void exportHistory()}
    >
      {exporting ? 'Exporting…' : 'Export PDF'}
    </Button>
  );
}
