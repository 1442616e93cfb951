import { Input, makeStyles, tokens, type InputProps } from '@fluentui/react-components';

const useStyles = makeStyles({
  // An empty field still shows the web view's pattern, or in WebKit today's date: muted like a
  // placeholder, so that it does not look filled in, and in the text's own colour while edited.
  // WebKit draws a date's parts darker than their colour, but exactly in their fill colour.
  empty: {
    color: tokens.colorNeutralForeground4,
    WebkitTextFillColor: tokens.colorNeutralForeground4,
    ':focus': { color: tokens.colorNeutralForeground1, WebkitTextFillColor: 'currentcolor' },
  },
});

// The toolkit's field for a date ("yyyy-mm-dd", or empty).
export function DateInput(props: Omit<InputProps, 'type' | 'input'>) {
  const styles = useStyles();
  return <Input {...props} type="date" input={{ className: props.value ? undefined : styles.empty }} />;
}
