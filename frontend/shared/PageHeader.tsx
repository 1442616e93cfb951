import type { CSSProperties, ReactNode } from 'react';
import { Text, makeStyles, tokens } from '@fluentui/react-components';

const useStyles = makeStyles({
  row: {
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'space-between',
    flexShrink: 0,
  },
  heading: {
    display: 'flex',
    alignItems: 'baseline',
    gap: tokens.spacingHorizontalM,
    minWidth: 0,
  },
  divider: {
    width: '1px',
    height: '22px',
    backgroundColor: tokens.colorNeutralStroke2,
    alignSelf: 'center',
    flexShrink: 0,
  },
  subtitle: { color: tokens.colorNeutralForeground3 },
  actions: { display: 'flex', gap: tokens.spacingHorizontalS },
});

export interface PageHeaderProps {
  title: string;
  subtitle?: string;
  actions?: ReactNode;
  style?: CSSProperties;
}

export function PageHeader({ title, subtitle, actions, style }: PageHeaderProps) {
  const styles = useStyles();
  return (
    <div className={styles.row} style={style}>
      <div className={styles.heading}>
        <Text size={800} weight="bold">
          {title}
        </Text>
        {subtitle && (
          <>
            <div className={styles.divider} role="separator" aria-orientation="vertical" />
            <Text size={300} className={styles.subtitle}>
              {subtitle}
            </Text>
          </>
        )}
      </div>
      {actions && <div className={styles.actions}>{actions}</div>}
    </div>
  );
}
