import i18next from 'i18next';
import { afterEach, describe, expect, it } from 'vitest';
import { i18n, switchLanguage, textOptions } from './setup';

afterEach(async () => {
  await switchLanguage('sq');
});

describe('looking a text up', () => {
  it('starts in Albanian', () => {
    expect(i18n.language).toBe('sq');
    expect(i18n.t('nav.home')).toBe('Ballina');
  });

  it('falls back to English, then to the key itself', async () => {
    const texts = i18next.createInstance();
    await texts.init(
      textOptions({
        sq: { translation: { nav: { home: 'Ballina' } } },
        en: { translation: { nav: { home: 'Home' }, update: { later: 'Later' } } },
      }),
    );
    expect(texts.t('nav.home')).toBe('Ballina');
    expect(texts.t('update.later')).toBe('Later');
    expect(texts.t('update.retry')).toBe('update.retry');
  });

  it.each(['sq', 'en'])('writes numbers in plain digits and has no plural forms (%s)', async (language) => {
    await switchLanguage(language);
    expect(i18n.t('patientList.page', { page: 1234, total: 56789 })).toMatch(/^\D*1234\D*56789$/);
    expect(i18n.t('update.downloadingPct', { pct: 7 })).toMatch(/… 7%$/);
    const one = i18n.t('patientList.totalPatients', { count: 1 });
    const many = i18n.t('patientList.totalPatients', { count: 12000 });
    expect(one.replace('1', 'N')).toBe(many.replace('12000', 'N'));
  });

  it('inserts values exactly as given, markup and template syntax included', async () => {
    await switchLanguage('en');
    const date = '<b>Ana & Berk</b> {{count}} $t(nav.home) &amp;';
    expect(i18n.t('patientDetail.registeredOn', { date })).toBe(`Registered ${date}`);
  });

  it.each(['unknown', '', 'a:b', 'constructor', 'toString', 'scheduled.extra'])(
    'shows a key built from a stored value outside the tables as the key (%j)',
    (status) => {
      expect(i18n.t(`scheduleVisit.status.${status}`)).toBe(`scheduleVisit.status.${status}`);
    },
  );

  it('draws keys built from data from both tables', async () => {
    expect(i18n.t('scheduleVisit.status.cancelled')).toBe('Anuluar');
    await switchLanguage('en');
    expect(i18n.t('patientRegistration.fields.other')).toBe('Other');
    expect(i18n.t('encounter.soap.assessment')).toBe('Assessment');
  });
});
