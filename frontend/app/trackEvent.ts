// Signature only: the i18n branch brings the usage events.
import type { ScreenId } from './screenId';

export type EventProps = Record<string, string | number>;

export function trackEvent(name: string, props?: EventProps): Promise<void> {
  void name;
  void props;
  return Promise.resolve();
}

export function trackScreenView(screenId: ScreenId): Promise<void> {
  return trackEvent('screen_view', { name: screenId });
}
