import type { CropRect } from './initialCrop';

export interface ImageSizes {
  naturalWidth: number;
  naturalHeight: number;
  displayedWidth: number;
  displayedHeight: number;
}

// The region of the picture's own pixels that a crop in displayed pixels covers.
export function naturalRegion(crop: CropRect, image: ImageSizes): CropRect {
  const scaleX = image.naturalWidth / image.displayedWidth;
  const scaleY = image.naturalHeight / image.displayedHeight;
  return { x: crop.x * scaleX, y: crop.y * scaleY, width: crop.width * scaleX, height: crop.height * scaleY };
}

// The crop stretched onto a canvas of exactly the target size, as PNG (transparency kept).
export function cropToDataUrl(image: HTMLImageElement, crop: CropRect, targetWidth: number, targetHeight: number): string {
  const region = naturalRegion(crop, {
    naturalWidth: image.naturalWidth,
    naturalHeight: image.naturalHeight,
    displayedWidth: image.width,
    displayedHeight: image.height,
  });
  const canvas = document.createElement('canvas');
  canvas.width = targetWidth;
  canvas.height = targetHeight;
  const context = canvas.getContext('2d');
  if (!context) throw new Error('no 2d drawing context');
  context.drawImage(image, region.x, region.y, region.width, region.height, 0, 0, targetWidth, targetHeight);
  return canvas.toDataURL('image/png');
}
