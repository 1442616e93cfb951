import type { CropRect } from './initialCrop';

// The region of the picture's own pixels under a crop held in per cent of the shown picture.
// Taken of the natural size, it is the area the box showed however the picture was laid out.
export function naturalRegion(percent: CropRect, natural: { width: number; height: number }): CropRect {
  return {
    x: (percent.x / 100) * natural.width,
    y: (percent.y / 100) * natural.height,
    width: (percent.width / 100) * natural.width,
    height: (percent.height / 100) * natural.height,
  };
}

// The crop stretched onto a canvas of exactly the target size, as PNG (transparency kept).
export function cropToDataUrl(image: HTMLImageElement, percent: CropRect, targetWidth: number, targetHeight: number): string {
  const region = naturalRegion(percent, { width: image.naturalWidth, height: image.naturalHeight });
  const canvas = document.createElement('canvas');
  canvas.width = targetWidth;
  canvas.height = targetHeight;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('no 2d drawing context');
  context.drawImage(image, region.x, region.y, region.width, region.height, 0, 0, targetWidth, targetHeight);
  return canvas.toDataURL('image/png');
}
