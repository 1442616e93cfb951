// Checks the window's page origin and command gate from inside the real web view, then paints
// the page red when one fails. When every check holds it raises an alert, and paints the page
// blue once the alert has been dismissed (the test reads one pixel).
const call = (command, headers, method = 'POST') =>
  fetch(location.origin + '/__ipc/' + encodeURIComponent(command), {
    method,
    headers,
    body: method === 'POST' ? '{"key":999}' : undefined,
  }).then(async (r) => ({ status: r.status, text: await r.text(), type: r.headers.get('content-type') }));

const frameLoaded = new Promise((resolve) => {
  const frame = document.getElementById('frame');
  if (frame.contentDocument?.readyState === 'complete') resolve(frame);
  else frame.addEventListener('load', () => resolve(frame));
});

async function checks() {
  const results = [];
  const check = (name, ok) => results.push([name, Boolean(ok)]);
  const token = window.__dorvelIpc?.token;
  check('secure context', window.isSecureContext);
  check('random uuid', typeof crypto.randomUUID() === 'string');
  check('token present', typeof token === 'string' && token.length === 64);
  try { window.__dorvelIpc = { token: 'x' }; } catch {}
  try { window.__dorvelIpc.token = 'x'; } catch {}
  check('token fixed', window.__dorvelIpc.token === token && Object.isFrozen(window.__dorvelIpc));
  check('token not configurable', Object.getOwnPropertyDescriptor(window, '__dorvelIpc').configurable === false);

  const routed = await call('plugin:__channel|fetch', { 'x-dorvel-ipc': token });
  check('routed with token', routed.status === 400 && routed.text === 'channel payload 999 not found');
  const bare = await call('plugin:__channel|fetch', {});
  check('refused without marker', bare.status === 400 && bare.text.includes('refused'));
  const wrong = await call('plugin:__channel|fetch', { 'x-dorvel-ipc': '0'.repeat(64) });
  check('refused with a wrong token', wrong.status === 400 && wrong.text.includes('refused'));
  const get = await call('plugin:__channel|fetch', { 'x-dorvel-ipc': token }, 'GET');
  check('refused as GET', get.status === 400);

  const script = await fetch('/probe.js?v=1#x');
  check('script typed', script.status === 200 && script.headers.get('content-type') === 'text/javascript');
  const fallback = await fetch('/patients');
  check('fallback page', fallback.headers.get('content-type') === 'text/html' && (await fallback.text()).includes('Window probe'));

  const frame = await frameLoaded;
  check('no token in sub-frames', frame.contentWindow.__dorvelIpc === undefined);
  return results;
}

checks()
  .then((results) => {
    const failed = results.filter(([, ok]) => !ok).map(([name]) => name);
    document.getElementById('out').textContent = results.map(([n, ok]) => `${ok ? 'ok' : 'FAIL'} ${n}`).join('\n');
    document.body.style.background = failed.length ? '#ff0000' : '#00ff00';
    if (failed.length) return;
    alert('probe alert');
    document.body.style.background = '#0000ff';
  })
  .catch((error) => {
    document.getElementById('out').textContent = String(error);
    document.body.style.background = '#ff0000';
  });
