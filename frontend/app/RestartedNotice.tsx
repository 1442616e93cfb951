import { Text, makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';

// The shell loads the page again with this mark once the window's web process has ended unexpectedly:
// the page starts afresh on Home, and what was typed and not saved is gone.
const restartMark = '#window-restarted';

export function windowWasRestarted(): boolean {
  return window.location.hash === restartMark;
}

const useStyles = makeStyles({
  notice: {
    position: 'fixed',
    left: tokens.spacingHorizontalL,
    right: tokens.spacingHorizontalL,
    bottom: tokens.spacingVerticalL,
    zIndex: 1,
    padding: `${tokens.spacingVerticalM} ${tokens.spacingHorizontalL}`,
    borderRadius: tokens.borderRadiusMedium,
    border: `${tokens.strokeWidthThin} solid ${tokens.colorStatusWarningBorder1}`,
    backgroundColor: tokens.colorStatusWarningBackground1,
    color: tokens.colorNeutralForeground1,
  },
});

// Shown over Home, where the restarted page opens, until the user moves on.
export function RestartedNotice() {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <div role="status" className={styles.notice}>
      <Text>{t('home.windowRestarted')}</Text>
    </div>
  );
}
