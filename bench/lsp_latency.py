#!/usr/bin/env python3
"""Latency of a language server: from a change of a control file's text to its diagnostics.

Usage: bench/lsp_latency.py [--runs N] [--baseline "COMMAND {folder} {name}"] FILE.vrn... -- SERVER [ARG...]

For each control file the server is started, the file opened, and then, N
times, its text changed (a different trailing comment line each time, so every
text is new) and the time taken until the diagnostics of that change are
published. With --baseline, the command (with {folder} and {name}, the file's
folder and its name without .vrn, filled in; run in the file's folder) is timed
N times too, so that the overhead of the server over a run of the tool on the
same text shows. Prints, per file, its size and the best and median times.
"""
import json
import os
import shlex
import statistics
import subprocess
import sys
import threading
import time
import queue


class Server:
    def __init__(self, command):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.messages = queue.Queue()
        self.next_id = 0
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        out = self.proc.stdout
        while True:
            length = None
            while True:
                line = out.readline()
                if not line:
                    self.messages.put(None)
                    return
                line = line.strip()
                if not line:
                    break
                name, _, value = line.partition(b":")
                if name.strip().lower() == b"content-length":
                    length = int(value)
            self.messages.put(json.loads(out.read(length)))

    def send(self, message):
        body = json.dumps(message).encode("utf-8")
        self.proc.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.proc.stdin.flush()

    def wait(self, predicate, timeout=600):
        deadline = time.monotonic() + timeout
        while True:
            m = self.messages.get(timeout=max(deadline - time.monotonic(), 0.01))
            if m is None:
                raise SystemExit("the server ended")
            if predicate(m):
                return m


def is_diagnostics(uri):
    return lambda m: m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri


def measure(path, server_command, runs):
    uri = "file://" + os.path.abspath(path)
    text = open(path, encoding="utf-8", errors="surrogateescape").read()
    s = Server(server_command)
    s.send({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {},
            "initializationOptions": {"vcost_mx": {"runtime": 10, "agents": 8, "rate": 0.5}}}})
    s.wait(lambda m: m.get("id") == 1)
    s.send({"jsonrpc": "2.0", "method": "initialized", "params": {}})
    s.send({"jsonrpc": "2.0", "method": "textDocument/didOpen",
            "params": {"textDocument": {"uri": uri, "languageId": "vorn", "version": 1, "text": text}}})
    s.wait(is_diagnostics(uri))
    times = []
    version = 1
    for i in range(runs):
        version += 1
        changed = text + "# change %d\n" % i
        start = time.perf_counter()
        s.send({"jsonrpc": "2.0", "method": "textDocument/didChange",
                "params": {"textDocument": {"uri": uri, "version": version}, "contentChanges": [{"text": changed}]}})
        s.wait(is_diagnostics(uri))
        times.append(time.perf_counter() - start)
    s.send({"jsonrpc": "2.0", "id": 2, "method": "shutdown", "params": None})
    s.wait(lambda m: m.get("id") == 2)
    s.send({"jsonrpc": "2.0", "method": "exit", "params": None})
    s.proc.wait(timeout=60)
    return times


def baseline(path, template, runs):
    folder = os.path.dirname(os.path.abspath(path))
    name = os.path.basename(path)[:-4]
    command = [a.replace("{folder}", folder).replace("{name}", name) for a in shlex.split(template)]
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, cwd=folder, stdout=subprocess.DEVNULL, check=False)
        times.append(time.perf_counter() - start)
    return times


def main(argv):
    args = argv[1:]
    runs = 10
    template = None
    while args and args[0].startswith("--") and args[0] != "--":
        if args[0] == "--runs":
            runs = int(args[1])
        elif args[0] == "--baseline":
            template = args[1]
        else:
            print(__doc__, file=sys.stderr)
            return 2
        args = args[2:]
    if "--" not in args:
        print(__doc__, file=sys.stderr)
        return 2
    files = args[:args.index("--")]
    server = args[args.index("--") + 1:]
    print("%-40s %10s %12s %12s %12s %12s" % ("file", "MB", "best ms", "median ms", "tool best", "tool median"))
    for f in files:
        t = measure(f, server, runs)
        b = baseline(f, template, runs) if template else None
        print("%-40s %10.2f %12.1f %12.1f %12s %12s" % (
            os.path.basename(f), os.path.getsize(f) / 1e6, min(t) * 1e3, statistics.median(t) * 1e3,
            "%.1f" % (min(b) * 1e3) if b else "-", "%.1f" % (statistics.median(b) * 1e3) if b else "-"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
