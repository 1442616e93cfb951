import { Text, makeStyles, tokens } from '@fluentui/react-components';
import { progressCounts, progressPercent } from './importProgressLine';

const useStyles = makeStyles({
  line: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalXS, width: '100%' },
  top: { display: 'flex', justifyContent: 'space-between' },
  counts: { color: tokens.colorNeutralForeground3 },
  track: {
    height: '4px',
    borderRadius: '2px',
    backgroundColor: tokens.colorNeutralBackground5,
    overflow: 'hidden',
  },
  fill: { height: '100%', backgroundColor: tokens.colorBrandBackground, transition: 'width 0.2s' },
});

export function ImportProgressBar({ label, done, total }: { label: string; done: number; total: number }) {
  const styles = useStyles();
  const pct = progressPercent(done, total);
  return (
    <div className={styles.line}>
      <div className={styles.top}>
        <Text size={200}>{label}</Text>
        <Text size={200} className={styles.counts}>
          {progressCounts(done, total)}
        </Text>
      </div>
      <div className={styles.track} role="progressbar" aria-label={label} aria-valuenow={pct} aria-valuemin={0} aria-valuemax={100}>
        <div className={styles.fill} style={{ width: `${pct}%` }} />
      </div>
    </div>
  );
}
