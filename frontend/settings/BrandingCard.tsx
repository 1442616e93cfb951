import { memo } from 'react';
import { makeStyles, tokens } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import { ImageCropField } from './ImageCropField';
import { SettingsCard } from './SettingsCard';
import type { ImageKey } from './useSettingsForm';

const useStyles = makeStyles({
  grid: {
    display: 'grid',
    gridTemplateColumns: '1fr 1fr',
    gap: tokens.spacingHorizontalXL,
    '@media (max-width: 768px)': { gridTemplateColumns: '1fr' },
  },
});

// Both images are stored as 200 × 200 PNGs, the size the documents draw them from.
const IMAGE_SIZE = 200;

export interface BrandingCardProps {
  images: Record<ImageKey, string | null>;
  onChange: (key: ImageKey, value: string | null) => void;
}

// Drawn again only when its own props change, not on every key of the clinic details.
export const BrandingCard = memo(function BrandingCard({ images, onChange }: BrandingCardProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  return (
    <SettingsCard title={t('settings.sections.branding')}>
      <div className={styles.grid}>
        <ImageCropField
          label={t('settings.fields.logo')}
          hint={t('settings.fields.logoHint')}
          value={images.clinic_logo}
          onChange={(value) => onChange('clinic_logo', value)}
          targetWidth={IMAGE_SIZE}
          targetHeight={IMAGE_SIZE}
        />
        <ImageCropField
          label={t('settings.fields.signature')}
          hint={t('settings.fields.signatureHint')}
          value={images.doctor_signature}
          onChange={(value) => onChange('doctor_signature', value)}
          targetWidth={IMAGE_SIZE}
          targetHeight={IMAGE_SIZE}
        />
      </div>
    </SettingsCard>
  );
});
