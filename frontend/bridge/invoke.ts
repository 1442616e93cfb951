// Signature only: the bridge branch brings the client.
export function invoke<T>(
  command: string,
  args?: object | Uint8Array,
  headers?: Record<string, string>,
): Promise<T> {
  void args;
  void headers;
  return Promise.reject(`${command}: bridge client not merged`);
}
