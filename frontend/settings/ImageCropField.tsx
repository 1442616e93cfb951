import { useRef, useState, type ChangeEvent, type SyntheticEvent } from 'react';
import {
  Button,
  Dialog,
  DialogActions,
  DialogBody,
  DialogContent,
  DialogSurface,
  DialogTitle,
  Text,
  makeStyles,
  tokens,
  useRestoreFocusTarget,
} from '@fluentui/react-components';
import { ArrowUploadRegular, DeleteRegular, ImageRegular } from '@fluentui/react-icons';
import ReactCrop, { type PercentCrop } from 'react-image-crop';
import 'react-image-crop/dist/ReactCrop.css';
import { cropToDataUrl } from './cropToDataUrl';
import { initialCrop } from './initialCrop';

const useStyles = makeStyles({
  field: { display: 'flex', flexDirection: 'column', gap: tokens.spacingVerticalS, alignItems: 'flex-start' },
  hint: { color: tokens.colorNeutralForeground3 },
  preview: {
    width: '160px',
    height: '160px',
    boxSizing: 'border-box',
    border: `1px solid ${tokens.colorNeutralStroke1}`,
    borderRadius: tokens.borderRadiusMedium,
    backgroundColor: tokens.colorNeutralBackground3,
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
    overflow: 'hidden',
  },
  previewImage: { maxWidth: '100%', maxHeight: '100%', objectFit: 'contain' },
  placeholder: { fontSize: '32px', color: tokens.colorNeutralForeground4 },
  buttons: { display: 'flex', gap: tokens.spacingHorizontalS },
  surface: { maxWidth: 'min(680px, 90vw)' },
  explanation: { display: 'block', color: tokens.colorNeutralForeground3, marginBottom: tokens.spacingVerticalS },
  cropArea: { maxHeight: '60vh', overflowY: 'auto', display: 'flex', justifyContent: 'center' },
  // The tool's own style sheet has the picture inherit its height limit from the tool. The tool's
  // dark mask is an SVG mask in per cent of the picture, which WebKit does not lay out again when the
  // picture settles to its size after loading: drawn for the first size, its hole fell short of the
  // dashed square. The picture's own box carries the shade instead.
  cropTool: {
    maxHeight: '55vh',
    '& .ReactCrop__crop-mask': { display: 'none' },
    '& .ReactCrop__child-wrapper': { position: 'relative' },
  },
  // All of the picture but the rectangle, as dark as the tool's own mask.
  shade: { position: 'absolute', pointerEvents: 'none', boxShadow: '0 0 0 100000px rgba(0, 0, 0, 0.5)' },
});

export interface ImageCropFieldProps {
  value: string | null;
  onChange: (value: string | null) => void;
  targetWidth: number;
  targetHeight: number;
  label: string;
  hint?: string;
}

export function ImageCropField({ value, onChange, targetWidth, targetHeight, label, hint }: ImageCropFieldProps) {
  const styles = useStyles();
  const aspect = targetWidth / targetHeight;
  const input = useRef<HTMLInputElement>(null);
  const image = useRef<HTMLImageElement>(null);
  const [open, setOpen] = useState(false);
  const [source, setSource] = useState<string | null>(null);
  const [crop, setCrop] = useState<PercentCrop | undefined>();
  // Held in per cent of the picture, as the tool draws it: the picture may be laid out again after
  // it has loaded (the dialog settling), and the crop must still cut what the rectangle shows.
  const [completedCrop, setCompletedCrop] = useState<PercentCrop | undefined>();

  const pick = (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    // Emptied at once, so that picking the same file again is noticed.
    event.target.value = '';
    if (!file) return;
    const reader = new FileReader();
    reader.onloadend = () => {
      setSource(typeof reader.result === 'string' ? reader.result : null);
      setCrop(undefined);
      setCompletedCrop(undefined);
      setOpen(true);
    };
    reader.readAsDataURL(file);
  };

  const loaded = (event: SyntheticEvent<HTMLImageElement>) => {
    const { width, height } = event.currentTarget;
    const start = initialCrop(width, height, aspect);
    const percent: PercentCrop = {
      unit: '%',
      x: (start.x / width) * 100,
      y: (start.y / height) * 100,
      width: (start.width / width) * 100,
      height: (start.height / height) * 100,
    };
    setCrop(percent);
    setCompletedCrop(percent);
  };

  // The crop dialog hands the focus back to Upload when it closes.
  const opensDialog = useRestoreFocusTarget();

  const close = () => {
    setOpen(false);
    setSource(null);
  };

  const apply = () => {
    const shown = image.current;
    if (!completedCrop || !shown) return;
    onChange(cropToDataUrl(shown, completedCrop, targetWidth, targetHeight));
    close();
  };

  return (
    <div className={styles.field}>
      <Text size={300} weight="semibold">
        {label}
      </Text>
      {hint && (
        <Text size={200} className={styles.hint}>
          {hint}
        </Text>
      )}
      <div className={styles.preview}>
        {value ? (
          <img src={value} alt={label} className={styles.previewImage} />
        ) : (
          <ImageRegular className={styles.placeholder} aria-hidden />
        )}
      </div>
      <div className={styles.buttons}>
        <Button
          {...opensDialog}
          size="small"
          appearance="outline"
          icon={<ArrowUploadRegular />}
          onClick={() => input.current?.click()}
        >
          Upload
        </Button>
        {value && (
          <Button size="small" appearance="subtle" icon={<DeleteRegular />} onClick={() => onChange(null)}>
            Remove
          </Button>
        )}
      </div>
      <input ref={input} type="file" accept="image/*" hidden aria-label={label} onChange={pick} />
      <Dialog open={open} onOpenChange={(_event, data) => !data.open && close()}>
        <DialogSurface className={styles.surface}>
          <DialogBody>
            <DialogTitle>Crop Image</DialogTitle>
            <DialogContent>
              <Text size={200} className={styles.explanation}>
                {`Drag to adjust the crop area. The result will be resized to ${targetWidth}×${targetHeight} px.`}
              </Text>
              {source && (
                <div className={styles.cropArea}>
                  <ReactCrop
                    crop={crop}
                    aspect={aspect}
                    minWidth={40}
                    className={styles.cropTool}
                    onChange={(_pixels, percent) => setCrop(percent)}
                    onComplete={(_pixels, percent) => setCompletedCrop(percent)}
                  >
                    <img ref={image} src={source} alt="crop source" onLoad={loaded} />
                    {crop && (
                      <div
                        className={styles.shade}
                        style={{ left: `${crop.x}%`, top: `${crop.y}%`, width: `${crop.width}%`, height: `${crop.height}%` }}
                      />
                    )}
                  </ReactCrop>
                </div>
              )}
            </DialogContent>
            <DialogActions>
              <Button appearance="secondary" onClick={close}>
                Cancel
              </Button>
              <Button appearance="primary" disabled={!completedCrop || completedCrop.width <= 0} onClick={apply}>
                Apply
              </Button>
            </DialogActions>
          </DialogBody>
        </DialogSurface>
      </Dialog>
    </div>
  );
}
