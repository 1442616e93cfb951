import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import {
  Accordion,
  AccordionHeader,
  AccordionItem,
  AccordionPanel,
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
  TableCell,
  TableHeader,
  TableHeaderCell,
  TableRow,
  Text,
  Textarea,
  Tooltip,
} from '@fluentui/react-components';
import { AddRegular, ChevronRightRegular } from '@fluentui/react-icons';
import { whenIdle } from '../shared/whenIdle';
import { lightTheme } from './theme';

const ROWS = Array.from({ length: 20 }, (_, i) => i);

function Specimen() {
  return (
    <>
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
      <Accordion collapsible>
        {ROWS.map((row) => (
          <AccordionItem key={row} value={row}>
            <AccordionHeader>{row}</AccordionHeader>
            <AccordionPanel>{row}</AccordionPanel>
          </AccordionItem>
        ))}
      </Accordion>
      <Table>
        <TableHeader>
          <TableRow>
            <TableHeaderCell>A</TableHeaderCell>
          </TableRow>
        </TableHeader>
        <TableBody>
          {ROWS.map((row) => (
            <TableRow key={row}>
              <TableCell>
                <Link>{row}</Link>
              </TableCell>
              <TableCell>{row}</TableCell>
              <TableCell>
                <Tooltip content="A" relationship="label">
                  <Button size="small" appearance="subtle" icon={<ChevronRightRegular />} />
                </Tooltip>
              </TableCell>
            </TableRow>
          ))}
        </TableBody>
      </Table>
    </>
  );
}

// Draws the toolkit's components once outside the page, so that a screen's first drawing runs
// their code as a later one does and finds their styles in the page.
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
