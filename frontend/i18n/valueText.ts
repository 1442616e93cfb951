type Translate = (key: string) => string;

// The text of a stored value that has a key of its own, such as a visit's status. The keys are
// written out whole, one per known value; a value outside them (from a backup of another version)
// shows as the key it would have, the keys' common start followed by the value, as a key missing
// from both tables shows.
export function valueText<V extends string>(t: Translate, keys: Record<V, string>, value: string): string {
  if (Object.hasOwn(keys, value)) return t(keys[value as V]);
  const [known, key] = Object.entries<string>(keys)[0];
  return `${key.slice(0, key.length - known.length)}${value}`;
}
