"""How outcomes and plans show themselves in a notebook: HTML tables and an
SVG chart drawn here, so that neither needs matplotlib."""
from __future__ import annotations

from html import escape
from typing import Any, List, Optional, Sequence, Tuple

_SPECIFICATION_LABELS = (
    ("vorn_mode", "VORN mode of operation"),
    ("adjustable_parameters", "Number of adjustable parameters"),
    ("jacobian_runs_before_switch", "Jacobian runs per itn before switch to higher order derivs"),
    ("jacobian_runs_after_switch", "Jacobian runs per itn after switch to higher order derivs"),
    ("upgrade_testing_runs_per_iteration", "Parameter upgrade testing runs per iteration"),
    ("upgrade_testing_cycles_per_iteration", "Number of upgrade testing cycles per iteration"),
    ("iterations_costed", "Number of iterations used for cost estimation"),
    ("iterations_specified", "Number of iterations specified in VORN control file"),
)
_IDLE_LABELS = (
    ("initial_run_without_starter", "Initial model run (if not using mx starter file)"),
    ("initial_run_with_starter", "Initial model run (if using mx starter file)"),
    ("jacobian_before_switch", "Fill Jacobian matrix before switch to higher order derivs"),
    ("jacobian_after_switch", "Fill Jacobian matrix after switch to higher order derivs"),
    ("upgrade_testing", "Parameter upgrade testing"),
)


def _figure(value: Any) -> str:
    return "na" if value is None else escape(str(value))


def _rows(pairs: Sequence[Tuple[str, str]]) -> str:
    return "".join(f"<tr><td>{escape(label)}</td><td style=\"text-align:right\">{value}</td></tr>"
                   for label, value in pairs)


def report_html(report) -> str:
    parts = ["<table>",
             _rows([("Estimated cost without mx starter file", escape(report.cost_without_starter_text)),
                    ("Estimated cost with mx starter file", escape(report.cost_with_starter_text))]),
             "<tr><th colspan=\"2\" style=\"text-align:left\">Some specifications</th></tr>",
             _rows([(label, _figure(report.specifications.get(key))) for key, label in _SPECIFICATION_LABELS]),
             "<tr><th colspan=\"2\" style=\"text-align:left\">Possible idle agents per iteration "
             "(in units of model runs)</th></tr>",
             _rows([(label, _figure(report.idle_agents.get(key))) for key, label in _IDLE_LABELS]),
             "</table>"]
    for warning in report.warnings:
        parts.append(f"<p>Warning: {escape(warning.text)}</p>")
    return "".join(parts)


def findings_html(findings, title: str) -> str:
    if not findings:
        return ""
    items = []
    for f in findings:
        where = ""
        if f.file is not None:
            where = escape(f.file) + (f":{f.line}" if f.line is not None else "") + " "
        code = f"<code>{escape(f.code)}</code> " if f.code else ""
        items.append(f"<li>{code}{where}{escape(f.message)}</li>")
    return f"<p><b>{escape(title)}</b></p><ul>{''.join(items)}</ul>"


def outcome_html(outcome) -> str:
    if outcome.report is not None:
        body = report_html(outcome.report)
        if outcome.planning is not None:
            body += plan_svg(outcome.planning)
    elif outcome.kind in ("open_failure", "control_file_error"):
        body = findings_html(outcome.faults, "Faults")
    else:
        body = f"<pre>{escape(outcome.message)}</pre>"
    return body + findings_html(outcome.warnings, "Warnings")


def check_html(check) -> str:
    if check.ok and not check.warnings:
        return "<p>No faults, no warnings.</p>"
    return findings_html(check.faults, "Faults") + findings_html(check.warnings, "Warnings")


# The chart: costs on the left axis, elapsed times on the right, against agents.
_WIDTH, _HEIGHT, _LEFT, _RIGHT, _TOP, _BOTTOM = 640, 360, 70, 70, 20, 40
_SERIES = (("cost_without_starter", "cost without mx starter", "#1f77b4", "", 0),
           ("cost_with_starter", "cost with mx starter", "#aec7e8", "", 0),
           ("elapsed_minutes_without_starter", "minutes without mx starter", "#d62728", "6 3", 1),
           ("elapsed_minutes_with_starter", "minutes with mx starter", "#ff9896", "2 3", 1))


def _top(values: List[Optional[float]]) -> float:
    finite = [v for v in values if v is not None]
    return max(finite) if finite and max(finite) > 0 else 1.0


def plan_svg(plan) -> str:
    rows = list(plan)
    width = _WIDTH - _LEFT - _RIGHT
    height = _HEIGHT - _TOP - _BOTTOM
    agents = [row.agents for row in rows]
    low, high = (min(agents), max(agents)) if agents else (0, 1)
    span = (high - low) or 1
    tops = [_top([getattr(r, s[0]) for r in rows for s in _SERIES if s[4] == axis]) for axis in (0, 1)]

    def x(a: float) -> float:
        return _LEFT + (a - low) / span * width

    def y(v: float, axis: int) -> float:
        return _TOP + height - v / tops[axis] * height

    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{_WIDTH}" height="{_HEIGHT}" '
           f'viewBox="0 0 {_WIDTH} {_HEIGHT}" font-family="sans-serif" font-size="11">',
           f'<rect x="{_LEFT}" y="{_TOP}" width="{width}" height="{height}" fill="none" stroke="#999"/>',
           f'<text x="{_LEFT + width / 2}" y="{_HEIGHT - 8}" text-anchor="middle">agents</text>',
           f'<text x="{_LEFT}" y="{_HEIGHT - 24}" text-anchor="middle">{low}</text>',
           f'<text x="{_LEFT + width}" y="{_HEIGHT - 24}" text-anchor="middle">{high}</text>',
           f'<text x="{_LEFT - 4}" y="{_TOP + 4}" text-anchor="end">{tops[0]:.2f}</text>',
           f'<text x="{_LEFT - 4}" y="{_TOP + height}" text-anchor="end">0</text>',
           f'<text x="{_LEFT + width + 4}" y="{_TOP + 4}">{tops[1]:.2f} min</text>',
           f'<text x="{_LEFT + width + 4}" y="{_TOP + height}">0 min</text>']
    for key, label, colour, dash, axis in _SERIES:
        points = " ".join(f"{x(r.agents):.1f},{y(getattr(r, key), axis):.1f}"
                          for r in rows if getattr(r, key) is not None)
        dashing = f' stroke-dasharray="{dash}"' if dash else ""
        out.append(f'<polyline fill="none" stroke="{colour}" stroke-width="1.5"{dashing} points="{points}">'
                   f'<title>{escape(label)}</title></polyline>')
    for n, (_, label, colour, dash, _axis) in enumerate(_SERIES):
        ly = _TOP + 14 + 14 * n
        dashing = f' stroke-dasharray="{dash}"' if dash else ""
        out.append(f'<line x1="{_LEFT + 8}" y1="{ly - 4}" x2="{_LEFT + 28}" y2="{ly - 4}" stroke="{colour}"'
                   f' stroke-width="1.5"{dashing}/><text x="{_LEFT + 32}" y="{ly}">{escape(label)}</text>')
    for mark in ("cheapest", "fastest"):
        row = plan._marked(mark)
        if row is not None and row.cost_without_starter is not None:
            cx, cy = x(row.agents), y(row.cost_without_starter, 0)
            out.append(f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="4" fill="#1f77b4"/>'
                       f'<text x="{cx:.1f}" y="{cy - 8:.1f}" text-anchor="middle">{mark}: '
                       f'{row.agents} agents</text>')
    out.append("</svg>")
    return "".join(out)
