import type { ReactNode } from 'react';
import { Card, CardHeader, Text, makeStyles, tokens } from '@fluentui/react-components';

const useStyles = makeStyles({
  card: { width: '100%', boxSizing: 'border-box', padding: tokens.spacingHorizontalL, gap: tokens.spacingVerticalM },
  title: { margin: 0 },
});

// One card of the Settings screen: full width, 16 px inside, its content 12 px under the header.
export function SettingsCard({ title, children }: { title: string; children: ReactNode }) {
  const styles = useStyles();
  return (
    <Card className={styles.card} role="region" aria-label={title}>
      <CardHeader
        header={
          <Text as="h2" size={500} weight="semibold" className={styles.title}>
            {title}
          </Text>
        }
      />
      {children}
    </Card>
  );
}
