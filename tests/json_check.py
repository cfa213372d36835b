#!/usr/bin/python3
"""Checks vcost_mx --json over every end-to-end case.

For each case folder of tests/cases (args, files, expected text):
  - the object of the same command line with --json validates against the
    schema and agrees with the expected text: the usage text, the message
    (unwrapped), or every figure of the report;
  - for a report, the planning table of --agents 1,2,139,140,141 validates,
    agrees row for row with single runs at those agent counts, and gives the
    same elapsed times at a rate of zero; the elapsed times are the costs
    divided by (agents + 1) x rate; each row's printed figures and marks are
    the cells of the text table of the same command line.
A case whose expected output is itself an object is validated as it stands.
A few command lines of no case (options at fault, --help) are checked too.

Every object names the version given, CMake's project version, and every
text starts with its banner.

Usage: json_check.py <vcost_mx binary> <cases folder> <schema file> <version>
"""
import json
import math
import os
import subprocess
import sys

import jsonschema

STARS = b" " + b"*" * 78
PLANNED = [1, 2, 139, 140, 141]
VERSION = None  # the project's version, and the banner that shows it: set by main
BANNER = None

SPECIFICATIONS = [
    ("   VORN mode of operation", "vorn_mode"),
    ("   Number of adjustable parameters", "adjustable_parameters"),
    ("   Jacobian runs per itn before switch to higher order derivs", "jacobian_runs_before_switch"),
    ("   Jacobian runs per itn after  switch to higher order derivs", "jacobian_runs_after_switch"),
    ("   Parameter upgrade testing runs per iteration", "upgrade_testing_runs_per_iteration"),
    ("   Number of upgrade testing cycles per iteration", "upgrade_testing_cycles_per_iteration"),
    ("   Number of iterations used for cost estimation", "iterations_costed"),
    ("   Number of iterations specified in VORN control file", "iterations_specified"),
]
IDLE = [
    ("   Initial model run (if not using mx starter file)", "initial_run_without_starter"),
    ("   Initial model run (if using mx starter file)", "initial_run_with_starter"),
    ("   Fill Jacobian matrix before switch to higher order derivs", "jacobian_before_switch"),
    ("   Fill Jacobian matrix after  switch to higher order derivs", "jacobian_after_switch"),
    ("   Parameter upgrade testing", "upgrade_testing"),
]
WARNINGS = {
    "hard_stop_hours": " Warning: estimated costs are limited by HARDSTOPHOURS",
    "soft_stop_hours": " Warning: estimated costs are limited by SOFTSTOPHOURS",
    "unpredictable_without_lsqr": " Warning: the manager's run time",
    "large_problem": " Warning: because of the large inverse problem dimensions",
}

failures = []


def fail(where, what):
    failures.append(f"{where}: {what}")


def text_of(raw):
    """Bytes as the object shows them: bytes that are not UTF-8 aside."""
    return raw.decode("utf-8", "replace").replace("\ufffd", "")


def same_text(raw, shown):
    return text_of(raw) == shown.replace("\ufffd", "")


def run(binary, workdir, args):
    return subprocess.run([binary] + args, cwd=workdir, stdout=subprocess.PIPE, check=True).stdout


def run_json(binary, workdir, args, validator, where):
    out = run(binary, workdir, args)
    try:
        obj = json.loads(out)
    except ValueError as e:
        fail(where, f"output is not JSON: {e}")
        return None
    for err in validator.iter_errors(obj):
        fail(where, f"schema: {err.message} at {list(err.absolute_path)}")
    if obj["version"] != VERSION:
        fail(where, f"version {obj['version']!r}, the project's is {VERSION!r}")
    return obj


def unwrap(lines):
    return b"".join(line[1:] for line in lines)


def figure_text(value):
    return "na" if value is None else str(value)


def check_report_text(where, lines, rep):
    if lines[0] != b" Estimated cost without mx starter file = $" + rep["cost_without_starter_text"].encode() or \
            lines[1] != b" Estimated cost with mx starter file    = $" + rep["cost_with_starter_text"].encode():
        fail(where, "cost lines differ")
    shown = [w for w in WARNINGS if any(l.startswith(WARNINGS[w].encode()) for l in lines)]
    if [w["id"] for w in rep["warnings"]] != shown:
        fail(where, f"warnings {rep['warnings']} against {shown}")
    for w in rep["warnings"]:
        if not w["text"].startswith(WARNINGS[w["id"]][1:]):
            fail(where, f"warning text {w['text']!r}")
    values = {}
    for line in lines:
        if len(line) > 64 and line[62:64] == b": ":
            values[line[:62].rstrip().decode()] = line[64:].decode()
    for block, labels in (("specifications", SPECIFICATIONS), ("idle_agents", IDLE)):
        for label, key in labels:
            if values.get(label) != figure_text(rep[block][key]):
                fail(where, f"{key}: {rep[block][key]!r} against {values.get(label)!r}")
    for money in ("cost_without_starter", "cost_with_starter"):
        v = rep[money]
        if rep[money + "_text"] != "*" * 12 and abs(v - float(rep[money + "_text"])) > 0.005 + 1e-9 * abs(v):
            fail(where, f"{money} {v} against {rep[money + '_text']}")


def check_against_text(where, obj, expected):
    if not expected.startswith(BANNER):
        fail(where, "expected text without the banner")
        return
    body = expected[len(BANNER):]
    lines = body.split(b"\n")[:-1]
    outcome = obj["outcome"]
    if outcome == "usage":
        if not same_text(body, obj["usage"]["text"]):
            fail(where, "usage text differs")
    elif outcome == "report":
        check_report_text(where, lines, obj["report"])
    elif outcome == "control_file_error":
        if len(lines) < 6 or lines[1] != STARS or lines[-1] != STARS:
            fail(where, "object says control_file_error, text has no error block")
        elif not same_text(unwrap(lines[4:-1]), obj["error"]["message"]):
            fail(where, "message differs")
    else:
        if len(lines) < 2 or lines[0] != b"" or lines[1] == STARS:
            fail(where, f"object says {outcome}, text is no plain message")
        elif not same_text(unwrap(lines[1:]), obj["error"]["message"]):
            fail(where, "message differs")
    error = obj.get("error")
    # A fault about a file that the control file names lies on the line naming
    # it, which its message does not quote; every other line is the message's.
    if (error and error["line"] is not None and str(error["line"]) not in error["message"]
            and error["columns"] is None):
        fail(where, "the line is neither in the message nor a named file's place")
    if error and error["file"] is not None and error["line"] is None and error["file"] not in error["message"]:
        fail(where, "the file is not in the message")


# The planning table's columns: where each stands in a row of the text, and
# the row's field in the object that holds it as printed.
TABLE_COLUMNS = [((0, 12), "agents")] + [
    ((12 + 14 * k, 26 + 14 * k), key)
    for k, key in enumerate(["cost_without_starter", "cost_with_starter", "elapsed_minutes_without_starter",
                             "elapsed_minutes_with_starter", "idle_agents_jacobian_before_switch",
                             "idle_agents_jacobian_after_switch"])
]
MONEY_COLUMNS = {"cost_without_starter", "cost_with_starter", "elapsed_minutes_without_starter",
                 "elapsed_minutes_with_starter"}
MARKS = [("cheapest", "cheapest"), ("fastest", "fastest"),
         ("fewest_agents_within_10_percent_of_fastest", "fewest agents within 10% of fastest")]


def check_printed_rows(where, rows, text):
    """The rows' printed figures and marks are the text table's, and stand for their numbers."""
    lines = text.decode("utf-8", "replace").split("\n")
    # The rows follow the five lines of the heading.
    at = lines.index(" Planning table (costs; elapsed times in minutes; idle agents while filling") + 5
    table = lines[at:at + len(rows)]
    if len(table) != len(rows):
        fail(where, "the text table has fewer rows than the object")
        return
    for row, line in zip(rows, table):
        n = row["agents"]
        for (start, end), key in TABLE_COLUMNS:
            printed = row[key + "_text"]
            if printed != line[start:end].strip():
                fail(where, f"row {n}: {key}_text {printed!r} against the table's {line[start:end].strip()!r}")
            value = row[key]
            if key in MONEY_COLUMNS:
                if printed != "*" * 12 and abs(value - float(printed)) > 0.005 + 1e-9 * abs(value):
                    fail(where, f"row {n}: {key} {value} against {printed}")
            elif printed != figure_text(value):
                fail(where, f"row {n}: {key} {value!r} against {printed!r}")
        if line[96:] != ("  " + row["marks_text"] if row["marks_text"] else ""):
            fail(where, f"row {n}: marks_text {row['marks_text']!r} against the table's {line[96:]!r}")
        if row["marks_text"] != ", ".join(words for key, words in MARKS if row[key]):
            fail(where, f"row {n}: marks_text {row['marks_text']!r} against its marks")


def check_planning(binary, workdir, args, validator, where):
    """Rows of --agents against single runs and the text table; elapsed times
    against costs and rate 0."""
    if len(args) < 4:
        return
    planned_args = ["--agents", ",".join(map(str, PLANNED))] + args
    planned = run_json(binary, workdir, ["--json"] + planned_args, validator, where + " --agents")
    if planned is None or planned["outcome"] != "report":
        fail(where, "no report with --agents")
        return
    rows = planned["planning"]
    if [r["agents"] for r in rows] != PLANNED:
        fail(where, "planning rows are not the counts asked for")
        return
    check_printed_rows(where, rows, run(binary, workdir, planned_args))
    rate = float(planned["inputs"]["rate"])
    free = list(args)
    free[3] = "0"
    at_rate_zero = run_json(binary, workdir, ["--json", "--agents", ",".join(map(str, PLANNED))] + free,
                            validator, where + " rate 0")["planning"]
    for row, zero in zip(rows, at_rate_zero):
        n = row["agents"]
        single_args = list(args)
        single_args[2] = str(n)
        single = run_json(binary, workdir, ["--json"] + single_args, validator, f"{where} agents {n}")["report"]
        if (row["cost_without_starter"], row["cost_with_starter"]) != \
                (single["cost_without_starter"], single["cost_with_starter"]):
            fail(where, f"row {n}: costs differ from the single run")
        if (row["idle_agents_jacobian_before_switch"], row["idle_agents_jacobian_after_switch"]) != \
                (single["idle_agents"]["jacobian_before_switch"], single["idle_agents"]["jacobian_after_switch"]):
            fail(where, f"row {n}: idle agents differ from the single run")
        if (zero["elapsed_minutes_without_starter"], zero["elapsed_minutes_with_starter"]) != \
                (row["elapsed_minutes_without_starter"], row["elapsed_minutes_with_starter"]):
            fail(where, f"row {n}: elapsed times change with the rate")
        if zero["cost_without_starter"] != 0 or zero["cost_with_starter"] != 0:
            fail(where, f"row {n}: a rate of 0 costs something")
        limited = any(w["id"].endswith("stop_hours") for w in single["warnings"])
        if rate > 0 and limited == row["stop_limited"]:
            for which in ("without", "with"):
                cost = row[f"cost_{which}_starter"]
                elapsed = row[f"elapsed_minutes_{which}_starter"]
                if not math.isclose(cost, elapsed * (n + 1) * rate, rel_tol=1e-9):
                    fail(where, f"row {n}: cost {which} {cost} is not elapsed x (agents + 1) x rate")
    for mark in ("cheapest", "fastest", "fewest_agents_within_10_percent_of_fastest"):
        if sum(1 for r in rows if r[mark]) != 1:
            fail(where, f"{mark} marks {sum(1 for r in rows if r[mark])} rows")
    fastest = min(r["elapsed_minutes_without_starter"] for r in rows)
    near = min(r["agents"] for r in rows if r["elapsed_minutes_without_starter"] <= fastest * 1.1)
    if not next(r for r in rows if r["agents"] == near)["fewest_agents_within_10_percent_of_fastest"]:
        fail(where, "the fewest agents within 10 % of the fastest time are not marked")
    cheapest = min(r["cost_without_starter"] for r in rows)
    if next(r for r in rows if r["cheapest"])["cost_without_starter"] != cheapest:
        fail(where, "the cheapest row is not marked")


def check_all_faults(binary, workdir, args, obj, expected, validator, where):
    """--all-faults: the first fault listed is the default run's, and the
    text is the default run's where the file holds one fault or none."""
    listed = run_json(binary, workdir, ["--json", "--all-faults"] + args, validator, where + " --all-faults")
    if listed is None:
        return
    if obj["outcome"] == "usage":
        # No file is read: the option changes nothing.
        if listed != obj:
            fail(where, "--all-faults: the usage object differs")
        return
    if listed["schema_version"] != 4:
        fail(where, "--all-faults: schema_version is not 4")
    rest = {k: v for k, v in listed.items() if k not in ("faults", "faults_truncated", "schema_version")}
    plain = {k: v for k, v in obj.items() if k != "schema_version"}
    if rest != plain:
        fail(where, "--all-faults: the object differs from the default one beyond its faults")
    faults = listed["faults"]
    if obj["outcome"] in ("open_failure", "control_file_error"):
        if not faults or faults[0] != obj["error"]:
            fail(where, "--all-faults: the first fault listed is not the default run's")
        if obj["outcome"] == "open_failure" and len(faults) != 1:
            fail(where, "--all-faults: an open failure lists more than its one fault")
    elif faults:
        fail(where, "--all-faults: faults listed for a file that reads clean")
    if len(faults) <= 1 and not listed["faults_truncated"]:
        # The text is the default run's, followed by a block of warnings
        # where there are any.
        text = run(binary, workdir, ["--all-faults"] + args)
        if not text.startswith(expected):
            fail(where, "--all-faults: the text differs from the default run's")
        rest = text[len(expected):]
        if bool(rest) != bool(listed["warnings"]):
            fail(where, "--all-faults: a block of warnings without warnings, or warnings without their block")
        for w in listed["warnings"]:
            if w["message"].split(" ")[0].encode() not in rest:
                fail(where, "--all-faults: a warning missing from the text")


def main():
    global VERSION, BANNER
    binary, cases, schema_path, VERSION = sys.argv[1:5]
    BANNER = f"\n VCOST_MX version {VERSION}.\n\n".encode()
    with open(schema_path) as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    seen = {}
    for name in sorted(os.listdir(cases)):
        folder = os.path.join(cases, name)
        expected_path = os.path.join(folder, "expected")
        if not os.path.isfile(expected_path):
            continue
        with open(expected_path, "rb") as f:
            expected = f.read()
        args = []
        if os.path.isfile(os.path.join(folder, "args")):
            with open(os.path.join(folder, "args"), "rb") as f:
                args = [a.decode("utf-8", "surrogateescape") for a in f.read().split(b"\n")]
            if args and args[-1] == "":
                args.pop()
        workdir = folder
        if os.path.isfile(os.path.join(folder, "workdir")):
            with open(os.path.join(folder, "workdir")) as f:
                workdir = os.path.join(folder, f.read().strip())
        if expected.startswith(b"{"):
            for err in validator.iter_errors(json.loads(expected)):
                fail(name, f"schema: {err.message} at {list(err.absolute_path)}")
            continue
        if any(a.startswith("--") for a in args):
            continue
        obj = run_json(binary, workdir, ["--json"] + args, validator, name)
        if obj is None:
            continue
        seen[obj["outcome"]] = seen.get(obj["outcome"], 0) + 1
        check_against_text(name, obj, expected)
        if obj["outcome"] == "report":
            check_planning(binary, workdir, args, validator, name)
        check_all_faults(binary, workdir, args, obj, expected, validator, name)

    for args in (["--help"], ["--agents"], ["--agents", "5:1", "c", "1", "1", "1"],
                 ["--agents", "x,4", "c", "1", "1", "1"], ["--agents", "1:100001", "c", "1", "1", "1"]):
        where = " ".join(args)
        obj = run_json(binary, cases, ["--json"] + args, validator, where)
        if obj is not None:
            seen[obj["outcome"]] = seen.get(obj["outcome"], 0) + 1
            check_against_text(where, obj, run(binary, cases, args))
    for outcome in ("usage", "open_failure", "control_file_error", "not_costed", "report"):
        if outcome not in seen:
            fail("cases", f"no case gives the outcome {outcome}")
    for f in failures:
        print(f)
    print("command lines checked, by outcome:", ", ".join(f"{k} {v}" for k, v in sorted(seen.items())))
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
