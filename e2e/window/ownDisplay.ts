// Each file of the window suite runs on an X server of its own (set up before its tests).
import { afterAll } from 'vitest';
import { startXServer } from './xServer.mjs';

const server = await startXServer();
process.env.DISPLAY = server.display;
afterAll(() => server.stop());
