import assert from 'node:assert/strict';
import { test } from 'node:test';
import { importViolations } from './check-imports.mjs';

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

test('the platform layer does not include start-up', () => {
  const found = importViolations({
    shell: {
      'platform/gtk/a.cpp': '#include "platform/window_system.hpp"\n#include <lib/x.h>\n  #include "lib/run.hpp"\n',
      'platform/b.hpp': '#include "bridge/router.hpp"\n',
      'lib/run.cpp': '#include "lib/shell.hpp"\n',
    },
  });
  assert.deepEqual(found, ['shell/src/platform/gtk/a.cpp:3: the platform layer includes lib/run.hpp from start-up']);
});
