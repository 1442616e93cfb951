// Run as another account against the shell's command socket:
//   node socket_attacker.mjs <abstract name> <idle connections> <flooding connections> <MiB each>
// Idle connections send nothing; flooding ones announce a frame of 512 MiB - 1 and stream zeros.
// Prints one JSON line once every connection has been made and has ended or waited `hold` ms,
// then keeps the open ones until its input ends.
import { connect } from 'node:net';

const [name, idleCount, floodCount, floodMiB] = process.argv.slice(2);
const hold = 3000;

function open() {
  return new Promise((done) => {
    const socket = connect({ path: `\0${name}` });
    const closed = new Promise((closedDone) => socket.once('close', () => closedDone(true)));
    socket.on('error', () => undefined);
    socket.once('connect', () => done({ socket, closed }));
    socket.once('error', (failure) => done({ failure: failure.code }));
  });
}

async function flood(socket, mib) {
  const header = Buffer.alloc(4);
  header.writeUInt32LE(512 * 1024 * 1024 - 1);
  const chunk = Buffer.alloc(1024 * 1024);
  let written = 0;
  const write = (bytes) =>
    new Promise((done) => {
      if (socket.destroyed) return done(false);
      socket.write(bytes, (failure) => done(!failure));
    });
  if (!(await write(header))) return written;
  for (let i = 0; i < mib; i++) {
    if (!(await write(chunk))) break;
    written += chunk.length;
  }
  return written;
}

const connections = [];
let failed = 0;
for (let i = 0; i < Number(idleCount) + Number(floodCount); i++) {
  const made = await open();
  if (made.failure) failed++;
  else connections.push(made);
}
const flooding = connections.slice(0, Number(floodCount));
const streamed = await Promise.all(flooding.map(({ socket }) => flood(socket, Number(floodMiB))));
const timeout = new Promise((done) => setTimeout(() => done(false), hold));
const closed = await Promise.all(connections.map(({ closed }) => Promise.race([closed, timeout])));
process.stdout.write(
  JSON.stringify({
    connected: connections.length,
    failed,
    closedByShell: closed.filter(Boolean).length,
    streamedBytes: streamed.reduce((sum, bytes) => sum + bytes, 0),
  }) + '\n',
);
process.stdin.resume();
process.stdin.once('end', () => {
  for (const { socket } of connections) socket.destroy();
  process.exit(0);
});
