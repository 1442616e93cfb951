import { makeStyles, tokens } from '@fluentui/react-components';
import { CheckmarkRegular, CopyRegular } from '@fluentui/react-icons';

const useStyles = makeStyles({
  copyable: {
    display: 'inline-flex',
    alignItems: 'center',
    gap: tokens.spacingHorizontalXS,
    cursor: 'pointer',
    ':hover > svg': { color: tokens.colorNeutralForeground2 },
  },
  icon: { fontSize: '12px', color: tokens.colorNeutralForeground3, flexShrink: 0 },
  copied: { fontSize: '12px', color: tokens.colorBrandForeground1, flexShrink: 0 },
});

export interface CopyableCellProps {
  value: string | null;
  copied: boolean;
  onCopy: (text: string) => void;
}

export function CopyableCell({ value, copied, onCopy }: CopyableCellProps) {
  const styles = useStyles();
  const shown = value ? value : '-';
  if (shown === '-') return <span>{shown}</span>;
  const Icon = copied ? CheckmarkRegular : CopyRegular;
  return (
    <span
      className={styles.copyable}
      role="button"
      tabIndex={0}
      onClick={() => onCopy(shown)}
      onKeyDown={(event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          onCopy(shown);
        }
      }}
    >
      {shown}
      <Icon className={copied ? styles.copied : styles.icon} aria-hidden />
    </span>
  );
}
