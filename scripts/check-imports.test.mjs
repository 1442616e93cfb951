import assert from 'node:assert/strict';
import { test } from 'node:test';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { importViolations, layerTableProblems, readLayerTable, unusedExceptions } from './check-imports.mjs';

const frontendCases = [
  // [what, file, text, expected reasons (empty: admitted)]
  ['a screen taking the frame from app/', 'patients/List.tsx', "import { X } from '../app/TopBar';", ['sits above it']],
  ['a dynamic import from app/', 'schedule/a.ts', "const m = await import('../app/theme');", ['sits above it']],
  ['a mocked module of app/ in a test', 'settings/a.test.ts', "vi.mock('../app/trackEvent', () => ({}));", ['sits above it']],
  ['the shared layer taking from app/', 'shared/a.ts', "import type { T } from '../app/screenId';", ['sits above it']],
  ['app/ within itself', 'app/App.tsx', "import { TopBar } from './TopBar';", []],
  ['the entry taking the app', 'main.tsx', "import { App } from './app/App';", []],
  ['a feature taking a shared piece', 'encounters/A.tsx', "import { PatientForm } from '../patients/PatientForm';", []],
  ['a shared piece named with its extension', 'past-visits/a.ts', "import type { S } from '../encounters/encounterSnapshot.ts';", []],
  ['a feature taking another one\'s private file', 'encounters/A.tsx', "import type { P } from '../schedule/weekGrid';", ['not one of the pieces schedule shares']],
  ['a type-only import across features', 'settings/a.ts', "import type { V } from '../patients/patientFormValues';", ['not one of the pieces patients shares']],
  ['a feature within itself', 'schedule/A.tsx', "import { weekDates } from './calendarTime';", []],
  ['a screen taking the typed SQL calls', 'patients/A.tsx', "import { select } from '../bridge/sql';", ['reaches storage']],
  ['a screen taking the raw statements', 'settings/a.ts', "import { query } from '../data/database';", ['reaches storage']],
  ['a screen calling the SQL plug-in', 'schedule/a.ts', "invoke('plugin:sql|select', {});", ['calls the SQL plug-in']],
  ['a screen through the data service', 'patients/A.tsx', "import { addPatient } from '../data';", []],
  ['the data service on the SQL calls', 'data/database.ts', "import { execute } from '../bridge/sql';\ninvoke('plugin:sql|load');", []],
  ['the test build handing storage over', 'testing/expose.ts', "import * as sql from '../bridge/sql';", []],
  ['a package import', 'patients/A.tsx', "import { Button } from '@fluentui/react-components';", []],
];

test('front-end imports', async (t) => {
  for (const [what, file, text, expected] of frontendCases) {
    await t.test(what, () => {
      const found = importViolations({ frontend: { [file]: text } });
      assert.equal(found.length, expected.length, found.join('\n'));
      expected.forEach((reason, i) => assert.match(found[i], new RegExp(reason.replace(/[|]/g, '\\|'))));
    });
  }
});

test('the reported line is the wrong import\'s own', () => {
  const text = "import { a } from '../data';\n\nimport { b } from '../app/App';\n";
  assert.deepEqual(importViolations({ frontend: { 'schedule/A.tsx': text } }), [
    'frontend/schedule/A.tsx:3: imports app/App from frontend/app/, which sits above it',
  ]);
});

const repo = join(dirname(fileURLToPath(import.meta.url)), '..');
const layers = readLayerTable(repo);

const shellCases = [
  // [what, file under shell/src/, text, expected reasons (empty: admitted)]
  ['a plug-in taking start-up', 'plugins/sql/a.cpp', '#include "lib/shell.hpp"\n', ['plugins includes lib/shell.hpp of lib']],
  ['the bridge taking a platform interface', 'bridge/router.hpp', '#include "platform/main_thread.hpp"\n', ['bridge includes platform/main_thread.hpp of platform']],
  ['the bridge taking a plug-in', 'bridge/router.hpp', '#include "plugins/plugin.hpp"\n', ['bridge includes plugins/plugin.hpp']],
  ['a platform interface taking the bridge', 'platform/b.hpp', '#include "bridge/router.hpp"\n', ['platform includes bridge/router.hpp']],
  [
    'the GTK layer taking start-up, a system header aside',
    'platform/gtk/a.cpp',
    '#include "windowing/window_system.hpp"\n#include <lib/x.h>\n  #include "lib/run.hpp"\n',
    ['platform/gtk includes lib/run.hpp of lib'],
  ],
  ['the GTK layer taking a plug-in', 'platform/gtk/a.cpp', '#include "plugins/registry.hpp"\n', ['platform/gtk includes plugins/registry.hpp']],
  ['the GTK layer on what it implements', 'platform/gtk/a.hpp', '#include "windowing/window_system.hpp"\n#include "platform/launcher.hpp"\n', []],
  ['the GTK layer on the shell\'s texts', 'platform/gtk/download_notice.cpp', '#include "platform/shell_texts.hpp"\n', []],
  ['the GTK layer taking a core group', 'platform/gtk/downloads.cpp', '#include "core/core_groups.hpp"\n', ['platform/gtk includes core/core_groups.hpp']],
  ['the web-process link on the frames', 'platform/gtk/web_process/link.cpp', '#include "bridge/socket_frames.hpp"\n#include "platform/gtk/abstract_socket.hpp"\n', []],
  ['the web-process link on the context', 'platform/gtk/web_process/link.cpp', '#include "context/config.hpp"\n', ['platform/gtk/web_process includes context/config.hpp']],
  ['start-up within itself and below', 'lib/run.cpp', '#include "lib/shell.hpp"\n#include "core/core_groups.hpp"\n', []],
  ['the context on its generated settings', 'context/config.cpp', '#include "context/build_settings.hpp"\n', []],
  ['the process entry on start-up', 'main.cpp', '#include "lib/run.hpp"\n', []],
  ['a folder that no layer holds', 'extra/a.cpp', '#include "text/utf8.hpp"\n', ['lies in no layer']],
  ['a header that no layer holds', 'text/a.cpp', '#include "support/x.hpp"\n', ['support/x.hpp, which lies in no layer']],
];

test('native includes follow the layer table', async (t) => {
  for (const [what, file, text, expected] of shellCases) {
    await t.test(what, () => {
      const found = importViolations({ shell: { [file]: text }, layers });
      assert.equal(found.length, expected.length, found.join('\n'));
      expected.forEach((reason, i) => assert.ok(found[i].includes(reason), found[i]));
    });
  }
});

test('a wrong native include is reported at its line, with what the layer may use', () => {
  const found = importViolations({ shell: { 'plugins/fs/a.cpp': '#include "plugins/plugin.hpp"\n\n#include "lib/run.hpp"\n' }, layers });
  assert.deepEqual(found, [
    'shell/src/plugins/fs/a.cpp:3: plugins includes lib/run.hpp of lib; plugins may use context, bridge, platform, net, text',
  ]);
});

test('the layer table itself: no unknown layer, no cycle, no exception left over', () => {
  assert.deepEqual(layerTableProblems(layers), []);
  const table = {
    layers: [
      { path: 'a', uses: ['b'] },
      { path: 'b', uses: ['c', 'gone'] },
      { path: 'c', uses: ['a'] },
    ],
    exceptions: [{ file: 'a/x.cpp', includes: 'c/y.hpp' }],
  };
  assert.deepEqual(layerTableProblems(table), [
    'shell/layers.json: b uses gone, which is no layer',
    'shell/layers.json: the layers use each other in a cycle: a -> b -> c -> a',
  ]);
  assert.deepEqual(unusedExceptions(table, { 'a/x.cpp': '#include "c/y.hpp"\n' }), []);
  assert.deepEqual(unusedExceptions(table, { 'a/x.cpp': '#include "b/y.hpp"\n' }), [
    'shell/layers.json: the exception for a/x.cpp including c/y.hpp is no longer needed',
  ]);
});
