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
  // The fill is the track's width scaled down from its left edge: the change animates without laying
  // out the dialog again in every frame, which would hold up the import's answers behind the drawing.
  fill: {
    height: '100%',
    backgroundColor: tokens.colorBrandBackground,
    transformOrigin: 'left',
    transition: 'transform 0.2s',
  },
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
        <div className={styles.fill} style={{ transform: `scaleX(${pct / 100})` }} />
      </div>
    </div>
  );
}
