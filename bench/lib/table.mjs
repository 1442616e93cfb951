// The figures as a table on standard output and as bench/results.json.
import { writeFile } from 'node:fs/promises';

const format = (value, unit) =>
  `${value >= 100 ? Math.round(value).toLocaleString('en') : Number(value.toPrecision(3))} ${unit}`;

// figure: { name, value, unit, reference, referenceValue }; the ratio is value ÷ reference.
export function withRatio(figure) {
  return { ...figure, ratio: figure.value / figure.referenceValue };
}

export function printTable(figures) {
  const rows = figures.map((f) => [f.name, format(f.value, f.unit), `${f.reference}: ${format(f.referenceValue, f.unit)}`,
    f.ratio.toFixed(2)]);
  const head = ['figure', 'value', 'reference', 'ratio'];
  const widths = head.map((h, i) => Math.max(h.length, ...rows.map((r) => r[i].length)));
  const line = (cells) => cells.map((c, i) => (i === 1 || i === 3 ? c.padStart(widths[i]) : c.padEnd(widths[i]))).join('  ');
  console.log(line(head));
  console.log(widths.map((w) => '-'.repeat(w)).join('  '));
  for (const r of rows) console.log(line(r));
}

export async function writeResults(path, run) {
  await writeFile(path, JSON.stringify(run, null, 2) + '\n');
}
