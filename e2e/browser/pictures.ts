// Pictures drawn in the page for the image fields, and the pixels of a stored image read back.
import type { Page } from 'playwright-core';

// A filled rectangle of `fill`, or a cleared (transparent) one when `fill` is absent.
export interface Patch {
  x: number;
  y: number;
  width: number;
  height: number;
  fill?: string;
}

// A PNG of `width` × `height` with `patches` drawn in order.
export async function drawnPicture(page: Page, width: number, height: number, patches: Patch[]): Promise<Buffer> {
  const base64 = await page.evaluate(
    ({ width, height, patches }) => {
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const g = canvas.getContext('2d')!;
      for (const patch of patches) {
        if (patch.fill === undefined) g.clearRect(patch.x, patch.y, patch.width, patch.height);
        else {
          g.fillStyle = patch.fill;
          g.fillRect(patch.x, patch.y, patch.width, patch.height);
        }
      }
      return canvas.toDataURL('image/png').split(',')[1];
    },
    { width, height, patches },
  );
  return Buffer.from(base64, 'base64');
}

// A picture whose halves along its longer side are red and blue.
export function halvesPicture(page: Page, width: number, height: number): Promise<Buffer> {
  const blue = height > width ? { x: 0, y: height / 2, width, height: height / 2 } : { x: width / 2, y: 0, width: width / 2, height };
  return drawnPicture(page, width, height, [{ x: 0, y: 0, width, height, fill: '#f00' }, { ...blue, fill: '#00f' }]);
}

// The stored image's size and the RGBA colours of a few of its pixels.
export function pixelsOf(page: Page, dataUrl: string, points: [number, number][]) {
  return page.evaluate(
    async ({ url, points }) => {
      const image = new Image();
      image.src = url;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      const g = canvas.getContext('2d')!;
      g.drawImage(image, 0, 0);
      const colours = points.map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data));
      return { width: image.naturalWidth, height: image.naturalHeight, colours };
    },
    { url: dataUrl, points },
  );
}
