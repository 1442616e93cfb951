import { downloadName } from './downloadName';

// Hands bytes to the web view as a download: a temporary object URL clicked through a link that
// carries the file name, released right after the click. In the window the shell saves it in the
// user's download folder.
export function offerDownload(bytes: Blob, fileName: string): void {
  const url = URL.createObjectURL(bytes);
  const link = document.createElement('a');
  link.href = url;
  link.download = downloadName(fileName);
  link.click();
  URL.revokeObjectURL(url);
}
