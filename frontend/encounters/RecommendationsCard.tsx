import { memo } from 'react';
import { Card, CardHeader, Text, Textarea } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';

export interface RecommendationsCardProps {
  value: string;
  onChange: (text: string) => void;
}

export const RecommendationsCard = memo(function RecommendationsCard({ value, onChange }: RecommendationsCardProps) {
  const { t } = useTranslation();
  return (
    <Card>
      <CardHeader header={<Text weight="semibold">{t('encounter.recommendations.title')}</Text>} />
      <Textarea
        aria-label={t('encounter.recommendations.title')}
        rows={4}
        resize="vertical"
        placeholder={t('encounter.recommendations.placeholder')}
        value={value}
        onChange={(_, data) => onChange(data.value)}
      />
    </Card>
  );
});
