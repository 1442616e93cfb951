import { Text, makeStyles, tokens } from '@fluentui/react-components';

const useStyles = makeStyles({
  label: {
    display: 'block',
    fontSize: '10px',
    lineHeight: '14px',
    fontWeight: tokens.fontWeightSemibold,
    textTransform: 'uppercase',
    letterSpacing: '0.4px',
    color: tokens.colorNeutralForeground3,
    marginBottom: '3px',
  },
  value: { overflowWrap: 'anywhere' },
  note: { display: 'block', whiteSpace: 'pre-wrap', overflowWrap: 'anywhere' },
});

export interface DetailFieldProps {
  label: string;
  value: string | null | undefined;
  className?: string;
}

// A label over a value; an empty value shows "—".
export function DetailField({ label, value, className }: DetailFieldProps) {
  const styles = useStyles();
  return (
    <div className={className}>
      <span className={styles.label}>{label}</span>
      <Text className={styles.value}>{value ? value : '—'}</Text>
    </div>
  );
}

// The same label over a note that keeps its line breaks.
export function SoapNoteText({ label, value }: DetailFieldProps) {
  const styles = useStyles();
  return (
    <div>
      <span className={styles.label}>{label}</span>
      <Text size={300} className={styles.note}>
        {value ? value : '—'}
      </Text>
    </div>
  );
}
