// The few WebDriver commands the window suite uses, as plain HTTP. Every request carries its own
// time-out: a driver whose application never connects would otherwise keep a request open for ever.

export const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

export interface Rect {
  x: number;
  y: number;
  width: number;
  height: number;
}

export class WebDriverError extends Error {
  constructor(
    readonly error: string,
    message: string,
  ) {
    super(`${error}: ${message}`);
  }
}

export async function request<T>(url: string, method: string, body?: unknown, timeoutMs = 15000): Promise<T> {
  const response = await fetch(url, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(timeoutMs),
  });
  const text = await response.text();
  let answer: { value: unknown };
  try {
    answer = JSON.parse(text) as { value: unknown };
  } catch {
    throw new Error(`${method} ${url}: HTTP ${response.status} with a body that is not JSON: ${text}`);
  }
  if (!response.ok) {
    const value = answer.value as { error?: string; message?: string };
    throw new WebDriverError(value.error ?? `HTTP ${response.status}`, value.message ?? text);
  }
  return answer.value as T;
}

export class Session {
  constructor(
    readonly driverUrl: string,
    readonly id: string,
  ) {}

  // Starts the application given by the capabilities; the driver answers once it has connected.
  static async create(driverUrl: string, capabilities: object, timeoutMs: number): Promise<Session> {
    const value = await request<{ sessionId: string }>(
      `${driverUrl}/session`,
      'POST',
      { capabilities: { alwaysMatch: capabilities } },
      timeoutMs,
    );
    return new Session(driverUrl, value.sessionId);
  }

  private call<T>(method: string, path: string, body?: unknown, timeoutMs?: number): Promise<T> {
    return request<T>(`${this.driverUrl}/session/${this.id}${path}`, method, body, timeoutMs);
  }

  title(): Promise<string> {
    return this.call('GET', '/title');
  }

  windowRect(): Promise<Rect> {
    return this.call('GET', '/window/rect');
  }

  // Runs `script` as a function body in the page; its arguments are `arguments[0]`, ….
  execute<T>(script: string, args: unknown[] = []): Promise<T> {
    return this.call('POST', '/execute/sync', { script, args });
  }

  // The same for a script that returns a promise: the driver waits for it to settle.
  async executeAsync<T>(script: string, args: unknown[] = []): Promise<T> {
    const wrapped =
      'const done = arguments[arguments.length - 1];' +
      `Promise.resolve((async () => { ${script} })())` +
      '.then((value) => done({ value }), (failure) => done({ failure: String(failure) }));';
    const result = await this.call<{ value?: T; failure?: string }>('POST', '/execute/async', { script: wrapped, args });
    if (result.failure !== undefined) throw new Error(`the page script failed: ${result.failure}`);
    return result.value as T;
  }

  async findElements(xpath: string): Promise<string[]> {
    const found = await this.call<Record<string, string>[]>('POST', '/elements', { using: 'xpath', value: xpath });
    return found.map((element) => element[ELEMENT_KEY]);
  }

  // The same, under `element`, for a path that starts with ".".
  async findElementsIn(element: string, xpath: string): Promise<string[]> {
    const found = await this.call<Record<string, string>[]>('POST', `/element/${element}/elements`, {
      using: 'xpath',
      value: xpath,
    });
    return found.map((child) => child[ELEMENT_KEY]);
  }

  // The element's text as it is drawn.
  text(element: string): Promise<string> {
    return this.call('GET', `/element/${element}/text`);
  }

  elementRect(element: string): Promise<Rect> {
    return this.call('GET', `/element/${element}/rect`);
  }

  // Brings the element to the middle of every area that scrolls it, as the driver's own click does
  // not in a nested scroll area (the week grid opens scrolled to the time of day).
  async scrollIntoView(element: string): Promise<void> {
    await this.execute("arguments[0].scrollIntoView({ block: 'center' })", [{ [ELEMENT_KEY]: element }]);
  }

  async click(element: string): Promise<void> {
    await this.call('POST', `/element/${element}/click`, {});
  }

  // Types `text` into the element as keystrokes; for a file input, `text` is the file's path.
  async sendKeys(element: string, text: string): Promise<void> {
    await this.call('POST', `/element/${element}/value`, { text });
  }

  async clear(element: string): Promise<void> {
    await this.call('POST', `/element/${element}/clear`, {});
  }

  // The open alert's text; fails with "no such alert" when none is open.
  alertText(): Promise<string> {
    return this.call('GET', '/alert/text');
  }

  async acceptAlert(): Promise<void> {
    await this.call('POST', '/alert/accept', {});
  }

  async dismissAlert(): Promise<void> {
    await this.call('POST', '/alert/dismiss', {});
  }

  // The whole window as PNG.
  async screenshot(): Promise<Buffer> {
    return Buffer.from(await this.call<string>('GET', '/screenshot'), 'base64');
  }

  // Closes the window; the answer lists the windows left.
  closeWindow(): Promise<string[]> {
    return this.call('DELETE', '/window');
  }

  async delete(): Promise<void> {
    await this.call('DELETE', '');
  }
}
