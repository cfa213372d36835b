"""Content-Length framing of the Language Server Protocol, as an editor
speaks it: shared by the tests that drive a server over pipes and the
benchmark of its latency."""
import json


def frame(message):
    """The bytes of one message: its header, then its JSON body."""
    body = json.dumps(message).encode("utf-8")
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def read_messages(stream):
    """Yields each message read from `stream`, decoded, until it ends."""
    while True:
        length = None
        while True:
            line = stream.readline()
            if not line:
                return
            line = line.strip()
            if not line:
                if length is None:
                    continue  # blank lines before a header
                break
            name, _, value = line.partition(b":")
            if name.strip().lower() == b"content-length":
                length = int(value)
        yield json.loads(stream.read(length))
