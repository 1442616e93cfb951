import { memo, useLayoutEffect, useRef, useState } from 'react';
import { Button, Field, Text, makeStyles, mergeClasses, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import { UncontrolledInput } from '../shared/UncontrolledFields';
import { CLINIC_INPUTS, type ClinicDetails, type ClinicInput, type ClinicKey } from './clinicFields';
import { SettingsCard } from './SettingsCard';
import type { SaveIndicator } from './useSettingsForm';

const useStyles = makeStyles({
  grid: {
    display: 'grid',
    gridTemplateColumns: '1fr 1fr',
    gap: tokens.spacingHorizontalM,
    '@media (max-width: 768px)': { gridTemplateColumns: '1fr' },
  },
  wide: { gridColumn: '1 / -1' },
  actions: {
    display: 'flex',
    justifyContent: 'flex-end',
    alignItems: 'center',
    gap: tokens.spacingHorizontalM,
    marginTop: tokens.spacingVerticalXS,
  },
  saved: { color: tokens.colorPaletteGreenForeground1 },
});

export interface ClinicDetailsCardProps {
  details: ClinicDetails;
  // A new round gives every field its text from `details` again.
  shownRound: number;
  onEdit: (key: ClinicKey, value: string) => void;
  onSave: () => void;
  ready: boolean;
  indicator: SaveIndicator;
}

interface ClinicTextProps {
  input: ClinicInput;
  // The text given from outside the field (read, imported); the field shows it when it changes.
  value: string;
  onEdit: (key: ClinicKey, value: string) => void;
}

// The input holds what is typed, so that a key draws nothing; a text given from outside is
// written into it as its value (so that React, which compares each key's text with the last it
// knew, hears a change back to the earlier text too), never as its default.
function ClinicText({ input: { key, type, placeholder }, value, onEdit }: ClinicTextProps) {
  const field = useRef<HTMLInputElement>(null);
  const [first] = useState(value);
  useLayoutEffect(() => {
    if (field.current && field.current.value !== value) field.current.value = value;
  }, [value]);
  return (
    <UncontrolledInput
      ref={field}
      type={type}
      placeholder={placeholder}
      defaultValue={first}
      onChange={(_event, data) => onEdit(key, data.value)}
    />
  );
}

const ClinicField = memo(function ClinicField(props: ClinicTextProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <Field label={t(props.input.label)} className={mergeClasses(props.input.wide && styles.wide)}>
      <ClinicText {...props} />
    </Field>
  );
});

export function ClinicDetailsCard({ details, shownRound, onEdit, onSave, ready, indicator }: ClinicDetailsCardProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <SettingsCard title={t('settings.sections.clinic')}>
      <div className={styles.grid}>
        {CLINIC_INPUTS.map((input) => (
          <ClinicField key={`${input.key}-${shownRound}`} input={input} value={details[input.key]} onEdit={onEdit} />
        ))}
      </div>
      <div className={styles.actions}>
        {indicator === 'saved' && (
          <Text size={200} className={styles.saved} role="status">
            {t('settings.buttons.saved')}
          </Text>
        )}
        <Button appearance="primary" disabled={!ready || indicator === 'saving'} onClick={onSave}>
          {t('settings.buttons.save')}
        </Button>
      </div>
    </SettingsCard>
  );
}
