import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { FluentProvider } from '@fluentui/react-components';
import { App } from './app/App';
import { markStart } from './app/startMarks';
import { lightTheme } from './app/theme';
import { applyStoredLanguage } from './i18n/applyStoredLanguage';
import { sendMissingFocusin } from './shared/focusinForDateFields';
import { wordFormChecksInInterfaceLanguage } from './i18n/validationMessages';
import './i18n/setup';
import { exposeForTests } from 'virtual:test-hooks';
import './global.css';

markStart('entryEvaluated');
exposeForTests();
sendMissingFocusin();

// Runs beside the first drawing, which starts in Albanian and switches when the stored language arrives.
applyStoredLanguage();
wordFormChecksInInterfaceLanguage();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <FluentProvider theme={lightTheme}>
      <App />
    </FluentProvider>
  </StrictMode>,
);
