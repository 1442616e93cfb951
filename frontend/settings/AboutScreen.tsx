import type { MouseEvent, ReactElement } from 'react';
import { Card, CardHeader, Link, Text, makeStyles, tokens } from '@fluentui/react-components';
import { LinkRegular, Mail24Regular, MailRegular, Person24Regular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '../shared/PageHeader';
import { openUrl } from '../bridge/opener';
import { aboutEmailAddress, aboutProfileCaption, aboutProfileUrl } from '../i18n/aboutBuildSettings';

const useStyles = makeStyles({
  page: {
    boxSizing: 'border-box',
    width: '100%',
    maxWidth: '860px',
    minHeight: 'calc(100vh - 48px)',
    margin: '0 auto',
    padding: `${tokens.spacingVerticalL} ${tokens.spacingHorizontalXL}`,
    display: 'flex',
    flexDirection: 'column',
    gap: tokens.spacingVerticalL,
  },
  card: { padding: tokens.spacingHorizontalL, gap: tokens.spacingVerticalM },
  headerIcon: { fontSize: '24px', color: tokens.colorBrandForeground1 },
  title: { margin: 0 },
  lines: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalS },
  text: { color: tokens.colorNeutralForeground2 },
  linkRow: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalS },
  linkIcon: { color: tokens.colorBrandForeground1 },
  link: { fontSize: tokens.fontSizeBase300 },
});

// In the only window a followed link would replace the application; the system's default
// application opens it instead and the screen stays.
function openOutside(event: MouseEvent<HTMLAnchorElement>) {
  if (event.button !== 0) return;
  event.preventDefault();
  openUrl(event.currentTarget.href).catch((error: unknown) => console.error('[about] opening the link failed:', error));
}

function AboutCard({ icon, title, children }: { icon: ReactElement; title: string; children: ReactElement[] }) {
  const styles = useStyles();
  return (
    <Card className={styles.card}>
      <CardHeader
        image={icon}
        header={
          <Text as="h2" size={500} weight="semibold" className={styles.title}>
            {title}
          </Text>
        }
      />
      <div className={styles.lines}>{children}</div>
    </Card>
  );
}

export function AboutScreen() {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <div className={styles.page}>
      <PageHeader title={t('about.title')} subtitle={t('about.subtitle')} />
      <AboutCard icon={<Person24Regular className={styles.headerIcon} />} title={t('about.developer.title')}>
        <Text size={300} className={styles.text}>
          {t('about.developer.bio')}
        </Text>
        <div className={styles.linkRow}>
          <LinkRegular className={styles.linkIcon} aria-hidden />
          <Link href={aboutProfileUrl} className={styles.link} onClick={openOutside}>
            {aboutProfileCaption}
          </Link>
        </div>
      </AboutCard>
      <AboutCard icon={<Mail24Regular className={styles.headerIcon} />} title={t('about.contact.title')}>
        <Text size={300} className={styles.text}>
          {t('about.contact.description')}
        </Text>
        <Text size={300} className={styles.text}>
          {t('about.contact.largerClinic')}
        </Text>
        <div className={styles.linkRow}>
          <MailRegular className={styles.linkIcon} aria-hidden />
          <Link href={`mailto:${aboutEmailAddress}`} className={styles.link} onClick={openOutside}>
            {aboutEmailAddress}
          </Link>
        </div>
      </AboutCard>
    </div>
  );
}
