import { memo, type Ref } from 'react';
import { Card, CardHeader, Text, makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import type { PrescriptionItem } from '../data';
import { UncontrolledTextarea } from '../shared/UncontrolledFields';
import { PrescriptionEditor, type PrescriptionEditorHandle } from './PrescriptionEditor';
import { SoapSectionLabel } from './SoapSectionLabel';
import { soapSections, type SoapKey, type SoapSection } from './soapSections';

const useStyles = makeStyles({
  section: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalXS },
  hint: { color: tokens.colorNeutralForeground3 },
});

interface SoapNoteProps {
  section: SoapSection;
  onChange: (key: SoapKey, text: string) => void;
}

// One note, holding its own text: a key in it draws nothing.
const SoapNote = memo(function SoapNote({ section, onChange }: SoapNoteProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  return (
    <>
      <SoapSectionLabel section={section} />
      <Text size={200} className={styles.hint}>
        {t(section.hintKey)}
      </Text>
      <UncontrolledTextarea
        aria-label={t(section.labelKey)}
        rows={3}
        resize="vertical"
        placeholder={t(section.placeholderKey)}
        defaultValue=""
        onChange={(_, data) => onChange(section.key, data.value)}
      />
    </>
  );
});

const Prescriptions = memo(PrescriptionEditor);

export interface SoapNotesCardProps {
  // Each round starts the notes empty.
  round: number;
  prescriptions: PrescriptionItem[];
  editor: Ref<PrescriptionEditorHandle>;
  onNoteChange: (key: SoapKey, text: string) => void;
  onPrescriptionsChange: (lines: PrescriptionItem[]) => void;
}

// The four notes, with the prescriptions under the plan.
export const SoapNotesCard = memo(function SoapNotesCard(props: SoapNotesCardProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  return (
    <Card>
      <CardHeader header={<Text weight="semibold">{t('encounter.soapNotes')}</Text>} />
      {soapSections.map((section) => (
        <div key={section.key} className={styles.section}>
          <SoapNote key={props.round} section={section} onChange={props.onNoteChange} />
          {section.key === 'plan' && (
            <Prescriptions ref={props.editor} value={props.prescriptions} onChange={props.onPrescriptionsChange} />
          )}
        </div>
      ))}
    </Card>
  );
});
