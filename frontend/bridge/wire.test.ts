import { expect, it } from 'vitest';
import { makeWire } from './wire';

type Sent = [token: string, command: string, headers: string, body: string | Uint8Array];

function wireOverRecorder() {
  const sent: Sent[] = [];
  // A call's number is its place in the record: push answers the new length.
  const [wire, answer] = makeWire((...call) => sent.push(call));
  return { wire, answer, sent };
}

it('sends each call with its headers as JSON text and settles it from its own answer, in any order', async () => {
  const { wire, answer, sent } = wireOverRecorder();
  const bytes = new Uint8Array([0, 255]);
  const first = wire.call('tok', 'plugin:sql|select', undefined, '{"q":1}');
  const second = wire.call('tok', 'plugin:fs|write_file', { path: '%2Ftmp%2Fa' }, bytes);
  const third = wire.call('tok', 'plugin:process|exit', undefined, '{}');
  expect(sent).toEqual([
    ['tok', 'plugin:sql|select', '', '{"q":1}'],
    ['tok', 'plugin:fs|write_file', '{"path":"%2Ftmp%2Fa"}', bytes],
    ['tok', 'plugin:process|exit', '', '{}'],
  ]);
  answer(3, false, 'Command plugin:process|exit not allowed by ACL');
  answer(2, true, 'null');
  answer(1, true, '[{"q":1}]');
  expect(await first).toBe('[{"q":1}]');
  expect(await second).toBe('null');
  expect(await third.catch((failure: unknown) => failure)).toBe('Command plugin:process|exit not allowed by ACL');
});

it('ignores an answer for a call it does not wait for, and a second answer for one', async () => {
  const { wire, answer } = wireOverRecorder();
  const call = wire.call('tok', 'plugin:app|version', undefined, '{}');
  answer(7, false, 'stray');
  answer(1, true, '"1.8.2"');
  answer(1, false, 'late');
  expect(await call).toBe('"1.8.2"');
});

it('rejects a call that cannot be sent with what the sender threw', async () => {
  const [wire] = makeWire(() => {
    throw new Error('the shell has closed the command connection');
  });
  await expect(wire.call('tok', 'plugin:sql|load', undefined, '{}')).rejects.toThrow(
    'the shell has closed the command connection',
  );
});
