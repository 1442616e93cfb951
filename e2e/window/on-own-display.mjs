// @ts-check
// Runs a command on an X server of its own and answers with its exit code:
//   node e2e/window/on-own-display.mjs <command> [args…]
import { spawn } from 'node:child_process';
import { startXServer } from './xServer.mjs';

const [command, ...args] = process.argv.slice(2);
const server = await startXServer();
const child = spawn(command, args, { stdio: 'inherit', env: { ...process.env, DISPLAY: server.display } });
const code = await new Promise((done) => child.once('exit', (exitCode, signal) => done(exitCode ?? (signal ? 128 : 1))));
await server.stop();
process.exit(code);
