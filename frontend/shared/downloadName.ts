// C0 controls, DEL and C1 controls. The web view drops a suggested name holding a line break and
// shows the file in the window instead of saving it, and a NUL cuts the name short.
const controls = /[\u0000-\u001f\u007f-\u009f]+/gu;

// The file name a download is offered under: each run of control characters becomes one space;
// everything else stays as the caller made it.
export function downloadName(fileName: string): string {
  return fileName.replace(controls, ' ');
}
