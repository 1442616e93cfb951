import { Card, Text, makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import { pressedBy } from '../shared/pressKeys';
import { screenAreaAttribute } from '../shared/screenFocus';
import { HOME_CARDS } from './homeCards';
import type { ScreenId } from './screenId';

const useStyles = makeStyles({
  page: {
    height: '100vh',
    overflowY: 'auto',
    boxSizing: 'border-box',
    width: '100%',
    maxWidth: '1200px',
    margin: '0 auto',
    padding: tokens.spacingHorizontalXXL,
  },
  header: {
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    textAlign: 'center',
    marginBottom: tokens.spacingVerticalXXL,
  },
  grid: {
    display: 'grid',
    gridTemplateColumns: 'repeat(auto-fit, minmax(280px, 1fr))',
    gap: tokens.spacingHorizontalXL,
    '@media (max-width: 768px)': { gridTemplateColumns: '1fr' },
  },
  // The slot holds the pointer and the card inside it rises. Were the card itself the hover target,
  // rising away from a pointer resting near its lower edge would drop the hover, and the card
  // would fall back and rise again without end.
  cardSlot: {
    display: 'flex',
    ':hover > *': { transform: 'translateY(-4px)', boxShadow: tokens.shadow16 },
  },
  card: {
    flexGrow: 1,
    padding: tokens.spacingHorizontalXXL,
    cursor: 'pointer',
    transition: 'all 0.2s ease',
  },
  cardContent: {
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    gap: tokens.spacingVerticalM,
    textAlign: 'center',
  },
  icon: { fontSize: '48px', color: tokens.colorBrandForeground1 },
});

export interface HomeScreenProps {
  onNavigate: (screen: ScreenId) => void;
}

export function HomeScreen({ onNavigate }: HomeScreenProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <div className={styles.page} {...{ [screenAreaAttribute]: '' }}>
      <header className={styles.header}>
        <Text size={900} weight="bold">
          {t('home.title')}
        </Text>
        <Text size={400}>{t('home.subtitle')}</Text>
      </header>
      <div className={styles.grid}>
        {HOME_CARDS.map(({ id, icon: Icon, titleKey, descriptionKey }) => (
          <div key={id} className={styles.cardSlot}>
            <Card
              className={styles.card}
              role="button"
              onClick={() => onNavigate(id)}
              // The toolkit's card takes the focus but leaves its keys to the page.
              onKeyDown={pressedBy(() => onNavigate(id))}
            >
              <div className={styles.cardContent}>
                <Icon className={styles.icon} />
                <Text size={600} weight="semibold">
                  {t(titleKey)}
                </Text>
                <Text size={300}>{t(descriptionKey)}</Text>
              </div>
            </Card>
          </div>
        ))}
      </div>
    </div>
  );
}
