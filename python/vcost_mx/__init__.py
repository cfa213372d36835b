"""vcost_mx from Python: what a parallel calibration will cost, before it runs.

Every function runs the vcost_mx program bundled in this package with
--json, in the current folder, and reads the object it prints: the control
file, and every file it names, resolve exactly as on the command line.

    import vcost_mx
    report = vcost_mx.estimate("calib/case.vrn", runtime=10, agents=8, rate=0.5)
    print(report.cost_without_starter, report.iterations_costed)
"""
from __future__ import annotations

from typing import Any, List, NamedTuple, Optional

from ._outcome import (ControlFileError, Edit, Finding, Fix, NotCostedError, OpenFailureError, Outcome,
                       Plan, PlanRow, Report, ReportWarning, UsageError, VcostError, raise_for)
from ._program import PathLike, command_line, program_path, run_json

__version__ = "18.7"

__all__ = ["run", "estimate", "check", "plan", "program_path", "Outcome", "Report", "ReportWarning",
           "Finding", "Fix", "Edit", "Plan", "PlanRow", "Check", "VcostError", "ControlFileError",
           "OpenFailureError", "NotCostedError", "UsageError", "__version__"]


def run(control_file: PathLike, runtime: Any, agents: Any, rate: Any, itn_override: Any = None, *,
        all_faults: bool = False, agents_range: Any = None) -> Outcome:
    """Runs `vcost_mx --json [--all-faults] [--agents LIST] casename runtime
    agents rate [itn_override]` and returns its Outcome, whatever it is.

    control_file: a path or a string, read from the current folder (".vrn"
    is appended unless it ends so). runtime and rate: numbers, passed exactly
    (ints as written, floats as their shortest exact text). agents and
    itn_override: whole numbers. agents_range: a range, a list of agent
    counts or a string such as "4:64" (--agents). A bool, NaN or an infinity
    raises TypeError or ValueError before anything runs.
    """
    args = command_line(control_file, runtime, agents, rate, itn_override, all_faults=all_faults,
                        agents_range=agents_range)
    return Outcome(run_json(args))


def estimate(control_file: PathLike, runtime: Any, agents: Any, rate: Any, itn_override: Any = None, *,
             agents_range: Any = None) -> Report:
    """The Report of the run, or raises ControlFileError (every fault, the
    first being the command line's), OpenFailureError (a ControlFileError),
    NotCostedError or UsageError, each with the program's message."""
    outcome = run(control_file, runtime, agents, rate, itn_override, all_faults=True,
                  agents_range=agents_range)
    raise_for(outcome)
    assert outcome.report is not None
    return outcome.report


class Check(NamedTuple):
    """Every fault and warning of a control file; `ok` when it has no fault."""

    faults: List[Finding]
    warnings: List[Finding]
    outcome: Outcome

    @property
    def ok(self) -> bool:
        return not self.faults

    def _repr_html_(self) -> str:
        from ._render import check_html
        return check_html(self)


def check(control_file: PathLike) -> Check:
    """Every fault (in file order, at most 1000) and warning of the control
    file and the files it names. A configuration the estimate cannot cost is
    no fault: `check(...).outcome.kind` is then "not_costed"."""
    outcome = run(control_file, 1, 1, 0, all_faults=True)
    if outcome.kind == "usage":
        raise UsageError(outcome)
    return Check(outcome.faults, outcome.warnings, outcome)


def plan(control_file: PathLike, runtime: Any, rate: Any, agents: Any = range(1, 65),
         itn_override: Any = None) -> Plan:
    """The planning table for the agent counts `agents` (a range, a list or
    a string such as "1:64"): a Plan of rows with to_pandas() and plot().
    Raises as estimate() does."""
    first = _first_count(agents)
    outcome = run(control_file, runtime, first, rate, itn_override, all_faults=True, agents_range=agents)
    raise_for(outcome)
    assert outcome.planning is not None
    return outcome.planning


def _first_count(agents: Any) -> Any:
    """The agents argument of a planning run: the first count of the list
    (its report is not kept), or 1 when the list cannot give one, so that the
    program itself judges the list."""
    if isinstance(agents, str):
        head = agents.replace(":", ",").split(",")[0].strip()
        return int(head) if head.isdigit() and int(head) > 0 else 1
    try:
        counts = list(agents)
    except TypeError:
        return 1
    first: Optional[Any] = counts[0] if counts else None
    if isinstance(first, int) and not isinstance(first, bool) and first > 0:
        return first
    return 1
