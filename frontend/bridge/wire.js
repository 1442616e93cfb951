// @ts-check
// The page's end of the web process's link to the shell. The shell's build embeds this file in
// the web-process extension, which evaluates it in the top frame of each application page and
// offers the wire it makes there as `window.__dorvelWire`; invoke() calls it by the type below.
// `send` is the extension's: it sends one call and answers the call's number, or throws when the
// shell is gone; the extension then calls `answer` with that number once the shell has answered.
// The wire is a plain object, so that the bench can listen in on the calls.

/**
 * @typedef {(token: string, command: string, headers: string, body: string | Uint8Array) => number} Send
 * @typedef {(call: number, ok: boolean, text: string) => void} Answer
 * @typedef {object} Wire
 * @property {(token: string, command: string, headers: Record<string, string> | undefined,
 *   body: string | Uint8Array) => Promise<string>} call Settles with the answer's JSON text, or
 *   rejects with the failure's text.
 */

/**
 * @param {Send} send
 * @returns {[Wire, Answer]}
 */
export function makeWire(send) {
  /** @type {Map<number, { resolve: (text: string) => void, reject: (text: string) => void }>} */
  const waiting = new Map();
  /** @type {Wire} */
  const wire = {
    call(token, command, headers, body) {
      return new Promise((resolve, reject) => {
        waiting.set(send(token, command, headers === undefined ? '' : JSON.stringify(headers), body),
          { resolve, reject });
      });
    },
  };
  /** @type {Answer} */
  const answer = (call, ok, text) => {
    const settle = waiting.get(call);
    if (!settle) return;
    waiting.delete(call);
    if (ok) settle.resolve(text);
    else settle.reject(text);
  };
  return [wire, answer];
}
