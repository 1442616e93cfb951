// Tells the window's shell the interface language, which its own dialogs and notices speak. The
// shell cannot ask when it needs it: while the page shows an alert or asks before closing, the
// page is stopped. Elsewhere (a browser, the tests, no window at all) there is no shell to tell.
interface ShellMessageHandlers {
  webkit?: { messageHandlers?: { dorvelLanguage?: { postMessage(language: string): void } } };
}

export function tellShellLanguage(language: string): void {
  (globalThis as ShellMessageHandlers).webkit?.messageHandlers?.dorvelLanguage?.postMessage(language);
}
