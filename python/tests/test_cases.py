"""Every end-to-end case whose command line the module can express, run
through the module: run(...).to_dict() is the program's JSON object for the
same command line, and estimate() returns its report or raises the error of
its outcome with every fault (those of --all-faults)."""
import json

import pytest

import vcost_mx
from conftest import CASES, program_json

OPTIONS = ("--json", "--all-faults")


def read_case(folder):
    args_file = folder / "args"
    args = args_file.read_text(encoding="utf-8").split("\n") if args_file.exists() else []
    if args and args[-1] == "":
        args.pop()
    workdir = folder
    if (folder / "workdir").exists():
        workdir = folder / (folder / "workdir").read_text().strip()
    return args, workdir


def number(text, whole):
    """The Python number that the module passes to the program as exactly
    `text`, or None when no number gives that text."""
    try:
        if str(int(text)) == text:
            return int(text)
    except ValueError:
        pass
    if whole:
        return None
    try:
        value = float(text)
    except ValueError:
        return None
    return value if repr(value) == text else None


def api_call(args):
    """(keyword arguments of run(), options as given) of a case's command
    line, or None when the module cannot express it (another option order,
    comma-separated arguments, an argument that is no number of its kind)."""
    options = {"all_faults": False, "agents_range": None}
    given = []
    rest = list(args)
    while rest and rest[0] in ("--json", "--all-faults", "--agents"):
        word = rest.pop(0)
        if word in given:
            return None
        given.append(word)
        if word == "--all-faults":
            options["all_faults"] = True
        elif word == "--agents":
            if not rest:
                return None
            options["agents_range"] = rest.pop(0)
            given.append(options["agents_range"])
    if len(rest) not in (4, 5) or "," in rest[0] or rest[0].strip() != rest[0] or not rest[0]:
        return None
    if rest[0].startswith("--"):
        return None
    kinds = (False, True, False, True)
    values = [number(text, whole) for text, whole in zip(rest[1:], kinds)]
    if any(v is None for v in values):
        return None
    call = dict(control_file=rest[0], runtime=values[0], agents=values[1], rate=values[2],
                itn_override=values[3] if len(values) == 4 else None, **options)
    return call, given


CASE_FOLDERS = sorted(p for p in CASES.iterdir() if (p / "expected").exists())
CALLS = {p.name: api_call(read_case(p)[0]) for p in CASE_FOLDERS}
EXPRESSIBLE = [p for p in CASE_FOLDERS if CALLS[p.name] is not None]


def test_the_cases_of_each_kind_are_expressed():
    # A change to the cases' layout that leaves the module's test nothing to
    # run fails here: a case of each outcome and of each option is among them.
    names = {p.name for p in EXPRESSIBLE}
    wanted = {"example_estimation", "example_external", "example_pareto", "example_regularisation",
              "all_faults_external_file", "all_faults_json_external_file", "options_json_agents_not_a_number",
              "options_agents_backwards_range"}
    assert wanted <= names, sorted(wanted - names)


def program_args(call):
    args = []
    if call["all_faults"]:
        args.append("--all-faults")
    if call["agents_range"] is not None:
        args += ["--agents", call["agents_range"]]
    args += [call["control_file"], repr(call["runtime"]), str(call["agents"]), repr(call["rate"])]
    if call["itn_override"] is not None:
        args.append(str(call["itn_override"]))
    return args


@pytest.mark.parametrize("folder", EXPRESSIBLE, ids=lambda p: p.name)
def test_case_through_the_module(folder, monkeypatch):
    args, workdir = read_case(folder)
    call, given = CALLS[folder.name]
    monkeypatch.chdir(workdir)
    # The case's own command line with --json: the object the module must give.
    wanted = program_json([a for a in args if a != "--json"])
    outcome = vcost_mx.run(**call)
    assert outcome.to_dict() == wanted
    if "--json" in given:
        assert wanted == json.loads((folder / "expected").read_text(encoding="utf-8"))
    assert outcome.kind == wanted["outcome"]

    everything = program_json(["--all-faults", *program_args(call)[1 if call["all_faults"] else 0:]])
    plain = program_json([a for a in program_args(call) if a != "--all-faults"])
    kwargs = {k: v for k, v in call.items() if k != "all_faults"}
    errors = {"usage": vcost_mx.UsageError, "open_failure": vcost_mx.OpenFailureError,
              "control_file_error": vcost_mx.ControlFileError, "not_costed": vcost_mx.NotCostedError}
    if wanted["outcome"] == "report":
        report = vcost_mx.estimate(**kwargs)
        assert report.to_dict() == wanted["report"]
        assert report.cost_without_starter == wanted["report"]["cost_without_starter"]
        assert report.iterations_costed == wanted["report"]["specifications"]["iterations_costed"]
        assert [w.to_dict() for w in outcome.warnings] == wanted["warnings"]
        return
    with pytest.raises(errors[wanted["outcome"]]) as raised:
        vcost_mx.estimate(**kwargs)
    error = raised.value
    if wanted["outcome"] == "usage":
        assert error.message == wanted["usage"]["text"].strip("\n")
        assert (error.reason, error.argument, error.value) == (
            wanted["usage"]["reason"], wanted["usage"]["argument"], wanted["usage"]["value"])
        return
    # The message is the one the command line reports without options.
    assert error.message == plain["error"]["message"]
    if wanted["outcome"] == "not_costed":
        assert error.gate == wanted["gate"]
        return
    assert [f.to_dict() for f in error.faults] == everything["faults"]
    assert error.faults[0].to_dict() == plain["error"]
    first = everything["faults"][0]
    assert (error.faults[0].code, error.faults[0].file, error.faults[0].line) == (
        first["code"], first["file"], first["line"])
    assert error.faults[0].columns == (tuple(first["columns"]) if first["columns"] else None)
