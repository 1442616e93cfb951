import { Button, makeStyles } from '@fluentui/react-components';
import { HomeRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { topBarAttribute } from './useInvalidFieldBelowBar';

// Fixed over the top of the window; screens scrolling under it show blurred.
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
    background: 'rgba(246, 246, 246, 0.6)',
    backdropFilter: 'blur(20px) saturate(180%)',
    WebkitBackdropFilter: 'blur(20px) saturate(180%)',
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
