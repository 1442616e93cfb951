import { useEffect, useRef, useState } from 'react';
import {
  Button,
  Dialog,
  DialogActions,
  DialogBody,
  DialogContent,
  DialogSurface,
  DialogTitle,
  Spinner,
  Text,
  makeStyles,
  tokens,
} from '@fluentui/react-components';
import { useTranslation } from 'react-i18next';
import { downloadPercentage } from './downloadPercentage';
import { installUpdate } from './installUpdate';
import { isMajorUpdate } from './isMajorUpdate';
import { trackEvent } from '../shared/trackEvent';
import type { UpdateOffer, UpdateProgress } from './updateOffer';

type DialogState = 'confirm' | 'downloading' | 'error';

const useStyles = makeStyles({
  surface: { maxWidth: '420px' },
  offer: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalS },
  mandatoryNote: {
    fontSize: tokens.fontSizeBase200,
    lineHeight: tokens.lineHeightBase200,
    color: tokens.colorNeutralForeground3,
  },
  downloading: {
    display: 'flex',
    flexDirection: 'column',
    alignItems: 'center',
    gap: tokens.spacingVerticalL,
    paddingTop: tokens.spacingVerticalL,
    paddingBottom: tokens.spacingVerticalL,
  },
  failed: { color: tokens.colorStatusDangerForeground1 },
});

export interface UpdateDialogProps {
  update: UpdateOffer;
  onDismiss: () => void;
}

export function UpdateDialog({ update, onDismiss }: UpdateDialogProps) {
  const { t } = useTranslation();
  const styles = useStyles();
  const [major] = useState(() => isMajorUpdate(update.currentVersion, update.version));
  const [state, setState] = useState<DialogState>('confirm');
  const [progress, setProgress] = useState<UpdateProgress | null>(null);
  const surface = useRef<HTMLDivElement>(null);
  const primary = useRef<HTMLButtonElement>(null);
  // A major update may only be put off once installing has failed, so a broken install never locks the practice out.
  const dismissable = state !== 'downloading' && (!major || state === 'error');

  const start = () => {
    setState('downloading');
    void trackEvent('update_started', { version: update.version, major: major ? 1 : 0 });
    installUpdate(update, setProgress).then(
      () => void trackEvent('update_completed', { version: update.version }),
      (failure: unknown) => {
        console.error('[updater] install failed:', failure);
        void trackEvent('update_failed', { version: update.version });
        setState('error');
      },
    );
  };

  // Each state draws other buttons, so the focus would fall out of the dialog, where its keys no
  // longer reach it: the download's state has none and holds it on the dialog itself, a failure
  // hands it to the retry.
  useEffect(() => {
    if (state === 'downloading') surface.current?.focus();
    if (state === 'error') primary.current?.focus();
  }, [state]);

  const pct = downloadPercentage(progress);

  return (
    <Dialog
      open
      modalType={major && !dismissable ? 'alert' : 'modal'}
      onOpenChange={(_event, data) => {
        if (!data.open && dismissable) onDismiss();
      }}
    >
      <DialogSurface ref={surface} className={styles.surface}>
        <DialogBody>
          <DialogTitle>{t('update.title')}</DialogTitle>
          <DialogContent>
            {state === 'confirm' && (
              <div className={styles.offer}>
                <Text>{t('update.body', { version: update.version })}</Text>
                {major && <Text className={styles.mandatoryNote}>{t('update.mandatoryNote')}</Text>}
              </div>
            )}
            {state === 'downloading' && (
              <div className={styles.downloading}>
                <Spinner size="large" />
                <Text>{pct === null ? t('update.downloading') : t('update.downloadingPct', { pct })}</Text>
              </div>
            )}
            {state === 'error' && <Text className={styles.failed}>{t('update.failed')}</Text>}
          </DialogContent>
          {state !== 'downloading' && (
            <DialogActions fluid>
              {dismissable && (
                <Button appearance="secondary" onClick={onDismiss}>
                  {t('update.later')}
                </Button>
              )}
              <Button ref={primary} appearance="primary" onClick={start}>
                {state === 'error' ? t('update.retry') : t('update.updateNow')}
              </Button>
            </DialogActions>
          )}
        </DialogBody>
      </DialogSurface>
    </Dialog>
  );
}
