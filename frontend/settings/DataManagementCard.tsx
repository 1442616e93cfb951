import { memo, useRef, type ReactElement } from 'react';
import {
  Button,
  Text,
  makeStyles,
  mergeClasses,
  shorthands,
  tokens,
  useRestoreFocusTarget,
} from '@fluentui/react-components';
import { ArrowDownloadRegular, ArrowUploadRegular, WarningRegular } from '@fluentui/react-icons';
import { useTranslation } from 'react-i18next';
import { ClearDataDialog } from './ClearDataDialog';
import { ImportConfirmDialog } from './ImportConfirmDialog';
import { ImportProgressDialog } from './ImportProgressDialog';
import { SettingsCard } from './SettingsCard';
import { useDataManagement } from './useDataManagement';

const useStyles = makeStyles({
  sections: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalM },
  section: { display: 'flex', flexDirection: 'column', alignItems: 'flex-start' },
  ruled: { borderTop: `1px solid ${tokens.colorNeutralStroke2}`, paddingTop: tokens.spacingVerticalM },
  title: { marginBottom: tokens.spacingVerticalXS },
  hint: { color: tokens.colorNeutralForeground3, marginBottom: tokens.spacingVerticalS },
  danger: { color: tokens.colorStatusDangerForeground1, ...shorthands.borderColor(tokens.colorStatusDangerBorder2) },
});

interface SectionProps {
  title: string;
  hint: string;
  caption: string;
  icon: ReactElement;
  running: boolean;
  onClick: () => void;
  ruled?: boolean;
  danger?: boolean;
}

function Section({ title, hint, caption, icon, running, onClick, ruled, danger }: SectionProps) {
  const styles = useStyles();
  // A dialog it opens hands the focus back to it when it closes.
  const opensDialog = useRestoreFocusTarget();
  return (
    <div className={mergeClasses(styles.section, ruled && styles.ruled)}>
      <Text size={300} weight="semibold" className={styles.title}>
        {title}
      </Text>
      <Text size={200} className={styles.hint}>
        {hint}
      </Text>
      <Button
        {...opensDialog}
        appearance="outline"
        icon={icon}
        disabled={running}
        onClick={onClick}
        className={mergeClasses(danger && styles.danger)}
      >
        {caption}
      </Button>
    </div>
  );
}

// Drawn again only when its own props change, not on every key of the clinic details.
export const DataManagementCard = memo(function DataManagementCard({ onImported }: { onImported: (settings: Record<string, string>) => Promise<void> }) {
  const { t } = useTranslation();
  const styles = useStyles();
  const input = useRef<HTMLInputElement>(null);
  const data = useDataManagement(onImported);
  return (
    <SettingsCard title={t('settings.sections.data')}>
      <div className={styles.sections}>
        <Section
          title={t('settings.data.exportLabel')}
          hint={t('settings.data.exportHint')}
          caption={t(data.exporting ? 'settings.data.exporting' : 'settings.data.exportButton')}
          icon={<ArrowDownloadRegular />}
          running={data.exporting}
          onClick={data.exportAll}
        />
        <Section
          ruled
          title={t('settings.data.importLabel')}
          hint={t('settings.data.importHint')}
          caption={t(data.importing ? 'settings.data.importing' : 'settings.data.importButton')}
          icon={<ArrowUploadRegular />}
          running={data.importing}
          onClick={() => input.current?.click()}
        />
        <input
          ref={input}
          type="file"
          accept=".json,application/json"
          hidden
          aria-label={t('settings.data.importButton')}
          onChange={data.chooseFile}
        />
        <Section
          ruled
          danger
          title={t('settings.data.clearLabel')}
          hint={t('settings.data.clearHint')}
          caption={t(data.clearing ? 'settings.data.clearing' : 'settings.data.clearButton')}
          icon={<WarningRegular />}
          running={data.clearing}
          onClick={data.openClearDialog}
        />
      </div>
      <ImportConfirmDialog backup={data.pendingBackup} onCancel={data.forgetBackup} onImport={() => void data.runImport()} />
      <ImportProgressDialog open={data.importing} progress={data.progress} onCancel={data.cancelImport} />
      <ClearDataDialog open={data.clearDialogOpen} onCancel={data.closeClearDialog} onConfirm={() => void data.clearAll()} />
    </SettingsCard>
  );
});
