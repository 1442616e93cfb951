import { Button, Text, makeStyles, tokens } from '@fluentui/react-components';
import { ChevronLeftRegular, ChevronRightRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';

const useStyles = makeStyles({
  pager: { display: 'flex', alignItems: 'center', justifyContent: 'space-between' },
  text: { color: tokens.colorNeutralForeground3 },
});

export interface PagerProps {
  page: number; // from 0
  pages: number;
  disabled: boolean;
  onPage: (page: number) => void;
}

export function Pager({ page, pages, disabled, onPage }: PagerProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  const pageText = (shown: number) => t('patientList.page', { page: shown, total: pages });
  return (
    <div className={styles.pager}>
      <Button
        appearance="subtle"
        icon={<ChevronLeftRegular />}
        aria-label={t('patientList.previousPage')}
        disabled={page === 0 || disabled}
        onClick={() => onPage(page - 1)}
      />
      <Text size={200} className={styles.text}>
        {pageText(page + 1)}
      </Text>
      <Button
        appearance="subtle"
        icon={<ChevronRightRegular />}
        aria-label={t('patientList.nextPage')}
        disabled={page >= pages - 1 || disabled}
        onClick={() => onPage(page + 1)}
      />
    </div>
  );
}
