import { useCallback, useEffect, useState } from 'react';
import { Button, Spinner } from '@fluentui/react-components';
import { ArrowDownloadRegular } from '@fluentui/react-icons';
import type { Encounter, Patient } from '../data';
import { forgetLastDocument } from '../documents/documentPdf';
import { useAtIdle } from '../shared/useAtIdle';
import { exportPatientHistory, prepareHistoryExport } from './exportPatientHistory';

// Holds its own busy state, so that a click draws this button again and not the screen with every
// encounter under it: the window keeps drawing while the history is made. The history is made
// ahead at idle while the button is shown, and let go with it.
export function ExportHistoryButton({ patient, encounters }: { patient: Patient; encounters: Encounter[] }) {
  const [exporting, setExporting] = useState(false);
  const prepare = useCallback(() => prepareHistoryExport(patient, encounters), [patient, encounters]);
  useAtIdle(prepare);
  useEffect(() => forgetLastDocument, []);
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
