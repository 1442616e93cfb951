import type { UpdateProgress } from './updateOffer';

// Whole percent, halves up, never above 100; null while no size is known.
export function downloadPercentage(progress: UpdateProgress | null): number | null {
  if (progress === null || progress.total === null || !(progress.total > 0)) return null;
  // Multiplying first keeps an exact half exact, so it rounds up.
  return Math.min(100, Math.round((progress.downloaded * 100) / progress.total));
}
