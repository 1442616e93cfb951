export interface CropRect {
  x: number;
  y: number;
  width: number;
  height: number;
}

// The first crop over a picture laid out at `width` × `height`: 90 % of its width at the
// aspect, shrunk to the picture's height when it reaches below it, then centred. In displayed
// pixels. Shrunk, its width (height × aspect) is below 90 % of the width, so it always fits across.
export function initialCrop(width: number, height: number, aspect: number): CropRect {
  let cropWidth = width * 0.9;
  let cropHeight = cropWidth / aspect;
  if (cropHeight > height) {
    cropHeight = height;
    cropWidth = height * aspect;
  }
  return { x: (width - cropWidth) / 2, y: (height - cropHeight) / 2, width: cropWidth, height: cropHeight };
}
