import type { CSSProperties, ReactNode } from 'react';
import { Text, makeStyles, tokens } from '@fluentui/react-components';
import { screenTitleAttribute } from './screenFocus';

const useStyles = makeStyles({
  row: {
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'space-between',
    gap: tokens.spacingHorizontalM,
    flexShrink: 0,
  },
  // The title keeps to one line and takes the room the actions leave. The subtitle, with its
  // divider, wraps beside it; where less than its least width is left, as beside a row of actions
  // in a narrow window, it goes under the title. Where even the title and the actions do not fit
  // side by side, the actions wrap in their own box.
  heading: {
    display: 'flex',
    flexWrap: 'wrap',
    alignItems: 'baseline',
    columnGap: tokens.spacingHorizontalM,
    flexGrow: 1,
    flexShrink: 1,
    flexBasis: '0px',
  },
  title: { whiteSpace: 'nowrap' },
  beside: {
    display: 'flex',
    alignItems: 'baseline',
    gap: tokens.spacingHorizontalM,
    flexGrow: 1,
    flexShrink: 1,
    flexBasis: '160px',
    minWidth: 0,
  },
  divider: {
    width: '1px',
    height: '22px',
    backgroundColor: tokens.colorNeutralStroke2,
    alignSelf: 'center',
    flexShrink: 0,
  },
  subtitle: { color: tokens.colorNeutralForeground3, minWidth: 0 },
  actions: { display: 'flex', flexWrap: 'wrap', justifyContent: 'flex-end', gap: tokens.spacingHorizontalS },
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
        {/* Focusable for a screen that has no control to start on. */}
        <Text size={800} weight="bold" className={styles.title} tabIndex={-1} {...{ [screenTitleAttribute]: '' }}>
          {title}
        </Text>
        {subtitle && (
          <div className={styles.beside}>
            <div className={styles.divider} role="separator" aria-orientation="vertical" />
            <Text size={300} className={styles.subtitle}>
              {subtitle}
            </Text>
          </div>
        )}
      </div>
      {actions && <div className={styles.actions}>{actions}</div>}
    </div>
  );
}
