#!/usr/bin/env python3
"""Latency of vcost_mx's language server: from a change of a control file's text to its diagnostics.

Usage: bench/lsp_latency.py [--runs N] [--burst N] [--target MS] [--baseline "COMMAND {name}"]
                            FILE.vrn... -- SERVER [ARG...]

  e.g. python3 bench/lsp_latency.py --runs 15 examples/*.vrn bench/out/lsp1.vrn \\
           bench/out/lsp20.vrn -- build-bench/vcost_mx --lsp

For each control file the server is started (settings runtime 10, agents 8,
rate 0.5) and the file opened. Then, N times in turn:

  - the tool is run once on the file, as the server reads it: by default
    `SERVER[0] --all-faults {name} 10 8 0.5` in the file's folder (every
    fault listed); --baseline gives another command, {name} being the file's
    name without .vrn and {folder} its folder. Wall time of the process,
    start included, and its CPU time (user + system);
  - one character is typed into the file's text in the server (a change of
    a range, as the server synchronises incrementally: a comment line at the
    end of the text grows by one character each time, so every text is new)
    and the time taken from sending the didChange to receiving the
    publishDiagnostics of that document is measured. The message is encoded
    before the clock starts; sending it (through the pipe), the server's
    decoding of it and applying of the change, its reading and the
    diagnostics' way back are counted.

The two are interleaved so that both see the same load. Then the first
parameter's transformation is made illegal (one change of that line), and a
burst of --burst changes (default 10) is sent twice: back to back, and one
every quarter of the median change time, so that newer texts also arrive
while an older one is being read. Each change inserts a comment line "#"
after the first line, so each text has the fault on a line of its own;
every publishDiagnostics that follows is matched to its text, and the check
passes when each publication is of a newer text than the one before it and
the last is of the last text (then nothing more comes for three times the
slowest change, at least a second). The tool's runs read the file as saved:
the server's texts are that plus one comment line.

Prints, per file, its size, the tool's best and median times, the server's,
the server's median less the tool's median against the target (--target,
default 5 ms), and the burst's result. Exits 1 when a burst check fails.
"""
import os
import shlex
import shutil
import statistics
import subprocess
import sys
import threading
import time
import queue

# The framing is the one the language server tests speak.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from lsp_frames import frame, read_messages  # noqa: E402

SETTINGS = {"runtime": 10, "agents": 8, "rate": 0.5}


class Server:
    def __init__(self, command):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.messages = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for message in read_messages(self.proc.stdout):
            self.messages.put((time.perf_counter(), message))
        self.messages.put(None)

    @staticmethod
    def frame(message):
        return frame(message)

    def write(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def send(self, message):
        self.write(self.frame(message))

    def get(self, timeout):
        """The next message and the time it was read, or None after `timeout` seconds."""
        try:
            item = self.messages.get(timeout=max(timeout, 0.001))
        except queue.Empty:
            return None
        if item is None:
            raise SystemExit("the server ended")
        return item

    def wait(self, predicate, timeout=600):
        deadline = time.monotonic() + timeout
        while True:
            item = self.get(deadline - time.monotonic())
            if item is None:
                raise SystemExit("no answer from the server within %d s" % timeout)
            if predicate(item[1]):
                return item

    def close(self):
        self.send({"jsonrpc": "2.0", "id": 2, "method": "shutdown", "params": None})
        self.wait(lambda m: m.get("id") == 2)
        self.send({"jsonrpc": "2.0", "method": "exit", "params": None})
        self.proc.stdin.close()
        self.proc.wait(timeout=60)


def is_diagnostics(uri):
    return lambda m: m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri


def edit(uri, version, line, character, end_line, end_character, text):
    """A didChange replacing the range (line, character)-(end_line, end_character) by `text`."""
    at = {"start": {"line": line, "character": character}, "end": {"line": end_line, "character": end_character}}
    return {"jsonrpc": "2.0", "method": "textDocument/didChange",
            "params": {"textDocument": {"uri": uri, "version": version},
                       "contentChanges": [{"range": at, "text": text}]}}


def insert(uri, version, line, character, text):
    return edit(uri, version, line, character, line, character, text)


def utf16_units(text):
    return len(text.encode("utf-16-le", errors="surrogatepass")) // 2


def run_tool(command, folder):
    """Wall and CPU (user + system) seconds of one run of the tool."""
    start = time.perf_counter()
    p = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - start
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        raise SystemExit("%s ended with status %d" % (shlex.join(command), p.returncode))
    return wall, usage.ru_utime + usage.ru_stime


def illegal_parameter(text):
    """The line (from 0) of the first parameter, its length in UTF-16 units and
    the line with its transformation made illegal; None when the text has no
    parameter data."""
    lines = text.splitlines()
    header = next((k for k, l in enumerate(lines) if l.strip().lower() == "* parameter data"), None)
    if header is None or header + 1 >= len(lines) or len(lines[header + 1].split()) < 2:
        return None
    fields = lines[header + 1].split()
    fields[1] = "illegal_transformation"
    return header + 1, utf16_units(lines[header + 1]), " ".join(fields)


def measure(path, server_command, tool_command, runs, burst):
    path = os.path.abspath(path)
    folder = os.path.dirname(path)
    uri = "file://" + path
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read()
    s = Server(server_command)
    s.send({"jsonrpc": "2.0", "id": 1, "method": "initialize",
            "params": {"processId": os.getpid(), "rootUri": None, "capabilities": {},
                       "initializationOptions": {"vcost_mx": SETTINGS}}})
    s.wait(lambda m: m.get("id") == 1)
    s.send({"jsonrpc": "2.0", "method": "initialized", "params": {}})
    s.send({"jsonrpc": "2.0", "method": "textDocument/didOpen",
            "params": {"textDocument": {"uri": uri, "languageId": "vorn", "version": 1, "text": text}}})
    _, opened = s.wait(is_diagnostics(uri))
    faults = len(opened["params"]["diagnostics"])

    tool_wall, tool_cpu, server = [], [], []
    version = 1
    # The comment line typed at the end of the text, a character at a time.
    last_line = text.count("\n")
    newline = "" if text.endswith("\n") or not text else "\n"
    for i in range(runs):
        if tool_command:
            wall, cpu = run_tool(tool_command, folder)
            tool_wall.append(wall)
            tool_cpu.append(cpu)
        version += 1
        if i == 0:
            data = Server.frame(insert(uri, version, last_line, utf16_units(text.split("\n")[-1]), newline + "#"))
            last_line += 1 if newline else 0
        else:
            data = Server.frame(insert(uri, version, last_line, i, str(i % 10)))
        start = time.perf_counter()
        s.write(data)
        received, m = s.wait(is_diagnostics(uri))
        server.append(received - start)
        if len(m["params"]["diagnostics"]) != faults:
            raise SystemExit("%s: %d diagnostics after a change of a comment, %d before"
                             % (path, len(m["params"]["diagnostics"]), faults))

    verdicts = []
    bad = illegal_parameter(text) if burst > 0 else None
    if bad:
        line, units, bad_line = bad
        version += 1
        s.send(edit(uri, version, line, 0, line, units, bad_line))
        s.wait(lambda m: is_diagnostics(uri)(m) and m["params"].get("version") == version)
        # Back to back, then one every quarter of the median change, so that
        # texts also arrive while an older one is being read.
        inserted = 0
        for gap in (0.0, statistics.median(server) / 4):
            fault_lines = [line + inserted + k + 1 for k in range(burst)]
            verdict, version = check_burst(s, uri, version, burst, fault_lines, gap, max(server))
            inserted += burst
            verdicts.append(verdict)
    s.close()
    return tool_wall, tool_cpu, server, faults, "; ".join(verdicts) or "-"


def check_burst(s, uri, version, count, fault_lines, gap, slowest):
    """Sends `count` changes `gap` seconds apart, each inserting a comment
    line after the first line (the k-th text's fault then stands on
    fault_lines[k]), and matches every publication that follows to its text.
    Returns a verdict and the last version sent."""
    texts = range(count)
    frames = []
    for _ in texts:
        version += 1
        frames.append(Server.frame(insert(uri, version, 1, 0, "#\n")))
    for k, data in enumerate(frames):
        if k and gap:
            time.sleep(gap)
        s.write(data)
    # Every publication until the last text's, then a quiet spell as long
    # as three of the slowest change above (and at least a second) for a late one.
    quiet = max(1.0, 3 * slowest)
    published = []
    seen_last = False
    while True:
        item = s.get(quiet if seen_last else 600)
        if item is None:
            if seen_last:
                break
            raise SystemExit("%s: no diagnostics for the burst's last text" % uri)
        m = item[1]
        if not is_diagnostics(uri)(m):
            continue
        lines = {d["range"]["start"]["line"] for d in m["params"]["diagnostics"]}
        # A fault the illegal entry leads to stands after it: the text is
        # the one whose own fault line is the first matched.
        matched = [k for k, line in enumerate(fault_lines) if line in lines]
        published.append(matched[0] if matched else None)
        seen_last = seen_last or matched[:1] == [len(texts) - 1]
    ordered = all(a is not None and b is not None and a < b for a, b in zip(published, published[1:]))
    ok = None not in published and ordered and published[-1] == len(texts) - 1
    how = "%.1f ms apart" % (gap * 1e3) if gap else "back to back"
    if not ok:
        return "FAILED (%s): texts published in the order %s" % (how, published), version
    return "ok (%s): %d of %d read" % (how, len(published), len(texts)), version


def main(argv):
    args = argv[1:]
    runs, burst, target = 10, 10, 5.0
    template = None
    while args and args[0].startswith("--") and args[0] != "--":
        if args[0] in ("--runs", "--burst", "--target", "--baseline") and len(args) > 1:
            if args[0] == "--runs":
                runs = int(args[1])
            elif args[0] == "--burst":
                burst = int(args[1])
            elif args[0] == "--target":
                target = float(args[1])
            else:
                template = args[1]
        else:
            print(__doc__, file=sys.stderr)
            return 2
        args = args[2:]
    if "--" not in args or runs < 1:
        print(__doc__, file=sys.stderr)
        return 2
    files = args[:args.index("--")]
    server = args[args.index("--") + 1:]
    if not files or not server:
        print(__doc__, file=sys.stderr)
        return 2
    if template is None:
        tool = os.path.abspath(server[0]) if os.sep in server[0] else shutil.which(server[0]) or server[0]
        template = "%s --all-faults {name} %g %d %g" % (
            shlex.quote(tool), SETTINGS["runtime"], SETTINGS["agents"], SETTINGS["rate"])

    print("load average: %.2f %.2f %.2f; %d changes per file (median), interleaved with as many runs of the tool"
          % (os.getloadavg() + (runs,)))
    print("%-22s %9s %6s | %-23s %-14s | %-15s | %10s %-7s | %s" % (
        "file", "KB", "faults", "tool wall best/median", "tool CPU med", "server best/med", "difference", "target",
        "burst"))
    failed = False
    for f in files:
        name = os.path.basename(f)[:-4] if f.endswith(".vrn") else os.path.basename(f)
        folder = os.path.dirname(os.path.abspath(f))
        command = [a.replace("{folder}", folder).replace("{name}", name) for a in shlex.split(template)]
        tw, tc, sv, faults, verdict = measure(f, server, command, runs, burst)
        ms = lambda v: v * 1e3
        diff = ms(statistics.median(sv)) - ms(statistics.median(tw))
        print("%-22s %9.1f %6d | %9.1f / %9.1f ms %9.1f ms | %6.1f / %6.1f | %7.1f ms %-7s | %s" % (
            os.path.basename(f), os.path.getsize(f) / 1e3, faults, ms(min(tw)), ms(statistics.median(tw)),
            ms(statistics.median(tc)), ms(min(sv)), ms(statistics.median(sv)), diff,
            "ok" if diff <= target else "MISSED", verdict))
        sys.stdout.flush()
        failed = failed or "FAILED" in verdict
    print("load average after: %.2f %.2f %.2f" % os.getloadavg())
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
