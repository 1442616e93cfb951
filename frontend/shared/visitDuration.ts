// A visit booked without a length takes this long.
export const DEFAULT_DURATION_MINUTES = 15;
