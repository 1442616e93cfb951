import { useEffect, useRef, useState } from 'react';
import {
  Accordion,
  Button,
  Card,
  Input,
  Spinner,
  Text,
  makeStyles,
  tokens,
  useRestoreFocusTarget,
  type AccordionToggleData,
} from '@fluentui/react-components';
import { ArrowDownloadRegular, SearchRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { PageHeader } from '../shared/PageHeader';
import { prepareDocuments } from '../documents/documentPdf';
import { useAtIdle } from '../shared/useAtIdle';
import { initDatabase, type EncounterListItem } from '../data';
import { Pager } from '../shared/Pager';
import { CsvExportDialog } from './CsvExportDialog';
import { PastVisitItem } from './PastVisitItem';
import { printPastVisit } from './printPastVisit';
import { PAGE_SIZE, usePastVisitsPage } from './usePastVisitsPage';

const SEARCH_DELAY_MS = 200;

const useStyles = makeStyles({
  screen: {
    display: 'flex',
    flexDirection: 'column',
    gap: tokens.spacingVerticalL,
    height: 'calc(100vh - 48px)',
    boxSizing: 'border-box',
    padding: tokens.spacingHorizontalL,
  },
  toolbar: { display: 'flex', alignItems: 'center', justifyContent: 'space-between', gap: tokens.spacingHorizontalM },
  search: { flexGrow: 1, maxWidth: '400px' },
  tools: { display: 'flex', alignItems: 'center', gap: tokens.spacingHorizontalM },
  muted: { color: tokens.colorNeutralForeground3, flexShrink: 0 },
  body: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalXS, flexGrow: 1, minHeight: 0 },
  empty: {
    display: 'block',
    textAlign: 'center',
    padding: tokens.spacingVerticalXXL,
    color: tokens.colorNeutralForeground3,
  },
  list: { flexGrow: 1, minHeight: 0, overflowY: 'auto', padding: tokens.spacingHorizontalL },
});

export function PastVisitsScreen() {
  const { t } = useTranslation();
  const styles = useStyles();
  const { rows, count, page, loading, searching, load } = usePastVisitsPage();
  useAtIdle(prepareDocuments);
  const [search, setSearch] = useState('');
  const [openItems, setOpenItems] = useState<number[]>([]);
  const [printingId, setPrintingId] = useState<number | null>(null);
  const [exporting, setExporting] = useState(false);
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const pendingSearch = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);
  const pages = Math.max(1, Math.ceil(count / PAGE_SIZE));
  // The dialog hands the focus back to the button when it closes.
  const opensDialog = useRestoreFocusTarget();

  useEffect(() => {
    initDatabase().then(
      () => load(0, '', false),
      (failure: unknown) => console.error('Failed to load encounters:', failure),
    );
    return () => clearTimeout(pendingSearch.current);
  }, [load]);

  // An empty result closes every item, so they do not reopen when a later search lists them again.
  useEffect(() => {
    if (rows.length === 0) setOpenItems([]);
  }, [rows]);

  const changeSearch = (text: string) => {
    setSearch(text);
    clearTimeout(pendingSearch.current);
    pendingSearch.current = setTimeout(() => void load(0, text, true), SEARCH_DELAY_MS);
  };

  const goToPage = (wanted: number) => {
    setOpenItems([]);
    void load(wanted, search, false);
  };

  // One row at a time shows as printing: a print started on another row moves the mark there.
  const print = async (encounter: EncounterListItem) => {
    setPrintingId(encounter.id);
    try {
      await printPastVisit(encounter);
    } catch (failure) {
      console.error('Failed to print encounter:', failure);
    } finally {
      setPrintingId(null);
    }
  };

  const toggle = (_event: unknown, data: AccordionToggleData<number>) => setOpenItems(data.openItems);

  const content = () => {
    if (loading) return <Text>{t('pastVisits.loading')}</Text>;
    if (rows.length === 0)
      return <Text className={styles.empty}>{search ? t('pastVisits.noResults') : t('pastVisits.noEncounters')}</Text>;
    return (
      <Card className={styles.list}>
        <Accordion multiple collapsible openItems={openItems} onToggle={toggle}>
          {rows.map((encounter) => (
            <PastVisitItem
              key={encounter.id}
              encounter={encounter}
              printing={printingId === encounter.id}
              onPrint={(row) => void print(row)}
            />
          ))}
        </Accordion>
      </Card>
    );
  };

  return (
    <div className={styles.screen}>
      <PageHeader title={t('pastVisits.title')} subtitle={t('pastVisits.subtitle')} />
      <div className={styles.toolbar}>
        <Input
          className={styles.search}
          aria-label={t('pastVisits.searchPlaceholder')}
          placeholder={t('pastVisits.searchPlaceholder')}
          value={search}
          onChange={(_event, data) => changeSearch(data.value)}
          contentBefore={searching ? <Spinner size="tiny" /> : <SearchRegular />}
        />
        <div className={styles.tools}>
          <Text size={200} className={styles.muted}>
            {t('pastVisits.total', { count })}
          </Text>
          <Button
            {...opensDialog}
            appearance="outline"
            icon={<ArrowDownloadRegular />}
            disabled={rows.length === 0}
            onClick={() => setExporting(true)}
          >
            Export CSV
          </Button>
        </div>
      </div>
      <div className={styles.body}>
        {content()}
        {count > 0 && <Pager page={page} pages={pages} disabled={loading} onPage={goToPage} />}
      </div>
      {exporting && (
        <CsvExportDialog
          encounters={rows}
          from={from}
          to={to}
          onFromChange={setFrom}
          onToChange={setTo}
          onClose={() => setExporting(false)}
        />
      )}
    </div>
  );
}
