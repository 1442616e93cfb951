// Signature only: the bridge branch brings the channel.
export class Channel<T> {
  onmessage: (message: T) => void;

  constructor(onmessage: (message: T) => void) {
    this.onmessage = onmessage;
  }
}
