import { memo } from 'react';
import { Dialog, DialogBody, DialogContent, DialogSurface, DialogTitle, makeStyles } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import { PatientForm } from '../patients/PatientForm';

const useStyles = makeStyles({
  surface: { maxWidth: 'min(640px, 90vw)', width: '90vw' },
  content: { maxHeight: '70vh', overflowY: 'auto' },
});

export interface AddPatientDialogProps {
  open: boolean;
  onAdded: (patientId: number) => void;
  onClose: () => void;
}

// Escape, a click outside and the form's secondary button close it. It stays mounted while closed, so
// that the toolkit itself takes back the hiding of the page behind it; the form's keys do not draw it.
export const AddPatientDialog = memo(function AddPatientDialog({ open, onAdded, onClose }: AddPatientDialogProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  return (
    <Dialog open={open} modalType="modal" onOpenChange={(_, data) => !data.open && onClose()}>
      <DialogSurface className={styles.surface}>
        <DialogBody>
          <DialogTitle>{t('patientRegistration.title')}</DialogTitle>
          <DialogContent className={styles.content}>
            <PatientForm onSuccess={(patientId) => onAdded(patientId)} onCancel={onClose} />
          </DialogContent>
        </DialogBody>
      </DialogSurface>
    </Dialog>
  );
});
