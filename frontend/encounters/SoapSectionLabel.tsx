import { Text, makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import type { SoapSection } from './soapSections';

const useStyles = makeStyles({
  row: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalS },
  badge: {
    minWidth: '24px',
    height: '24px',
    boxSizing: 'border-box',
    padding: `0 ${tokens.spacingHorizontalXS}`,
    display: 'inline-flex',
    alignItems: 'center',
    justifyContent: 'center',
    borderRadius: tokens.borderRadiusMedium,
    color: tokens.colorNeutralForegroundOnBrand,
    fontWeight: tokens.fontWeightSemibold,
  },
});

// The section's letter in a filled badge of its colour, then its translated label.
export function SoapSectionLabel({ section }: { section: SoapSection }) {
  const styles = useStyles();
  const { t } = useTranslation();
  return (
    <div className={styles.row}>
      <span className={styles.badge} style={{ backgroundColor: section.badgeColor }} aria-hidden="true">
        {section.letter}
      </span>
      <Text weight="semibold">{t(section.labelKey)}</Text>
    </div>
  );
}
