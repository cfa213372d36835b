"""The program's JSON object as Python objects.

Each class keeps the object it was made from, so that `to_dict()` gives back
exactly what the program printed; the attributes are read from it and never
computed again here.
"""
from __future__ import annotations

import copy
from typing import Any, Dict, List, Optional, Tuple


class Edit:
    """One text edit of a fix: characters first_column..last_column (1-based,
    inclusive) of `line` of `file` become `text`."""

    def __init__(self, data: Dict[str, Any]):
        self.file: Optional[str] = data["file"]
        self.line: int = data["line"]
        self.first_column: int = data["first_column"]
        self.last_column: int = data["last_column"]
        self.text: str = data["text"]

    def __repr__(self) -> str:
        return (f"Edit(file={self.file!r}, line={self.line}, first_column={self.first_column}, "
                f"last_column={self.last_column}, text={self.text!r})")


class Fix:
    """A mend the control file's own lines show: its edits apply together."""

    def __init__(self, data: Dict[str, Any]):
        self.title: str = data["title"]
        self.preferred: bool = data["preferred"]
        self.edits: List[Edit] = [Edit(e) for e in data["edits"]]

    def __repr__(self) -> str:
        return f"Fix(title={self.title!r}, preferred={self.preferred}, edits={self.edits!r})"


class Finding:
    """A fault or a warning: its code, message, file, line and columns (each
    None where the program gives none) and its fixes."""

    def __init__(self, data: Dict[str, Any]):
        self._data = data
        self.code: Optional[str] = data.get("code")
        self.message: str = data["message"]
        self.file: Optional[str] = data.get("file")
        self.line: Optional[int] = data.get("line")
        columns = data.get("columns")
        self.columns: Optional[Tuple[int, int]] = tuple(columns) if columns is not None else None
        self.fixes: List[Fix] = [Fix(f) for f in data.get("fixes") or []]

    def to_dict(self) -> Dict[str, Any]:
        return copy.deepcopy(self._data)

    def __str__(self) -> str:
        return self.message

    def __repr__(self) -> str:
        return f"Finding(code={self.code!r}, file={self.file!r}, line={self.line!r}, message={self.message!r})"


class ReportWarning:
    """A warning of the report itself (a stop-hour limit, a large problem)."""

    def __init__(self, data: Dict[str, Any]):
        self.id: str = data["id"]
        self.text: str = data["text"]

    def __repr__(self) -> str:
        return f"ReportWarning(id={self.id!r}, text={self.text!r})"


class Report:
    """The estimate: both costs as numbers (None where the text shows
    asterisks) and as printed, and every figure of the report as a number
    (None where the text shows "na")."""

    _SPECIFICATIONS = ("vorn_mode", "adjustable_parameters", "jacobian_runs_before_switch",
                       "jacobian_runs_after_switch", "upgrade_testing_runs_per_iteration",
                       "upgrade_testing_cycles_per_iteration", "iterations_costed", "iterations_specified")

    def __init__(self, data: Dict[str, Any]):
        self._data = data
        self.cost_without_starter: Optional[float] = data["cost_without_starter"]
        self.cost_with_starter: Optional[float] = data["cost_with_starter"]
        self.cost_without_starter_text: str = data["cost_without_starter_text"]
        self.cost_with_starter_text: str = data["cost_with_starter_text"]
        self.warnings: List[ReportWarning] = [ReportWarning(w) for w in data["warnings"]]
        self.specifications: Dict[str, Any] = dict(data["specifications"])
        self.idle_agents: Dict[str, Optional[int]] = dict(data["idle_agents"])

    def __getattr__(self, name: str) -> Any:
        # The specifications read as attributes too: report.iterations_costed.
        specifications = self.__dict__.get("specifications", {})
        if name in specifications:
            return specifications[name]
        raise AttributeError(name)

    def to_dict(self) -> Dict[str, Any]:
        return copy.deepcopy(self._data)

    def __repr__(self) -> str:
        return (f"Report(cost_without_starter={self.cost_without_starter!r}, "
                f"cost_with_starter={self.cost_with_starter!r}, "
                f"iterations_costed={self.specifications.get('iterations_costed')!r})")

    def _repr_html_(self) -> str:
        from ._render import report_html
        return report_html(self)


class PlanRow:
    """One row of the planning table: every figure as a number, and as the
    table prints it in the attribute of the same name ending in _text."""

    def __init__(self, data: Dict[str, Any]):
        self._data = data
        for key, value in data.items():
            setattr(self, key, value)

    def to_dict(self) -> Dict[str, Any]:
        return copy.deepcopy(self._data)

    def __repr__(self) -> str:
        marks = f", marks={self._data['marks_text']!r}" if self._data.get("marks_text") else ""
        return (f"PlanRow(agents={self._data['agents']}, "
                f"cost_without_starter={self._data['cost_without_starter']!r}, "
                f"elapsed_minutes_without_starter={self._data['elapsed_minutes_without_starter']!r}{marks})")


class Plan(list):
    """The rows of the planning table, in increasing order of agents."""

    # The columns of to_pandas(): the numbers, then the marks.
    COLUMNS = ("agents", "cost_without_starter", "cost_with_starter", "elapsed_minutes_without_starter",
               "elapsed_minutes_with_starter", "stop_limited", "idle_agents_jacobian_before_switch",
               "idle_agents_jacobian_after_switch", "cheapest", "fastest",
               "fewest_agents_within_10_percent_of_fastest")

    def __init__(self, rows: List[Dict[str, Any]]):
        super().__init__(PlanRow(r) for r in rows)

    def _marked(self, mark: str) -> Optional[PlanRow]:
        return next((row for row in self if getattr(row, mark)), None)

    @property
    def cheapest(self) -> Optional[PlanRow]:
        return self._marked("cheapest")

    @property
    def fastest(self) -> Optional[PlanRow]:
        return self._marked("fastest")

    @property
    def fewest_agents_within_10_percent_of_fastest(self) -> Optional[PlanRow]:
        return self._marked("fewest_agents_within_10_percent_of_fastest")

    def to_dicts(self) -> List[Dict[str, Any]]:
        return [row.to_dict() for row in self]

    def to_pandas(self):
        """A pandas DataFrame of the rows (the numbers and the marks), indexed by agents."""
        pandas = _optional_import("pandas", "Plan.to_pandas()")
        frame = pandas.DataFrame([{c: row.to_dict()[c] for c in self.COLUMNS} for row in self],
                                 columns=list(self.COLUMNS))
        return frame.set_index("agents")

    def plot(self, ax=None):
        """Draws the costs and the elapsed times against agents with
        matplotlib, on `ax` or on a new figure; returns the axes of the costs."""
        pyplot = _optional_import("matplotlib.pyplot", "Plan.plot()")
        if ax is None:
            _, ax = pyplot.subplots()
        agents = [row.agents for row in self]
        ax.plot(agents, [row.cost_without_starter for row in self], label="cost without mx starter")
        ax.plot(agents, [row.cost_with_starter for row in self], label="cost with mx starter")
        ax.set_xlabel("agents")
        ax.set_ylabel("cost")
        times = ax.twinx()
        times.plot(agents, [row.elapsed_minutes_without_starter for row in self], linestyle="--",
                   label="minutes without mx starter")
        times.plot(agents, [row.elapsed_minutes_with_starter for row in self], linestyle=":",
                   label="minutes with mx starter")
        times.set_ylabel("elapsed minutes")
        for mark in ("cheapest", "fastest"):
            row = self._marked(mark)
            if row is not None and row.cost_without_starter is not None:
                ax.annotate(mark, (row.agents, row.cost_without_starter))
        lines = ax.get_legend_handles_labels()
        more = times.get_legend_handles_labels()
        ax.legend(lines[0] + more[0], lines[1] + more[1])
        return ax

    def _repr_svg_(self) -> str:
        from ._render import plan_svg
        return plan_svg(self)


def _optional_import(module: str, what: str):
    import importlib
    try:
        return importlib.import_module(module)
    except ImportError as exc:
        package = module.split(".")[0]
        raise ImportError(f"{what} needs {package}, which is not installed: pip install {package} "
                          f"(or apt install python3-{package})") from exc


class Outcome:
    """What one run of the program gave, read from its JSON object.

    kind: "usage", "open_failure", "control_file_error", "not_costed" or "report".
    report: the Report, or None. faults: every fault listed (with all_faults),
    else the one error, else []. error: the first fault (or the not-costed
    message), or None. warnings: the findings the format does not reject.
    planning: the Plan of agents_range, or None.
    """

    def __init__(self, data: Dict[str, Any]):
        self._data = data
        self.kind: str = data["outcome"]
        self.version: str = data["version"]
        self.schema_version: int = data["schema_version"]
        self.inputs: Optional[Dict[str, Any]] = data.get("inputs")
        self.usage: Optional[Dict[str, Any]] = data.get("usage")
        self.gate: Optional[str] = data.get("gate")
        self.error: Optional[Finding] = Finding(data["error"]) if data.get("error") else None
        if "faults" in data:
            self.faults: List[Finding] = [Finding(f) for f in data["faults"]]
        elif self.kind in ("open_failure", "control_file_error") and self.error is not None:
            self.faults = [self.error]
        else:
            self.faults = []
        self.faults_truncated: bool = bool(data.get("faults_truncated", False))
        self.warnings: List[Finding] = [Finding(w) for w in data.get("warnings", [])]
        self.report: Optional[Report] = Report(data["report"]) if data.get("report") else None
        planning = data.get("planning")
        self.planning: Optional[Plan] = Plan(planning) if planning is not None else None

    def to_dict(self) -> Dict[str, Any]:
        """The JSON object the program printed, as Python objects."""
        return copy.deepcopy(self._data)

    @property
    def message(self) -> str:
        """The program's message: the first fault's, the not-costed one, or the usage text."""
        if self.error is not None:
            return self.error.message
        if self.usage is not None:
            return self.usage["text"].strip("\n")
        return ""

    def __repr__(self) -> str:
        if self.report is not None:
            return f"Outcome(kind='report', report={self.report!r})"
        return f"Outcome(kind={self.kind!r}, message={self.message!r})"

    def _repr_html_(self) -> str:
        from ._render import outcome_html
        return outcome_html(self)


class VcostError(Exception):
    """A run that gave no report; `outcome` is the whole Outcome."""

    def __init__(self, outcome: Outcome):
        super().__init__(outcome.message)
        self.outcome = outcome
        self.message = outcome.message


class ControlFileError(VcostError):
    """The control file (or a file it names) holds faults, or cannot be
    opened: `faults` holds every one, the first being the one the command
    line reports."""

    def __init__(self, outcome: Outcome):
        super().__init__(outcome)
        self.faults = outcome.faults

    def __str__(self) -> str:
        if len(self.faults) <= 1:
            return self.message
        more = len(self.faults) - 1
        return f"{self.message} (and {more} more fault{'s' if more > 1 else ''})"


class OpenFailureError(ControlFileError):
    """The control file cannot be opened."""


class NotCostedError(VcostError):
    """The configuration is one the estimate cannot cost; `gate` says which."""

    def __init__(self, outcome: Outcome):
        super().__init__(outcome)
        self.gate = outcome.gate


class UsageError(VcostError, ValueError):
    """The program refused the command line (a number out of range, a bad
    agents_range): `reason`, `argument` and `value` as the program gives them."""

    def __init__(self, outcome: Outcome):
        super().__init__(outcome)
        usage = outcome.usage or {}
        self.reason = usage.get("reason")
        self.argument = usage.get("argument")
        self.value = usage.get("value")


def raise_for(outcome: Outcome) -> None:
    """Raises the error of an outcome that is not a report."""
    errors = {"usage": UsageError, "open_failure": OpenFailureError,
              "control_file_error": ControlFileError, "not_costed": NotCostedError}
    if outcome.kind in errors:
        raise errors[outcome.kind](outcome)
