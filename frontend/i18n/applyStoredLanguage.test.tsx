// @vitest-environment jsdom
import { act, cleanup, render, screen } from '@testing-library/react';
import { useTranslation } from 'react-i18next';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getSetting } from '../data';
import { applyStoredLanguage } from './applyStoredLanguage';
import { i18n, switchLanguage } from './setup';

vi.mock('../data', () => ({ getSetting: vi.fn() }));

function HomeButton() {
  const { t } = useTranslation();
  return <button>{t('nav.home')}</button>;
}

function storedLanguageRead() {
  let answer!: (value: string | null) => void;
  let fail!: (error: unknown) => void;
  const read = new Promise<string | null>((resolve, reject) => {
    answer = resolve;
    fail = reject;
  });
  vi.mocked(getSetting).mockReturnValueOnce(read);
  return { read, answer, fail };
}

function startApplication() {
  applyStoredLanguage();
  render(<HomeButton />);
}

beforeEach(async () => {
  await i18n.changeLanguage('sq');
  vi.mocked(getSetting).mockReset();
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe('applyStoredLanguage', () => {
  it('draws Albanian first and switches to the stored language when it arrives', async () => {
    const { answer } = storedLanguageRead();
    startApplication();

    expect(screen.getByRole('button').textContent).toBe('Ballina');
    await vi.waitFor(() => expect(getSetting).toHaveBeenCalledWith('language'));

    act(() => answer('en'));
    expect(await screen.findByText('Home')).toBeTruthy();
    expect(i18n.language).toBe('en');
  });

  it('shows English through the fallback for a stored code other than sq and en', async () => {
    const { answer } = storedLanguageRead();
    startApplication();

    act(() => answer('de'));
    expect(await screen.findByText('Home')).toBeTruthy();
  });

  it('stays in Albanian when nothing is stored', async () => {
    const { read, answer } = storedLanguageRead();
    const changeLanguage = vi.spyOn(i18n, 'changeLanguage');
    startApplication();

    await act(async () => {
      answer(null);
      await read;
    });
    expect(changeLanguage).not.toHaveBeenCalled();
    expect(screen.getByRole('button').textContent).toBe('Ballina');
  });

  it('stays in Albanian when the read fails, telling only the console', async () => {
    const { fail } = storedLanguageRead();
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    startApplication();

    act(() => fail('database is locked'));
    await vi.waitFor(() => expect(warn).toHaveBeenCalledOnce());
    expect(warn.mock.calls[0]).toContain('database is locked');
    expect(i18n.language).toBe('sq');
    expect(screen.getByRole('button').textContent).toBe('Ballina');
  });

  it('keeps a language chosen before the stored one arrives', async () => {
    const { read, answer } = storedLanguageRead();
    startApplication();

    await act(() => switchLanguage('en'));
    await act(async () => {
      answer('sq');
      await read;
    });
    expect(i18n.language).toBe('en');
    expect(screen.getByRole('button').textContent).toBe('Home');
  });
});
