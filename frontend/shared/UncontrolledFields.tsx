import type { ChangeEvent, Ref } from 'react';
import {
  renderInput_unstable,
  renderTextarea_unstable,
  useInputStyles_unstable,
  useInput_unstable,
  useTextareaStyles_unstable,
  useTextarea_unstable,
  type InputProps,
  type TextareaProps,
} from '@fluentui/react-components';

// The toolkit's text fields, drawn and labelled as the toolkit draws them, but holding their own
// text: the toolkit's own fields are controlled, and on every key React writes the text back into
// the element (a text area's whole text again, as its default), which the engine lays out again
// and reports to every observer of the page; a key then costs several times a plain field's. Here
// a key draws nothing: `onChange` hears the text, and `defaultValue` is only the first one.

export function UncontrolledTextarea({ ref, ...props }: TextareaProps & { ref?: Ref<HTMLTextAreaElement> }) {
  const state = useTextarea_unstable(props, ref ?? null);
  delete state.textarea.value;
  state.textarea.defaultValue = props.defaultValue;
  state.textarea.onChange = (event: ChangeEvent<HTMLTextAreaElement>) =>
    props.onChange?.(event, { value: event.target.value });
  useTextareaStyles_unstable(state);
  return renderTextarea_unstable(state);
}

export function UncontrolledInput({ ref, ...props }: InputProps & { ref?: Ref<HTMLInputElement> }) {
  const state = useInput_unstable(props, ref ?? null);
  delete state.input.value;
  state.input.defaultValue = props.defaultValue;
  state.input.onChange = (event: ChangeEvent<HTMLInputElement>) => props.onChange?.(event, { value: event.target.value });
  useInputStyles_unstable(state);
  return renderInput_unstable(state);
}
