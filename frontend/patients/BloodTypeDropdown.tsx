import { Dropdown, Option } from '@fluentui/react-components';

export interface BloodTypeDropdownProps {
  // In the order the screen offers them: registration and the detail editor differ.
  options: readonly string[];
  value: string;
  placeholder?: string;
  onChange: (value: string) => void;
}

export function BloodTypeDropdown({ options, value, placeholder, onChange }: BloodTypeDropdownProps) {
  return (
    <Dropdown
      placeholder={placeholder}
      value={value}
      selectedOptions={value ? [value] : []}
      onOptionSelect={(_, data) => onChange(data.optionValue ?? '')}
    >
      {options.map((type) => (
        <Option key={type} value={type}>
          {type}
        </Option>
      ))}
    </Dropdown>
  );
}
