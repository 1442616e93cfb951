export declare function invoke<T>(
  command: string,
  args?: object | Uint8Array,
  headers?: Record<string, string>,
): Promise<T>;
