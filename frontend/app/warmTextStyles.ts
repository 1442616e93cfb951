import { typographyStyles, type Theme } from '@fluentui/react-components';
import { whenIdle } from '../shared/whenIdle';
import { lightTheme } from './theme';

// The text styles the screens draw in: the toolkit's type ramp, and the page titles' bold.
const TEXT_STYLES = [
  ...Object.values(typographyStyles),
  { fontFamily: typographyStyles.body1.fontFamily, fontSize: 'var(--fontSizeHero800)', fontWeight: 'var(--fontWeightBold)' },
];

// A token's value in the theme: tokens are written as var(--name).
const themed = (token: string) => lightTheme[token.slice('var(--'.length, -1) as keyof Theme] ?? token;

// The web view looks up the font of each new size and weight the first time it draws it, which
// costs a screen's first drawing several frames. Laying out a line in each style, one per idle
// period, does the look-ups before any screen needs them.
export async function warmTextStyles(): Promise<void> {
  for (const style of TEXT_STYLES) {
    await whenIdle();
    const line = document.createElement('span');
    line.textContent = 'Ëë Çç 0123';
    line.setAttribute('aria-hidden', 'true');
    Object.assign(line.style, { position: 'fixed', left: '-1000px', top: '0', visibility: 'hidden' });
    line.style.font = `${themed(style.fontWeight)} ${themed(style.fontSize)} ${themed(style.fontFamily)}`;
    document.body.append(line);
    void line.offsetWidth;
    line.remove();
  }
}
