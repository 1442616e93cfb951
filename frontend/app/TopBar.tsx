import { Button, makeStyles } from '@fluentui/react-components';
import { HomeRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { topBarAttribute } from './useInvalidFieldBelowBar';

// Fixed over the top of the window, opaque: a screen scrolling under it does not show through,
// which WebKit drawing without compositing does through a translucent bar, with no blur.
const useStyles = makeStyles({
  bar: {
    position: 'fixed',
    top: 0,
    left: 0,
    right: 0,
    zIndex: 1000,
    display: 'flex',
    alignItems: 'center',
    padding: '8px 16px',
    borderBottom: '1px solid rgba(255, 255, 255, 0.18)',
    background: '#f6f6f6',
  },
  spacer: { flex: 1 },
});

export interface TopBarProps {
  onGoHome: () => void;
}

export function TopBar({ onGoHome }: TopBarProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <div className={styles.bar} {...{ [topBarAttribute]: '' }}>
      <Button appearance="subtle" icon={<HomeRegular />} onClick={() => onGoHome()}>
        {t('nav.home')}
      </Button>
      <div className={styles.spacer} />
    </div>
  );
}
