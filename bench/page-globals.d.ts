// What the test-mode front end and the web process's link put on the page for the bench's scripts.
interface Window {
  __dorvel: any;
  __dorvelIpc: { token: string };
  __dorvelWire?: any;
}
