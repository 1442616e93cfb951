import { createLightTheme, type BrandVariants } from '@fluentui/react-components';

// The web brand ramp; it has no steps 10, 20 and 90, and the light theme reads none of them.
const brandRamp: Omit<BrandVariants, 10 | 20 | 90> = {
  30: '#0a2e4a',
  40: '#0c3b5e',
  50: '#0e4775',
  60: '#0f548c',
  70: '#115ea3',
  80: '#0f6cbd',
  100: '#479ef5',
  110: '#62abf5',
  120: '#77b7f7',
  130: '#96c6fa',
  140: '#b4d6fa',
  150: '#cfe4fa',
  160: '#ebf3fc',
};

export const lightTheme = createLightTheme(brandRamp as BrandVariants);
