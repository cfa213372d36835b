#!/usr/bin/env python3
"""Drives a language server over pipes as an editor does and checks its answers.

Usage: lsp_pipe_check.py [--windows-paths] CASE_FOLDER -- COMMAND [ARG...]

CASE_FOLDER holds case.vrn, mended.vrn and expected.json (the format of
tests/neovim/cases: {"diagnostics": [{"line": N, "message": "...", "file":
"obs.csv"}], "hover": "..."}; "file" and "hover" optional). It is copied to a
scratch folder. --windows-paths: the server is a Windows program under Wine,
which sees the scratch folder on drive Z:.

The session: initialize (with runtime, agents and rate), open the control
file and wait for the expected faults on their files' URIs (with their
severities, codes and, where "columns" are given for the control file, the
entry's range), hover on the first line, ask for the "fix" where one is
expected, send a message that is not JSON, an unknown method and a hover on a
document that is not open, change the text to the mended one and wait for
every list to clear, then shutdown and exit: status 0. A second session ends
with exit without shutdown: status 1.
"""
import json
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

from lsp_frames import frame, read_messages

TIMEOUT = float(os.environ.get("VCOST_LSP_TIMEOUT", "60"))


class Server:
    def __init__(self, command, cwd):
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, cwd=cwd)
        self.messages = queue.Queue()
        self.next_id = 0
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for message in read_messages(self.proc.stdout):
            self.messages.put(message)
        self.messages.put(None)

    def send_raw(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def send(self, message):
        self.send_raw(frame(message))

    def notify(self, method, params):
        self.send({"jsonrpc": "2.0", "method": method, "params": params})

    def request(self, method, params):
        self.next_id += 1
        self.send({"jsonrpc": "2.0", "id": self.next_id, "method": method, "params": params})
        return self.next_id

    def wait(self, what, predicate):
        """Takes messages until predicate(message) is true; returns that message."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            left = deadline - time.monotonic()
            try:
                m = self.messages.get(timeout=max(left, 0.01))
            except queue.Empty:
                m = None
                left = 0
            if m is None:
                raise AssertionError("no %s (%s)" % (what, "the server ended" if left > 0 else "timed out"))
            if isinstance(m, dict) and m.get("method") == "textDocument/publishDiagnostics":
                self.published[normal_uri(m["params"]["uri"])] = m["params"]["diagnostics"]
            if predicate(m):
                return m

    def response(self, request_id):
        return self.wait("response to request %d" % request_id, lambda m: m.get("id") == request_id)

    def exit_status(self):
        try:
            return self.proc.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise AssertionError("the server did not end after exit")


def normal_uri(uri):
    return urllib.parse.unquote(uri).lower()


def file_uri(path, windows):
    if windows:
        return "file:///z%3A" + urllib.parse.quote(path)
    return "file://" + urllib.parse.quote(path)


def check_session(command, folder, windows):
    expected = json.load(open(os.path.join(folder, "expected.json"), encoding="utf-8"))
    control = os.path.join(folder, "case.vrn")
    text = open(control, encoding="utf-8", newline="").read()
    mended = open(os.path.join(folder, "mended.vrn"), encoding="utf-8", newline="").read()
    control_uri = file_uri(control, windows)
    by_uri = {}
    for e in expected["diagnostics"]:
        uri = control_uri if "file" not in e else file_uri(os.path.join(folder, e["file"]), windows)
        by_uri.setdefault(normal_uri(uri), []).append(e)
    by_uri.setdefault(normal_uri(control_uri), [])

    s = Server(command, folder)
    s.published = {}
    r = s.response(s.request("initialize", {
        "processId": os.getpid(), "rootUri": file_uri(folder, windows), "capabilities": {},
        "initializationOptions": {"vcost_mx": {"runtime": 10, "agents": 8, "rate": 0.5}}}))
    caps = r["result"]["capabilities"]
    assert caps["textDocumentSync"]["change"] == 2 and caps["textDocumentSync"]["openClose"], caps
    assert caps["hoverProvider"] is True, caps
    assert caps["codeActionProvider"] == {"codeActionKinds": ["quickfix"]}, caps
    s.notify("initialized", {})
    s.notify("textDocument/didOpen",
             {"textDocument": {"uri": control_uri, "languageId": "vorn", "version": 1, "text": text}})

    def faults_published(_):
        return all(len(s.published.get(u, [])) == len(lst) and u in s.published for u, lst in by_uri.items())
    s.wait("diagnostics of the expected faults", faults_published)
    lines = text.split("\n")
    for uri, lst in by_uri.items():
        got = sorted(s.published[uri], key=lambda d: (d["range"]["start"]["line"], d["message"]))
        for d, e in zip(got, sorted(lst, key=lambda e: (e["line"], e["message"]))):
            where = "%s line %d" % (uri, e["line"])
            start, end = d["range"]["start"], d["range"]["end"]
            if "columns" in e and "file" not in e:
                # The entry's characters in UTF-16 units of the line.
                line = lines[e["line"] - 1]
                units = lambda chars: len(line[:chars].encode("utf-16-le")) // 2
                first, last = e["columns"]
                assert d["range"] == {"start": {"line": e["line"] - 1, "character": units(first - 1)},
                                      "end": {"line": e["line"] - 1, "character": units(last)}}, \
                    "%s: range %s, not columns %s" % (where, d["range"], e["columns"])
            else:
                assert start == {"line": e["line"] - 1, "character": 0}, "%s: range %s" % (where, d["range"])
                assert end["line"] == start["line"] or end == {"line": start["line"] + 1, "character": 0}, \
                    "%s: range %s is not the whole line" % (where, d["range"])
            assert d["message"] == e["message"], "%s: message %r, expected %r" % (where, d["message"], e["message"])
            severity = {"error": 1, "warning": 2}[e.get("severity", "error")]
            assert d["severity"] == severity and d["source"] == "vcost_mx", "%s: %s" % (where, d)
            assert d.get("code") == e.get("code"), "%s: code %r, expected %r" % (where, d.get("code"), e.get("code"))

    position = {"line": 0, "character": 0}
    if "hover" in expected:
        r = s.response(s.request("textDocument/hover", {"textDocument": {"uri": control_uri}, "position": position}))
        value = (r.get("result") or {}).get("contents", {}).get("value", "")
        assert expected["hover"] in value, "hover %r lacks %r" % (value, expected["hover"])

    if "fix" in expected:
        # The quick fix offered on its line, its edits on the control file.
        fix = expected["fix"]
        at = {"line": fix["line"] - 1, "character": 0}
        r = s.response(s.request("textDocument/codeAction", {
            "textDocument": {"uri": control_uri}, "range": {"start": at, "end": {"line": at["line"], "character": 999}},
            "context": {"diagnostics": []}}))
        titles = [a["title"] for a in r["result"]]
        actions = [a for a in r["result"] if a["title"] == fix["title"]]
        assert actions, "no quick fix %r among %r" % (fix["title"], titles)
        action = actions[0]
        assert action["kind"] == "quickfix" and action["isPreferred"] == fix["preferred"], action
        changes = action["edit"]["changes"]
        assert [normal_uri(u) for u in changes] == [normal_uri(control_uri)], changes

    # Bad input is answered, and serving goes on.
    s.send_raw(b"Content-Length: 5\r\n\r\n{bad}")
    r = s.wait("parse error", lambda m: "error" in m and m.get("id") is None)
    assert r["error"]["code"] == -32700, r
    # A method the server does not offer (vcost_mx answers definitions).
    r = s.response(s.request("textDocument/formatting", {"textDocument": {"uri": control_uri}, "options": {}}))
    assert r["error"]["code"] == -32601, r
    r = s.response(s.request("textDocument/hover",
                             {"textDocument": {"uri": file_uri(os.path.join(folder, "closed.vrn"), windows)},
                              "position": position}))
    assert "result" in r and r["result"] is None, r

    s.notify("textDocument/didChange", {"textDocument": {"uri": control_uri, "version": 2},
                                        "contentChanges": [{"text": mended}]})
    s.wait("the diagnostics to clear", lambda _: all(s.published.get(u) == [] for u in by_uri))

    r = s.response(s.request("shutdown", None))
    assert "result" in r and r["result"] is None, r
    s.notify("exit", None)
    status = s.exit_status()
    assert status == 0, "exit after shutdown: status %d" % status

    s = Server(command, folder)
    s.published = {}
    s.response(s.request("initialize", {"processId": None, "rootUri": None, "capabilities": {}}))
    s.notify("exit", None)
    status = s.exit_status()
    assert status == 1, "exit without shutdown: status %d" % status


def main(argv):
    args = argv[1:]
    windows = bool(args) and args[0] == "--windows-paths"
    if windows:
        args = args[1:]
    if len(args) < 3 or args[1] != "--":
        print(__doc__, file=sys.stderr)
        return 2
    work = tempfile.mkdtemp()
    try:
        folder = os.path.join(work, "case")
        shutil.copytree(args[0], folder)
        command = args[2:]
        if os.sep in command[0] and not os.path.isabs(command[0]):
            command[0] = os.path.abspath(command[0])
        check_session(command, folder, windows)
    except AssertionError as e:
        print("FAIL: %s" % e)
        return 1
    finally:
        shutil.rmtree(work, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
