import { useEffect, useRef, useState } from 'react';
import {
  Button,
  Card,
  Input,
  Spinner,
  Table,
  TableBody,
  TableHeader,
  TableHeaderCell,
  TableRow,
  Text,
  makeStyles,
  tokens,
} from '@fluentui/react-components';
import { AddRegular, SearchRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '../shared/PageHeader';
import { getPatientsCount, getPatientsPage, type PatientRow } from '../data';
import { Pager, type PagerStep } from '../shared/Pager';
import { usePendingFocus } from '../shared/pendingFocus';
import { useSearchedPages } from '../shared/searchedPages';
import { PatientListRow } from './PatientListRow';
import { PATIENT_PAGE_SIZE, totalPages } from './patientListCells';
import { showAlert } from '../shared/showAlert';

const SEARCH_PAUSE_MS = 200;
const COPIED_MARK_MS = 1500;

const headerKeys = [
  'patientList.table.name',
  'patientList.table.personalNumber',
  'patientList.table.dateOfBirth',
  'patientList.table.gender',
  'patientList.table.phone',
  'patientList.table.city',
  'patientList.table.actions',
] as const;

const useStyles = makeStyles({
  loading: { display: 'flex', justifyContent: 'center', padding: tokens.spacingHorizontalXXL },
  page: {
    boxSizing: 'border-box',
    height: 'calc(100vh - 48px)',
    padding: `${tokens.spacingVerticalL} ${tokens.spacingHorizontalXL}`,
    display: 'flex',
    flexDirection: 'column',
    gap: tokens.spacingVerticalS,
  },
  searchRow: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalM },
  search: { flexGrow: 1, maxWidth: '400px' },
  empty: { padding: tokens.spacingHorizontalXXL, textAlign: 'center', alignItems: 'center' },
  emptyButton: { marginTop: tokens.spacingVerticalM },
  tableCard: { flexGrow: 1, minHeight: 0, overflow: 'auto', padding: 0 },
  // Columns keep their content's width and the card scrolls sideways when they do not fit.
  table: { tableLayout: 'auto', '& th, & td': { whiteSpace: 'nowrap' } },
  pager: { marginTop: tokens.spacingVerticalXS },
});

export interface PatientListScreenProps {
  onAddPatient: () => void;
  onViewPatient: (patientId: number) => void;
}

export function PatientListScreen({ onAddPatient, onViewPatient }: PatientListScreenProps) {
  const styles = useStyles();
  const { t } = useTranslation();
  const [search, setSearch] = useState('');
  const [copiedKey, setCopiedKey] = useState<string | null>(null);
  const searchTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const markTimers = useRef(new Set<ReturnType<typeof setTimeout>>());
  // A page step shows the loading state in place of the whole screen, the pager with it.
  const pagerFocus = usePendingFocus<PagerStep>();
  const { rows, count, page, loading, searching, load } = useSearchedPages<PatientRow>(
    (pageIndex, text) =>
      Promise.all([getPatientsCount(text), getPatientsPage(pageIndex, PATIENT_PAGE_SIZE, text)]),
    (failure) => {
      console.error('Failed to load patients:', failure);
      void showAlert(t('patientList.messages.loadError'));
    },
  );

  useEffect(() => {
    void load(0, '', false);
    const timers = markTimers.current;
    return () => {
      clearTimeout(searchTimer.current);
      timers.forEach(clearTimeout);
    };
    // Opening the screen loads its first page once.
  }, []);

  const typed = (text: string) => {
    setSearch(text);
    clearTimeout(searchTimer.current);
    searchTimer.current = setTimeout(() => void load(0, text, true), SEARCH_PAUSE_MS);
  };

  // Each copy removes the mark 1,500 ms later, whichever cell holds it by then.
  const copy = (key: string, text: string) => {
    navigator.clipboard?.writeText(text).catch(() => undefined);
    setCopiedKey(key);
    const timer = setTimeout(() => {
      markTimers.current.delete(timer);
      setCopiedKey(null);
    }, COPIED_MARK_MS);
    markTimers.current.add(timer);
  };

  if (loading) {
    return (
      <div className={styles.loading}>
        <Spinner size="large" label={t('patientList.loading')} />
      </div>
    );
  }

  const pages = totalPages(count);

  return (
    <div className={styles.page}>
      <PageHeader
        title={t('patientList.title')}
        style={{ marginBottom: '16px' }}
        actions={
          <Button appearance="primary" icon={<AddRegular />} onClick={onAddPatient}>
            {t('patientList.addPatient')}
          </Button>
        }
      />
      <div className={styles.searchRow}>
        <Input
          className={styles.search}
          value={search}
          placeholder={t('patientList.searchPlaceholder')}
          aria-label={t('patientList.searchPlaceholder')}
          contentBefore={searching ? <Spinner size="tiny" /> : <SearchRegular />}
          onChange={(_, data) => typed(data.value)}
        />
        <Text size={300}>{t('patientList.totalPatients', { count })}</Text>
      </div>
      {rows.length === 0 ? (
        <Card className={styles.empty}>
          <Text size={500} weight="semibold">
            {t(search ? 'patientList.noResults' : 'patientList.noPatients')}
          </Text>
          {!search && (
            <Button className={styles.emptyButton} appearance="primary" icon={<AddRegular />} onClick={onAddPatient}>
              {t('patientList.addFirstPatient')}
            </Button>
          )}
        </Card>
      ) : (
        <Card className={styles.tableCard}>
          <Table className={styles.table}>
            <TableHeader>
              <TableRow>
                {headerKeys.map((key) => (
                  <TableHeaderCell key={key}>{t(key)}</TableHeaderCell>
                ))}
              </TableRow>
            </TableHeader>
            <TableBody>
              {rows.map((row) => (
                <PatientListRow
                  key={row.id}
                  row={row}
                  copiedKey={copiedKey}
                  onCopy={copy}
                  onView={onViewPatient}
                  viewLabel={t('patientList.view')}
                />
              ))}
            </TableBody>
          </Table>
        </Card>
      )}
      {count > 0 && (
        <Pager
          className={styles.pager}
          page={page}
          pages={pages}
          disabled={loading}
          focus={pagerFocus}
          onPage={(wanted) => void load(wanted, search, false)}
        />
      )}
    </div>
  );
}
