"""The program inside the package, and the command line built for it.

The package carries one vcost_mx program (bin/vcost_mx, or bin/vcost_mx.exe
on Windows); every call runs it with --json in the caller's folder, so that a
control file and the files it names resolve exactly as they would on the
command line.
"""
from __future__ import annotations

import json
import math
import numbers
import operator
import os
import subprocess
import sys
from typing import Any, Iterable, List, Optional, Sequence, Union

PathLike = Union[str, "os.PathLike[str]"]

# The words the program reads as options when they stand before casename.
_OPTION_WORDS = ("--json", "--agents", "--all-faults", "--help", "--lsp")


def program_name(platform: Optional[str] = None) -> str:
    """The file name of the program for `platform` (default: this one)."""
    platform = sys.platform if platform is None else platform
    return "vcost_mx.exe" if platform.startswith(("win", "cygwin", "msys")) else "vcost_mx"


def program_path(platform: Optional[str] = None) -> str:
    """The full path of the program bundled in the package.

    Raises FileNotFoundError when the package holds no program for this
    platform (a wheel for another system, or the source tree).
    """
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "bin")
    path = os.path.join(folder, program_name(platform))
    if not os.path.isfile(path):
        raise FileNotFoundError(
            f"vcost_mx: the package holds no program at {path}; install the wheel made for this "
            f"system (Linux x86-64 or Windows x64)")
    return path


def _real_text(value: Any, name: str) -> str:
    """The exact text of a real argument: an int as written, a float as the
    shortest text that reads back as the same float."""
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"vcost_mx: {name} must be a number, not {value!r}")
    if isinstance(value, numbers.Integral):
        return str(operator.index(value))
    number = float(value)
    if not math.isfinite(number):
        raise ValueError(f"vcost_mx: {name} must be a finite number, not {value!r}")
    # float.__repr__ rather than repr(): a float subclass (numpy's float64)
    # may print itself with its type's name.
    return float.__repr__(number)


def _int_text(value: Any, name: str) -> str:
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"vcost_mx: {name} must be a whole number, not {value!r}")
    return str(operator.index(value))


def _agents_list_text(value: Any) -> str:
    """The --agents value: a string as given, a range of step 1 as FROM:TO,
    any other collection of whole numbers as a comma list."""
    if isinstance(value, str):
        return value
    if isinstance(value, range) and value.step == 1 and len(value) > 0:
        return f"{value.start}:{value.stop - 1}"
    if not isinstance(value, Iterable):
        raise TypeError(f"vcost_mx: agents_range must be a range, a list of whole numbers or a "
                        f"string such as '4:64', not {value!r}")
    return ",".join(_int_text(n, "every agent count of agents_range") for n in value)


def _casename_text(control_file: PathLike) -> str:
    if isinstance(control_file, bytes) or not isinstance(control_file, (str, os.PathLike)):
        raise TypeError(f"vcost_mx: control_file must be a path or a string, not {control_file!r}")
    name = os.fspath(control_file)
    if not isinstance(name, str):
        raise TypeError(f"vcost_mx: control_file must be a path or a string, not {control_file!r}")
    # A name that is one of the option words would be read as that option;
    # "./" names the same file without that reading.
    if name in _OPTION_WORDS:
        name = "./" + name
    return name


def command_line(control_file: PathLike, runtime: Any, agents: Any, rate: Any,
                 itn_override: Any = None, *, all_faults: bool = False,
                 agents_range: Any = None) -> List[str]:
    """The program's arguments (after the program) for a run printed as JSON.

    Raises TypeError or ValueError, before anything runs, for an argument
    that is not a number of the right kind (a bool, NaN or an infinity).
    """
    args = ["--json"]
    if all_faults:
        args.append("--all-faults")
    if agents_range is not None:
        args += ["--agents", _agents_list_text(agents_range)]
    args += [_casename_text(control_file), _real_text(runtime, "runtime"),
             _int_text(agents, "agents"), _real_text(rate, "rate")]
    if itn_override is not None:
        args.append(_int_text(itn_override, "itn_override"))
    return args


def run_json(args: Sequence[str]) -> dict:
    """Runs the program with `args` in the current folder; its JSON object."""
    program = program_path()
    completed = subprocess.run([program, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               stdin=subprocess.DEVNULL, check=False)
    try:
        return json.loads(completed.stdout.decode("utf-8"))
    except ValueError as exc:
        raise RuntimeError(
            f"vcost_mx: the program {program} printed no JSON object (exit status "
            f"{completed.returncode}): {completed.stderr.decode('utf-8', 'replace').strip()}") from exc
