// What the bench runs inside the window's page, through the test-mode front end's
// window.__dorvel. Each task is sent as its source text, so it may use only its arguments; the
// page script around it has already timed the database opening, and gives as the third argument
// `until` (waits up to 60 s for `find` to answer something) and `buttonNamed` (an enabled button).

export async function nothingMore() {
  return {};
}

// `select 1` round trips through the page's invoke() and, for reference, as requests to the
// scheme (the window's other way in, which the test host uses too); 64 KiB file writes; then a backup import
// of `rows` patients, answered with the insert it made for each row.
export async function roundTripsAndImport(d, { roundTrips, writes, rows }) {
  const db = await d.sql.load('sqlite:bench.db');
  const perCall = async (count, call) => {
    const start = performance.now();
    for (let i = 0; i < count; i++) await call();
    return ((performance.now() - start) * 1000) / count;
  };
  const roundTripUs = await perCall(roundTrips, () => d.sql.select(db, 'select 1'));
  const body = JSON.stringify({ db, query: 'select 1', values: [] });
  const headers = { 'x-dorvel-ipc': window.__dorvelIpc.token, 'content-type': 'application/json' };
  const url = location.origin + '/__ipc/' + encodeURIComponent('plugin:sql|select');
  const schemeRoundTripUs = await perCall(roundTrips, async () => {
    const response = await fetch(url, { method: 'POST', headers, body });
    if (!response.ok) throw new Error(await response.text());
    await response.text();
  });
  const temp = await d.invoke('plugin:path|resolve_directory', { directory: 12 });
  const path = encodeURIComponent(temp.replace(/\/$/, '') + '/bench-write.bin');
  const bytes = new Uint8Array(65536).map((_, i) => (i * 31) & 255);
  const writeUs = await perCall(writes, () => d.invoke('plugin:fs|write_file', bytes, { path }));
  // The same opening as at start, with nothing else for the page to do meanwhile.
  const restStart = performance.now();
  await d.opening.openAndPrepare();
  const openingAtRestMs = performance.now() - restStart;

  const backup = { version: '1.0', exportedAt: new Date().toISOString(), app: 'velmorast-v2',
    data: { patients: rows, visits: [], encounters: [] } };
  const start = performance.now();
  const result = await d.data.importAllData(backup);
  const importRowsPerS = rows.length / ((performance.now() - start) / 1000);
  if (result.cancelled) throw new Error('the import was cancelled');
  const floor = Math.max(...rows.map((row) => row.id)) + 1;
  const { insert, members } = await d.backup.importStatements('patients', floor);
  return { roundTripUs, schemeRoundTripUs, writeUs, openingAtRestMs, importRowsPerS, importInsert: { statement: insert, members } };
}

// A backup import of `rows` patients as the user runs it: Settings opened from Home, the file given
// to the import's chooser, Import confirmed, timed until the message that it is complete (taken
// from the page's alert, which would otherwise wait for a click).
export async function importThroughSettings(d, { rows }, { until, buttonNamed }) {
  (await until('Settings card', () => document.querySelectorAll('.fui-Card')[4])).click();
  const chooser = await until('backup chooser', () => document.querySelector('input[type=file][accept^=".json"]'));
  await until('Save enabled', () => buttonNamed('Ruaj'));
  const backup = { version: '1.0', exportedAt: new Date().toISOString(), app: 'velmorast-v2',
    data: { patients: rows, visits: [], encounters: [] } };
  const files = new DataTransfer();
  files.items.add(new File([JSON.stringify(backup)], 'bench-backup.json', { type: 'application/json' }));
  chooser.files = files.files;
  chooser.dispatchEvent(new Event('change', { bubbles: true }));
  const confirm = await until('Import button', () => buttonNamed('Importo'));
  const message = new Promise((done) => (window.alert = done));
  const start = performance.now();
  confirm.click();
  const shown = await message;
  const screenImportRowsPerS = rows.length / ((performance.now() - start) / 1000);
  if (shown !== 'Importimi u krye me sukses.') throw new Error(`the import ended with "${shown}"`);
  return { screenImportRowsPerS };
}

// The patient list's count and first page of a search, one after the other, `rounds` times.
export async function patientSearch(d, { search, rounds }) {
  const times = [];
  let count = 0;
  for (let i = 0; i < rounds; i++) {
    const start = performance.now();
    count = await d.data.getPatientsCount(search);
    const page = await d.data.getPatientsPage(0, 20, search);
    times.push(performance.now() - start);
    if (page.length !== Math.min(20, count)) throw new Error(`a page of ${page.length} rows for ${count}`);
  }
  times.sort((a, b) => a - b);
  return { queryMs: times[Math.floor(times.length / 2)], count };
}

// The script the shell adds to the page. The moment the front end exposes window.__dorvel (before
// it draws anything), it starts the database opening itself and times it, counting the SQL calls
// the page sends meanwhile over the web process's link; once the page has loaded it runs `task` and reports both as the usage
// event "bench_result", which the recorder hears. `helpers` (functions sent as their source) join
// the task's third argument under their names.
export function pageScript(task, args, helpers = {}) {
  return `(() => {
  if (window.top !== window) return;
  const sqlCalls = [];
  let counting = true;
  const wire = window.__dorvelWire;
  const call = wire.call;
  wire.call = function (token, command, headers, body) {
    if (counting && command.startsWith('plugin:sql|')) sqlCalls.push(performance.now());
    return call.call(this, token, command, headers, body);
  };
  const loaded = new Promise((done) => window.addEventListener('load', done, { once: true }));
  const page = {
    until: async (what, find) => {
      for (let waited = 0; waited < 60000; waited += 20) {
        const found = find();
        if (found) return found;
        await new Promise((done) => setTimeout(done, 20));
      }
      throw new Error('no ' + what + ' after 60 s');
    },
    buttonNamed: (text) =>
      [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text && !b.disabled),
${Object.entries(helpers).map(([name, helper]) => `    ${name}: ${helper.toString()},\n`).join('')}  };
  let exposed;
  Object.defineProperty(window, '__dorvel', { configurable: true, get: () => exposed, set: (d) => {
    exposed = d;
    const start = performance.now();
    const opened = d.data.initDatabase().then(() => {
      counting = false;
      return { openingMs: performance.now() - start, openingCalls: sqlCalls.filter((t) => t >= start).length };
    });
    Promise.all([opened, loaded])
      .then(([opening]) => (${task.toString()})(d, ${JSON.stringify(args)}, page).then((result) => ({ ok: true, ...opening, ...result })))
      .catch((error) => ({ ok: false, error: String(error) }))
      .then((answer) => d.invoke('plugin:aptabase|track_event',
        { name: 'bench_result', props: { answer: JSON.stringify(answer) } }));
  } });
})();
`;
}

// Clicks as the practice makes them, each timed from the click to the first frame whose content
// shows what the click asked for: every Home card's screen (or only the one named by `only`), and
// on the screens that have them a page step, a week step and an opened patient. A step the page
// does not offer (a screen not built yet, or nothing to step to) is answered as missing. Home is
// left alone for `idleMs` before the first click, as a doctor's first look at it would.
export async function screenTimes(d, { rounds, timeoutMs, only, idleMs = 0 }) {
  const cards = [['new-visit', 'Vizitë e Re'], ['schedule', 'Orari'], ['past-visits', 'Vizita të Kaluara'],
    ['patients', 'Pacientët'], ['settings', 'Konfigurimet'], ['about', 'Informacion']].filter(([id]) => !only || id === only);
  const text = () => document.body.innerText;
  const busy = () => /Duke u ngarkuar|Loading/.test(text()) || document.querySelector('.fui-Spinner') !== null;
  const homeButton = () => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Ballina');
  const onHome = () => !homeButton() && text().includes('Sistemi i Menaxhimit të Klinikës');
  // The screen's own text, below the top bar.
  const screenText = () => text().replace('Ballina', '').trim();
  const frames = (until, limit) => new Promise((done) => {
    const start = performance.now();
    const check = () => {
      if (until()) done(performance.now());
      else if (performance.now() - start > limit) done(null);
      else requestAnimationFrame(check);
    };
    requestAnimationFrame(check);
  });
  // ms from the click to the first frame where drawn() holds; null when it never does.
  const timed = async (click, drawn) => {
    const start = performance.now();
    click();
    const at = await frames(drawn, timeoutMs);
    return at === null ? null : at - start;
  };
  const pageStep = () => [...document.querySelectorAll('button[aria-label="Faqja tjetër"]')].find((b) => !(/** @type {HTMLButtonElement} */ (b)).disabled);
  const weekLabel = () => [...document.querySelectorAll('*')].find((e) => e.children.length === 0 &&
    /^\w{3} \d+ – \w{3} \d+, \d{4}$/.test(e.textContent.trim()));
  const weekStep = () => {
    const row = weekLabel()?.parentElement?.parentElement;
    return row && [...row.querySelectorAll('button')].filter((b) => b.textContent.trim() === '').at(-1);
  };
  const patientView = () => document.querySelector('button[aria-label="Shiko"]');
  const firstItem = () => document.querySelector('.fui-AccordionItem')?.textContent;
  const steps = {
    'past-visits': ['page step', pageStep, () => {
      const before = firstItem();
      return () => !busy() && firstItem() !== undefined && firstItem() !== before;
    }],
    schedule: ['week step', weekStep, () => {
      const before = weekLabel()?.textContent;
      return () => !busy() && weekLabel() !== undefined && weekLabel()?.textContent !== before;
    }],
    patients: ['opened patient', patientView, () => {
      const before = screenText();
      return () => !busy() && screenText() !== before && patientView() === null;
    }],
  };

  const times = {};
  const record = (name, ms) => (times[name] ??= []).push(ms);
  await frames(() => onHome() && !busy(), timeoutMs);
  await new Promise((done) => setTimeout(done, idleMs));
  for (let round = 0; round < rounds; round++) {
    for (const [id, title] of cards) {
      const card = /** @type {HTMLElement} */ ([...document.querySelectorAll('.fui-Card')].find((c) => c.textContent.includes(title)));
      record(`${id} card`, await timed(() => card.click(), () => !onHome() && homeButton() && !busy() && screenText() !== ''));
      const step = steps[id];
      if (step) {
        const [name, find, drawnAfter] = step;
        const button = find();
        record(`${id} ${name}`, button ? await timed(() => button.click(), drawnAfter()) : null);
      }
      homeButton()?.click();
      await frames(() => onHome() && !busy(), timeoutMs);
    }
  }
  return { times };
}

// The patient-history PDF of one patient with `count` encounters for each of `counts`, the
// median of `rounds` renderings each, beside a one-encounter history. The page's first PDF loads
// the toolkit and is timed on its own.
export async function historyPdfs(d, { counts, rounds }) {
  const patient = { id: 1, firstName: 'Bench', lastName: 'History', personalNumber: 'H0001', dateOfBirth: '1980-02-03',
    gender: 'female', email: 'bench@example.com', phone: '+38344000000', city: 'Prishtinë', bloodType: 'A+',
    allergies: 'Penicillin', medicalHistory: null, createdAt: '2024-01-01 08:00:00' };
  const clinic = { clinicName: 'Bench Clinic', address: 'Rruga e Parë 1', city: 'Prishtinë', phone: '+38338000000',
    email: 'clinic@example.com', doctorName: 'Dr. Bench', doctorTitle: 'Family doctor', logo: null, signature: null };
  const prescriptions = JSON.stringify([
    { drug: 'Amoxicillin', dose: '500mg', instructions: 'Three times a day after meals' },
    { drug: 'Ibuprofen', dose: '400mg', frequency: '2x daily', duration: '5 days', notes: 'With food' },
  ]);
  const encounters = (count) => Array.from({ length: count }, (_, i) => ({
    id: i + 1, createdAt: `2024-${String((i % 12) + 1).padStart(2, '0')}-15 09:30:00`,
    subjective: 'Cough and a mild fever for three days, worse at night; no shortness of breath.',
    objective: 'Temperature 37.8 °C, throat red, lungs clear on both sides.',
    assessment: 'Acute upper respiratory infection.', plan: 'Rest, fluids, review in one week if not better.',
    prescriptions,
  }));
  const pagesOf = async (blob) =>
    (new TextDecoder('latin1').decode(await blob.arrayBuffer()).match(/\/Type\s*\/Page(?![s\w])/g) ?? []).length;
  const timed = async (list) => {
    const times = [];
    let blob;
    for (let i = 0; i < rounds; i++) {
      d.documents.forgetLastDocument();
      const start = performance.now();
      blob = await d.patients.historyPdf(patient, list, clinic);
      times.push(performance.now() - start);
    }
    times.sort((a, b) => a - b);
    return { ms: times[Math.floor(times.length / 2)], pages: await pagesOf(blob), bytes: blob.size };
  };
  let start = performance.now();
  await d.patients.historyPdf(patient, encounters(1), clinic);
  const firstMs = performance.now() - start;
  const histories = { 1: await timed(encounters(1)) };
  for (const count of counts) histories[count] = await timed(encounters(count));
  return { firstMs, histories };
}

// The backup export as the user makes it: Settings opened from Home, then, once the page has been
// left alone for `idleMs` after the event "bench_ready" (the bench reads the idle memory then),
// "Export all data" clicked. Answers the ms from the click until the file was handed to the download.
export async function exportThroughSettings(d, { idleMs }, { until, buttonNamed }) {
  (await until('Settings card', () =>
    [...document.querySelectorAll('.fui-Card')].find((c) => c.textContent.includes('Konfigurimet')))).click();
  const exportButton = await until('Export all data', () => buttonNamed('Eksporto të gjitha'));
  await d.invoke('plugin:aptabase|track_event', { name: 'bench_ready', props: {} });
  await new Promise((done) => setTimeout(done, idleMs));
  const linkClick = HTMLAnchorElement.prototype.click;
  const offered = new Promise((done) => {
    HTMLAnchorElement.prototype.click = function () {
      if (this.download) done(performance.now());
      return linkClick.call(this);
    };
  });
  const start = performance.now();
  exportButton.click();
  const offeredAt = await offered;
  HTMLAnchorElement.prototype.click = linkClick;
  return { offeredMs: offeredAt - start };
}

// A patient of `encounters` short encounters, made last so that the patient list shows it first,
// and the clinic profile's settings.
export async function addDocumentPatient(d, { encounters, clinic }) {
  for (const [key, value] of Object.entries(clinic)) await d.data.setSetting(key, value);
  const patientId = await d.data.addPatient({ firstName: 'Bench', lastName: 'History', personalNumber: 'H0001',
    dateOfBirth: '1980-02-03', gender: 'female', email: 'bench@example.com', phone: '+38344000000', city: 'Prishtinë',
    bloodType: 'A+', allergies: 'Penicillin', medicalHistory: 'Asthma since childhood' });
  const prescriptions = JSON.stringify([
    { drug: 'Amoxicillin', dose: '500mg', instructions: 'Three times a day after meals' },
    { drug: 'Ibuprofen', dose: '400mg', instructions: 'Twice a day, five days' },
  ]);
  for (let i = 0; i < encounters; i++)
    await d.data.saveEncounter({ patientId, patientName: 'Bench History', phone: '+38344000000',
      subjective: 'Cough and a mild fever for three days, worse at night; no shortness of breath.',
      objective: 'Temperature 37.8 °C, throat red, lungs clear on both sides.',
      assessment: 'Acute upper respiratory infection.', plan: 'Rest, fluids, review in one week if not better.',
      prescriptions, bp: '120/80', heartRate: 72, temperature: 37.8 });
  return { patientId };
}

// The documents as the doctor makes them, in a window started for this: a tour of three screens,
// then the first patient's history exported twice, then a new encounter saved and its PDF downloaded
// twice, each screen left alone for `idleMs` before its first click and for `seenMs` between its two,
// as the doctor looks at the first file's notice. For each click: when it was made
// and when its file was handed to the download (ms since the epoch), the ms until its button was
// drawn busy, and the longest gap between two frames from the click until the file was handed over.
export async function documentClicks(d, { idleMs, seenMs, timeoutMs }, { until, buttonNamed }) {
  const frames = [];
  let drawing = true;
  const frame = (at) => {
    frames.push(at);
    if (drawing) requestAnimationFrame(frame);
  };
  requestAnimationFrame(frame);
  const nextFrame = () => new Promise((done) => requestAnimationFrame(done));
  const card = (title) => until(`the ${title} card`, () =>
    [...document.querySelectorAll('.fui-Card')].find((c) => c.textContent.includes(title)));
  const home = async () => (await until('the Home button', () => buttonNamed('Ballina'))).click();
  const offeredAt = [];
  const linkClick = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.download) offeredAt.push(performance.timeOrigin + performance.now());
    return linkClick.call(this);
  };
  const clicks = [];
  // `busy` tells when the pressed button shows it is at work.
  const timedClick = async (name, label, busy) => {
    const button = await until(name, () => buttonNamed(label));
    const offered = offeredAt.length;
    const start = performance.now();
    button.click();
    let busyMs = null;
    for (;;) {
      const at = await nextFrame();
      if (busyMs === null && busy()) busyMs = at - start;
      // A file offered before any frame showed the button busy had no wait to show.
      if (offeredAt.length > offered) {
        busyMs ??= offeredAt[offered] - performance.timeOrigin - start;
        break;
      }
      if (at - start > timeoutMs) throw new Error(`no download ${offered + 1} after ${timeoutMs} ms`);
    }
    const end = offeredAt[offered] - performance.timeOrigin;
    const seen = [start, ...frames.filter((t) => t > start && t <= end), end];
    const gapMs = Math.max(...seen.slice(1).map((t, i) => t - seen[i]));
    clicks.push({ name, clickedAt: performance.timeOrigin + start, offeredAt: offeredAt[offered], busyMs, gapMs });
  };
  const buttonText = (text) => [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === text);
  const setValue = (element, value) => {
    const prototype = element instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(prototype, 'value')?.set?.call(element, value);
    element.dispatchEvent(new Event('input', { bubbles: true }));
  };
  try {
    for (const title of ['Orari', 'Vizita të Kaluara', 'Konfigurimet']) {
      (await card(title)).click();
      await new Promise((done) => setTimeout(done, 500));
      await home();
    }
    (await card('Pacientët')).click();
    (await until('a patient to open', () => document.querySelector('button[aria-label="Shiko"]'))).click();
    await until('Export PDF', () => buttonNamed('Export PDF'));
    await new Promise((done) => setTimeout(done, idleMs));
    await timedClick('first history', 'Export PDF', () => buttonText('Exporting…'));
    await new Promise((done) => setTimeout(done, seenMs));
    await timedClick('later history', 'Export PDF', () => buttonText('Exporting…'));

    await home();
    (await card('Vizitë e Re')).click();
    setValue(await until('the name field', () => document.querySelector('input[placeholder="Emri i plotë"]')), 'Arbër Hoxha');
    setValue(await until('the phone field', () => document.querySelector('input[type="tel"]')), '044123456');
    setValue(await until('the complaint field', () =>
      document.querySelector('textarea[placeholder="Ankesa kryesore, historia e sëmundjes aktuale..."]')),
    'Kollë e thatë prej tri ditësh, pa temperaturë.');
    (await until('the save button', () => buttonNamed('Përfundo Vizitën'))).click();
    const download = await until('Download PDF', () => buttonNamed('Shkarko PDF'));
    await new Promise((done) => setTimeout(done, idleMs));
    const spinning = () => download.querySelector('.fui-Spinner') !== null;
    await timedClick('first encounter', 'Shkarko PDF', spinning);
    await new Promise((done) => setTimeout(done, seenMs));
    await timedClick('later encounter', 'Shkarko PDF', spinning);
  } finally {
    drawing = false;
    HTMLAnchorElement.prototype.click = linkClick;
  }
  return { clicks };
}

// Encounters saved through the form and their PDFs downloaded from the summary, as the doctor makes
// them. With `noteBytes`, one encounter whose complaint is a note of about that many characters (in
// lines of four sentences): once its summary has rested for `idleMs` after the event "bench_ready"
// (the bench reads the idle memory then), "Download PDF" is clicked. With `rounds`, that many small
// encounters one after the other, each followed by "New Visit", and the event "bench_round" after
// each (the bench reads the memory then). Answers, for each click, when it was made (ms since the
// epoch), and the longest gap between two frames until its file was handed to the download.
export async function savedEncounterPdfs(d, { noteBytes = 0, rounds = 1, idleMs = 0, timeoutMs }, { until, buttonNamed }) {
  const sentence = 'Kollë e thatë prej tri ditësh, pa temperaturë, me dhimbje të fytit gjatë natës; lodhje e lehtë. ';
  const lines = [];
  for (let size = 0; size < noteBytes; size += lines[lines.length - 1].length + 1) lines.push(`${lines.length + 1}. ${sentence.repeat(4)}`);
  const note = noteBytes ? lines.join('\n') : sentence;
  const setValue = (element, value) => {
    const prototype = element instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(prototype, 'value')?.set?.call(element, value);
    element.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const offered = [];
  const linkClick = HTMLAnchorElement.prototype.click;
  HTMLAnchorElement.prototype.click = function () {
    if (this.download) offered.push(performance.now());
    return linkClick.call(this);
  };
  const clicks = [];
  try {
    (await until('the New Visit card', () =>
      [...document.querySelectorAll('.fui-Card')].find((c) => c.textContent.includes('Vizitë e Re')))).click();
    for (let round = 0; round < rounds; round++) {
      setValue(await until('the name field', () => document.querySelector('input[placeholder="Emri i plotë"]')), `Arbër Hoxha ${round}`);
      setValue(await until('the phone field', () => document.querySelector('input[type="tel"]')), '044123456');
      setValue(await until('the complaint field', () =>
        document.querySelector('textarea[placeholder="Ankesa kryesore, historia e sëmundjes aktuale..."]')), note);
      (await until('the save button', () => buttonNamed('Përfundo Vizitën'))).click();
      const download = await until('Download PDF', () => buttonNamed('Shkarko PDF'));
      if (idleMs) {
        await d.invoke('plugin:aptabase|track_event', { name: 'bench_ready', props: {} });
        await new Promise((done) => setTimeout(done, idleMs));
      }
      const count = offered.length;
      const start = performance.now();
      let last = start;
      let gapMs = 0;
      download.click();
      while (offered.length === count) {
        const at = await new Promise((done) => requestAnimationFrame(done));
        gapMs = Math.max(gapMs, at - last);
        last = at;
        if (at - start > timeoutMs) throw new Error(`no download after ${timeoutMs} ms`);
      }
      gapMs = Math.max(gapMs, offered[count] - last);
      clicks.push({ clickedAt: performance.timeOrigin + start, offeredMs: offered[count] - start, gapMs });
      if (rounds > 1) {
        await d.invoke('plugin:aptabase|track_event', { name: 'bench_round', props: { round: String(round) } });
        (await until('New Visit', () => buttonNamed('Vizitë e Re'))).click();
      }
    }
  } finally {
    HTMLAnchorElement.prototype.click = linkClick;
  }
  return { clicks };
}
