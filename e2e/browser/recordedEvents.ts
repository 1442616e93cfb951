// The usage events the test host received while standing in for the analytics service.
export interface RecordedEvent {
  name: string;
  props: Record<string, unknown>;
}

export async function recordedEvents(hostUrl: string): Promise<RecordedEvent[]> {
  const response = await fetch(`${hostUrl}/__test/events`);
  const events = (await response.json()) as { eventName: string; props: Record<string, unknown> }[];
  return events.map(({ eventName, props }) => ({ name: eventName, props }));
}

// Host options that send the page's usage events to the host itself, promptly.
export const recordEventsArgs = ['--analytics-host', 'self', '--analytics-interval', '50'];
