import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { exposeForTests } from './testing/expose';

if (__DORVEL_TEST_BUILD__) exposeForTests();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <main>Dorvel</main>
  </StrictMode>,
);
