// Tells the window's shell whether the page holds unsaved work, with the question the page asks
// before it goes: meanwhile the shell keeps the desktop's logout from ending the work, and asks
// that question itself where the web view would let the page go unasked (a view under automation).
// Elsewhere (a browser, the tests, no window at all) there is no shell to tell.
interface ShellMessageHandlers {
  webkit?: { messageHandlers?: { dorvelUnsaved?: { postMessage(question: string | null): void } } };
}

// `question` is null once nothing unsaved is left.
export function tellShellUnsaved(question: string | null): void {
  (globalThis as ShellMessageHandlers).webkit?.messageHandlers?.dorvelUnsaved?.postMessage(question);
}
