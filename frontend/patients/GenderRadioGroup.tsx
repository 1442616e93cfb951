import { Radio, RadioGroup } from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import { GENDERS } from '../data/tables';
import { genderLabelKeys } from './patientFormValues';

export interface GenderRadioGroupProps {
  value: string;
  onChange: (value: string) => void;
}

export function GenderRadioGroup({ value, onChange }: GenderRadioGroupProps) {
  const { t } = useTranslation();
  return (
    <RadioGroup layout="horizontal" value={value} onChange={(_, data) => onChange(data.value)}>
      {GENDERS.map((gender) => (
        <Radio key={gender} value={gender} label={t(genderLabelKeys[gender])} />
      ))}
    </RadioGroup>
  );
}
