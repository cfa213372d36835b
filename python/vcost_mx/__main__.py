"""`python -m vcost_mx ...` and the console script `vcost_mx`: the bundled
program with the caller's arguments, its output and exit status unchanged."""
from __future__ import annotations

import os
import subprocess
import sys
from typing import List, Optional

from ._program import program_path


def main(argv: Optional[List[str]] = None) -> int:
    args = sys.argv[1:] if argv is None else list(argv)
    try:
        program = program_path()
    except FileNotFoundError as exc:
        print(exc, file=sys.stderr)
        return 127
    if os.name == "posix" and argv is None:
        # The program takes this process's place: its streams, signals and
        # exit status are the caller's own.
        sys.stdout.flush()
        sys.stderr.flush()
        os.execv(program, [program, *args])
    return subprocess.call([program, *args])


if __name__ == "__main__":
    sys.exit(main())
