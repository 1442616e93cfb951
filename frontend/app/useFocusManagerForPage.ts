import { useFocusFinders } from '@fluentui/react-components';

// The toolkit's focus manager ends with the last component that uses it. A screen left while one of
// its dialogs is open takes every such component along, and the manager ends before its deferred
// pass takes back the aria-hidden that the dialog put on the page: the next screen would stay hidden
// from assistive technology. The frame uses it for as long as the page lives.
export function useFocusManagerForPage(): void {
  useFocusFinders();
}
