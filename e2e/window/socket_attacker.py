# Run as another account against the shell's command socket:
#   python3 socket_attacker.py <abstract name> <idle connections> <flooding connections> <MiB each>
# Idle connections send nothing; flooding ones announce a frame of 512 MiB - 1 and stream zeros.
# Prints one JSON line once every connection has been made and has ended or waited HOLD seconds,
# then keeps the open ones until its input ends.
import json
import selectors
import socket
import struct
import sys
import time

HOLD = 3.0


def flood(peer, mib):
    chunk = bytes(1024 * 1024)
    written = 0
    try:
        peer.sendall(struct.pack('<I', 512 * 1024 * 1024 - 1))
        for _ in range(mib):
            peer.sendall(chunk)
            written += len(chunk)
    except OSError:
        pass
    return written


def closed_by_peer(peers):
    waiting = selectors.DefaultSelector()
    for peer in peers:
        waiting.register(peer, selectors.EVENT_READ)
    closed = 0
    deadline = time.monotonic() + HOLD
    while waiting.get_map() and time.monotonic() < deadline:
        for key, _ in waiting.select(deadline - time.monotonic()):
            try:
                ended = key.fileobj.recv(4096) == b''
            except OSError:
                ended = True
            if ended:
                closed += 1
                waiting.unregister(key.fileobj)
    return closed


def main():
    name, idle, flooding, mib = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    peers, failed = [], 0
    for _ in range(idle + flooding):
        peer = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            # Blocking: a full backlog makes a connect wait rather than fail.
            peer.connect('\0' + name)
            peer.settimeout(10)
            peers.append(peer)
        except OSError:
            failed += 1
            peer.close()
    streamed = sum(flood(peer, mib) for peer in peers[:flooding])
    report = {'connected': len(peers), 'failed': failed, 'closedByShell': closed_by_peer(peers),
              'streamedBytes': streamed}
    print(json.dumps(report), flush=True)
    sys.stdin.read()


main()
