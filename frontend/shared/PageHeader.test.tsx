// @vitest-environment jsdom
import '@testing-library/jest-dom/vitest';
import { cleanup, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { PageHeader } from './PageHeader';

afterEach(cleanup);

describe('PageHeader', () => {
  it.each([
    ['no subtitle', undefined, false],
    ['an empty subtitle', '', false],
    ['a subtitle', 'Monday', true],
  ])('with %s', (_case, subtitle, divided) => {
    render(<PageHeader title="Patients" subtitle={subtitle} />);
    expect(screen.getByText('Patients')).toBeInTheDocument();
    expect(screen.queryByRole('separator') !== null).toBe(divided);
    if (subtitle) expect(screen.getByText(subtitle)).toBeInTheDocument();
  });

  it('puts the actions at the end and takes the extra style', () => {
    const { container } = render(
      <PageHeader title="Schedule" actions={<button>Add</button>} style={{ marginBottom: '16px' }} />,
    );
    expect(container.firstElementChild).toHaveStyle({ marginBottom: '16px' });
    expect(container.firstElementChild!.lastElementChild).toContainElement(screen.getByRole('button', { name: 'Add' }));
  });
});
