import { Button, Text, makeStyles, mergeClasses, tokens } from '@fluentui/react-components';
import { ChevronLeftRegular, ChevronRightRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { usePendingFocus, type PendingFocus } from './pendingFocus';

const useStyles = makeStyles({
  pager: { display: 'flex', alignItems: 'center', justifyContent: 'space-between' },
  text: { color: tokens.colorNeutralForeground3 },
});

export interface PagerProps {
  page: number; // from 0
  pages: number;
  disabled: boolean;
  onPage: (page: number) => void;
  className?: string;
  // Given by a screen that draws its loading state in the pager's place, so that the wish
  // outlives the pager.
  focus?: PendingFocus<PagerStep>;
}

export type PagerStep = 'previous' | 'next';

// A list's page steps. The step that was pressed keeps the focus once the next page is shown, or
// hands it to the other step at the end of the pages: a page of rows stands before the pager.
export function Pager({ page, pages, disabled, onPage, className, focus: given }: PagerProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  const own = usePendingFocus<PagerStep>();
  const focus = given ?? own;
  const step = (pressed: PagerStep, other: PagerStep, to: number) => {
    focus.focusOnceDrawn(pressed, other);
    onPage(to);
  };
  return (
    <div className={mergeClasses(styles.pager, className)}>
      <Button
        ref={focus.target('previous')}
        appearance="subtle"
        icon={<ChevronLeftRegular />}
        aria-label={t('patientList.previousPage')}
        disabled={page === 0 || disabled}
        onClick={() => step('previous', 'next', page - 1)}
      />
      <Text size={200} className={styles.text}>
        {t('patientList.page', { page: page + 1, total: pages })}
      </Text>
      <Button
        ref={focus.target('next')}
        appearance="subtle"
        icon={<ChevronRightRegular />}
        aria-label={t('patientList.nextPage')}
        disabled={page >= pages - 1 || disabled}
        onClick={() => step('next', 'previous', page + 1)}
      />
    </div>
  );
}
