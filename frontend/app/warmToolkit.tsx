import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import {
  Accordion,
  Badge,
  Button,
  Card,
  CardHeader,
  Divider,
  Dropdown,
  Field,
  FluentProvider,
  Input,
  Link,
  Option,
  Radio,
  RadioGroup,
  Spinner,
  Table,
  TableBody,
  TableHeader,
  TableHeaderCell,
  TableRow,
  Text,
  Textarea,
} from '@fluentui/react-components';
import { AddRegular, ChevronRightRegular, SearchRegular } from '@fluentui/react-icons';
import type { EncounterListItem, PatientRow } from '../data';
import { ENCOUNTER_LIST, encounters, nullForm, nullRow, patients } from '../data/tables';
import { PastVisitItem } from '../past-visits/PastVisitItem';
import { PatientListRow } from '../patients/PatientListRow';
import { PageHeader } from '../shared/PageHeader';
import { Pager } from '../shared/Pager';
import { whenIdle } from '../shared/whenIdle';
import { lightTheme } from './theme';
import { TopBar } from './TopBar';

// A page of each of the two long lists, drawn by their own row components.
const ROWS = Array.from({ length: 20 }, (_, i) => i + 1);

const ENCOUNTER: EncounterListItem = {
  ...nullForm(encounters, ENCOUNTER_LIST),
  id: 0,
  patientName: 'A B',
  phone: '0',
  createdAt: '2024-01-01 08:00:00',
};

const PATIENT: PatientRow = {
  ...nullRow(patients),
  id: 0,
  first_name: 'A',
  last_name: 'B',
  personal_number: 'A0',
  date_of_birth: '1980-01-01',
  gender: 'female',
  phone: '0',
  city: 'A',
};

const ignore = () => undefined;

function Specimen() {
  return (
    <>
      <TopBar onGoHome={ignore} />
      <PageHeader title="A" subtitle="B" />
      <Input contentBefore={<SearchRegular />} />
      <Pager page={0} pages={2} disabled={false} onPage={ignore} />
      <Card>
        <CardHeader header={<Text weight="semibold">A</Text>} />
        <Field label="A" validationMessage="B" required>
          <Input contentBefore={<Spinner size="tiny" />} />
        </Field>
        <Field label="A">
          <Textarea />
        </Field>
        <Dropdown value="A">
          <Option>A</Option>
        </Dropdown>
        <RadioGroup value="a">
          <Radio value="a" label="A" />
        </RadioGroup>
        {(['primary', 'secondary', 'subtle', 'outline'] as const).map((appearance) => (
          <Button key={appearance} appearance={appearance} icon={<AddRegular />}>
            A
          </Button>
        ))}
        <Button size="small" appearance="subtle" icon={<ChevronRightRegular />} aria-label="A" />
        <Link>A</Link>
        <Badge>A</Badge>
        <Divider vertical />
        <Spinner size="large" label="A" />
      </Card>
      <Accordion multiple collapsible openItems={[]}>
        {ROWS.map((id) => (
          <PastVisitItem key={id} encounter={{ ...ENCOUNTER, id }} printing={false} onPrint={ignore} />
        ))}
      </Accordion>
      <Table>
        <TableHeader>
          <TableRow>
            <TableHeaderCell>A</TableHeaderCell>
          </TableRow>
        </TableHeader>
        <TableBody>
          {ROWS.map((id) => (
            <PatientListRow key={id} row={{ ...PATIENT, id }} copiedKey={null} onCopy={ignore} onView={ignore} viewLabel="A" />
          ))}
        </TableBody>
      </Table>
    </>
  );
}

// Draws the toolkit's components, the parts every screen shows, and a page of past visits and of
// patients, once outside the page, so that a screen's first drawing runs their code as a later one
// does and finds their styles in the page.
export async function warmToolkit(): Promise<void> {
  await whenIdle();
  const root = createRoot(document.createElement('div'));
  flushSync(() =>
    root.render(
      <FluentProvider theme={lightTheme}>
        <Specimen />
      </FluentProvider>,
    ),
  );
  await whenIdle();
  root.unmount();
}
