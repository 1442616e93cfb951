import { Button, Link, TableCell, TableRow, Tooltip, makeStyles, tokens } from '@fluentui/react-components';
import { ArrowRightRegular } from '@fluentui/react-icons';
import type { PatientRow } from '../data';
import { CopyableCell } from './CopyableCell';
import { genderAbbreviation } from './genderAbbreviation';
import { listDateOfBirth } from './patientListCells';

const useStyles = makeStyles({
  name: { fontWeight: tokens.fontWeightSemibold },
});

export interface PatientListRowProps {
  row: PatientRow;
  // The cell that shows the copied mark, as `${row id}-${column}`, on whichever row it is.
  copiedKey: string | null;
  onCopy: (key: string, text: string) => void;
  onView: (patientId: number) => void;
  // The view button's name, from the screen: one text look-up for the page, not one per row.
  viewLabel: string;
}

export function PatientListRow({ row, copiedKey, onCopy, onView, viewLabel }: PatientListRowProps) {
  const styles = useStyles();
  const copyable = (column: string, value: string | null) => {
    const key = `${row.id}-${column}`;
    return <CopyableCell value={value} copied={copiedKey === key} onCopy={(text) => onCopy(key, text)} />;
  };
  return (
    <TableRow>
      <TableCell>
        <Link className={styles.name} onClick={() => onView(row.id)}>
          {`${row.first_name} ${row.last_name}`}
        </Link>
      </TableCell>
      <TableCell>{copyable('pn', row.personal_number)}</TableCell>
      <TableCell>{copyable('dob', listDateOfBirth(row.date_of_birth))}</TableCell>
      <TableCell>{genderAbbreviation(row.gender)}</TableCell>
      <TableCell>{copyable('phone', row.phone)}</TableCell>
      <TableCell>{copyable('city', row.city)}</TableCell>
      <TableCell>
        <Tooltip content={viewLabel} relationship="label">
          <Button size="small" appearance="subtle" icon={<ArrowRightRegular />} onClick={() => onView(row.id)} />
        </Tooltip>
      </TableCell>
    </TableRow>
  );
}
