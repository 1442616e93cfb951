// The processes of one window run, found in /proc by the run's own HOME (other runs may share
// the machine), and what the kernel says of them.
import { readdir, readFile, readlink } from 'node:fs/promises';
import { waitFor } from './wait';

async function runsWithHome(pid: string, home: string): Promise<boolean> {
  const environ = await readFile(`/proc/${pid}/environ`, 'latin1').catch(() => '');
  return environ.split('\0').includes(`HOME=${home}`);
}

// Pids of the processes named `command` (as the kernel cuts names, to 15 bytes) of the run.
export async function processesOf(home: string, command: string): Promise<number[]> {
  const found: number[] = [];
  for (const pid of await readdir('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    const name = (await readFile(`/proc/${pid}/comm`, 'utf8').catch(() => '')).trim();
    if (name === command.slice(0, 15) && (await runsWithHome(pid, home))) found.push(Number(pid));
  }
  return found;
}

// A web process of the run other than `besides`, once past its start: the window's link is loaded
// into it.
export async function upWebProcess(home: string, besides: number[]): Promise<number> {
  return waitFor(
    'a new web process, up',
    async () => {
      for (const pid of await processesOf(home, 'WebKitWebProcess')) {
        if (besides.includes(pid)) continue;
        if ((await readFile(`/proc/${pid}/maps`, 'utf8').catch(() => '')).includes('libdorvel-web-process.so')) return pid;
      }
      return undefined;
    },
    30000,
  );
}

export interface ProcessFigures {
  residentKiB: number;
  threads: number;
  openFiles: number;
}

export async function figuresOf(pid: number): Promise<ProcessFigures> {
  const status = await readFile(`/proc/${pid}/status`, 'utf8');
  const field = (name: string) => Number(new RegExp(`^${name}:\\s+(\\d+)`, 'm').exec(status)?.[1]);
  return {
    residentKiB: field('VmRSS'),
    threads: field('Threads'),
    openFiles: (await readdir(`/proc/${pid}/fd`)).length,
  };
}

// The abstract name (without its leading NUL) of the Unix socket `pid` listens on with `prefix`.
export async function listeningSocketName(pid: number, prefix: string): Promise<string | undefined> {
  const inodes = new Set<string>();
  for (const fd of await readdir(`/proc/${pid}/fd`)) {
    const target = await readlink(`/proc/${pid}/fd/${fd}`).catch(() => '');
    const inode = /^socket:\[(\d+)\]$/.exec(target)?.[1];
    if (inode) inodes.add(inode);
  }
  // Num RefCount Protocol Flags Type St Inode Path; flag 0x10000 is a listening socket.
  for (const line of (await readFile('/proc/net/unix', 'utf8')).split('\n').slice(1)) {
    const [, , , flags, , , inode, path] = line.trim().split(/\s+/);
    if (path?.startsWith(`@${prefix}`) && inodes.has(inode) && (parseInt(flags, 16) & 0x10000) !== 0)
      return path.slice(1);
  }
  return undefined;
}
