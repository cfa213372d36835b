"""The module's own behaviour: the numbers it passes, the folders it runs
in, check(), plan() with and without pandas and matplotlib, how results show
in a notebook, and the program run as `vcost_mx` and `python -m vcost_mx`."""
import ast
import html
import math
import os
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
from fractions import Fraction
from pathlib import Path

import pytest

import vcost_mx
from conftest import CASES, EXAMPLES, program_json, program_run


class Float(float):
    """A float subclass that prints itself with its type's name, as numpy's float64 does."""

    def __repr__(self):
        return f"Float({float(self)!r})"


@pytest.mark.parametrize("runtime, text", [
    (10, "10"), (0.1, "0.1"), (1e-07, "1e-07"), (1e20, "1e+20"), (2.5, "2.5"), (Float(0.5), "0.5"),
    (10**30, "1000000000000000000000000000000"), (Fraction(1, 4), "0.25"),
])
def test_numbers_reach_the_program_exactly(runtime, text, monkeypatch):
    monkeypatch.chdir(EXAMPLES)
    outcome = vcost_mx.run("estimation", runtime, 8, runtime)
    assert outcome.to_dict() == program_json(["estimation", text, "8", text])


@pytest.mark.parametrize("arguments, error, words", [
    (("estimation", True, 8, 0.5), TypeError, "runtime must be a number"),
    (("estimation", 10, 8.0, 0.5), TypeError, "agents must be a whole number"),
    (("estimation", 10, False, 0.5), TypeError, "agents must be a whole number"),
    (("estimation", 10, 8, math.nan), ValueError, "rate must be a finite number"),
    (("estimation", math.inf, 8, 0.5), ValueError, "runtime must be a finite number"),
    (("estimation", 10, 8, "0.5"), TypeError, "rate must be a number"),
    (("estimation", 10, 8, 0.5, 2.0), TypeError, "itn_override must be a whole number"),
    ((b"estimation", 10, 8, 0.5), TypeError, "control_file must be a path or a string"),
])
def test_bad_numbers_are_refused_before_running(arguments, error, words, monkeypatch):
    def no_run(*_args, **_kwargs):
        raise AssertionError("the program ran")
    monkeypatch.setattr(subprocess, "run", no_run)
    with pytest.raises(error, match=words):
        vcost_mx.run(*arguments)


@pytest.mark.parametrize("agents_range, text", [
    (range(1, 5), "1:4"), (range(2, 10, 2), "2,4,6,8"), ([32, 4, 8], "32,4,8"), ("4:6", "4:6"),
    ((n for n in (3, 5)), "3,5"), (range(5, 5), ""), ([0, 4], "0,4"),
])
def test_agents_range_forms(agents_range, text, monkeypatch):
    monkeypatch.chdir(EXAMPLES)
    outcome = vcost_mx.run("estimation", 10, 8, 0.5, agents_range=agents_range)
    assert outcome.to_dict() == program_json(["--agents", text, "estimation", "10", "8", "0.5"])


def test_a_control_file_in_another_folder_reads_named_files_from_the_callers_folder(monkeypatch):
    # examples/external.vrn names external_obs.csv: from the project folder it
    # is not found, as on the command line; from examples/ it is.
    monkeypatch.chdir(EXAMPLES.parent)
    for control_file in ("examples/external", Path("examples") / "external.vrn"):
        with pytest.raises(vcost_mx.ControlFileError) as raised:
            vcost_mx.estimate(control_file, 10, 8, 0.5)
        assert raised.value.message == "Cannot open observation data file external_obs.csv"
        assert raised.value.faults[0].file == os.path.join("examples", "external.vrn")
        assert raised.value.faults[0].line == 28
    assert vcost_mx.run("examples/external", 10, 8, 0.5).to_dict() == program_json(
        ["examples/external", "10", "8", "0.5"])
    monkeypatch.chdir(EXAMPLES)
    assert vcost_mx.estimate(Path("external"), 10, 8, 0.5).to_dict() == program_json(
        ["external", "10", "8", "0.5"])["report"]


def test_a_control_file_named_like_an_option(tmp_path, monkeypatch):
    shutil.copy(EXAMPLES / "estimation.vrn", tmp_path / "--help.vrn")
    monkeypatch.chdir(tmp_path)
    outcome = vcost_mx.run("--help", 10, 8, 0.5)
    assert outcome.kind == "report"
    assert outcome.inputs["control_file"] == "./--help.vrn"


def test_errors_carry_the_programs_messages(monkeypatch):
    monkeypatch.chdir(CASES / "param_file_parameters_not_costed")
    with pytest.raises(vcost_mx.NotCostedError) as raised:
        vcost_mx.estimate("case", 10, 4, 0.5)
    assert raised.value.gate == "file_parameters"
    assert str(raised.value) == program_json(["case", "10", "4", "0.5"])["error"]["message"]
    monkeypatch.chdir(EXAMPLES)
    with pytest.raises(vcost_mx.OpenFailureError, match="^Cannot open VORN control file nocase.vrn.$"):
        vcost_mx.estimate("nocase", 10, 8, 0.5)
    with pytest.raises(vcost_mx.UsageError) as raised:
        vcost_mx.estimate("estimation", 10, 0, 0.5)
    assert (raised.value.reason, raised.value.argument, raised.value.value) == ("out_of_range", "agents", "0")
    assert isinstance(raised.value, ValueError)
    with pytest.raises(vcost_mx.UsageError) as raised:
        vcost_mx.plan("estimation", 10, 0.5, agents="8:4")
    assert raised.value.argument == "--agents"


def test_check_lists_every_fault_and_warning(monkeypatch):
    folder = CASES / "all_faults_several_sections"
    monkeypatch.chdir(folder)
    casename = (folder / "args").read_text().split("\n")[1]
    result = vcost_mx.check(casename)
    wanted = program_json(["--all-faults", casename, "1", "1", "0"])
    assert not result.ok
    assert [f.to_dict() for f in result.faults] == wanted["faults"] and len(result.faults) > 1
    assert [w.to_dict() for w in result.warnings] == wanted["warnings"]
    monkeypatch.chdir(EXAMPLES)
    assert vcost_mx.check("estimation").ok


def test_check_shows_warnings_of_a_file_without_faults(tmp_path, monkeypatch):
    # The bundled example with observation h02 named h01: names given twice are
    # warnings at both places, and no fault.
    text = (EXAMPLES / "estimation.vrn").read_text()
    (tmp_path / "case.vrn").write_text(text.replace("\nh02 ", "\nh01 "))
    monkeypatch.chdir(tmp_path)
    result = vcost_mx.check("case")
    assert result.ok
    assert [(w.code, w.line) for w in result.warnings] == [("WD03", 36), ("WD04", 37)]
    assert [w.to_dict() for w in result.warnings] == program_json(["--all-faults", "case", "1", "1", "0"])["warnings"]
    assert html.escape(result.warnings[0].message) in result._repr_html_()


def test_plan_rows_table_and_chart(monkeypatch):
    monkeypatch.chdir(EXAMPLES)
    rows = vcost_mx.plan("estimation", 10, 0.5, agents=range(1, 21))
    wanted = program_json(["--agents", "1:20", "estimation", "10", "1", "0.5"])["planning"]
    assert rows.to_dicts() == wanted
    assert [r.agents for r in rows] == list(range(1, 21))
    assert rows.cheapest.agents == next(r["agents"] for r in wanted if r["cheapest"])
    assert rows.fastest.agents == next(r["agents"] for r in wanted if r["fastest"])

    pandas = pytest.importorskip("pandas")
    frame = rows.to_pandas()
    assert isinstance(frame, pandas.DataFrame)
    assert list(frame.index) == list(range(1, 21))
    assert frame.loc[3, "cost_without_starter"] == wanted[2]["cost_without_starter"]
    assert frame["cheapest"].sum() == 1

    matplotlib = pytest.importorskip("matplotlib")
    matplotlib.use("Agg")
    ax = rows.plot()
    assert [line.get_label() for line in ax.get_lines()] == ["cost without mx starter", "cost with mx starter"]
    assert list(ax.get_lines()[0].get_xdata()) == list(range(1, 21))


@pytest.mark.parametrize("module, method", [("pandas", "to_pandas"), ("matplotlib.pyplot", "plot")])
def test_plan_without_pandas_or_matplotlib(module, method, monkeypatch):
    monkeypatch.chdir(EXAMPLES)
    rows = vcost_mx.plan("estimation", 10, 0.5, agents=[4, 8])
    monkeypatch.setitem(sys.modules, module, None)  # import of it now fails
    package = module.split(".")[0]
    with pytest.raises(ImportError, match=f"needs {package}, which is not installed: pip install {package}"):
        getattr(rows, method)()
    # The chart of a notebook needs neither.
    ElementTree.fromstring(rows._repr_svg_())


def test_notebook_shows_the_report_and_the_chart(monkeypatch):
    monkeypatch.chdir(EXAMPLES)
    outcome = vcost_mx.run("estimation", 10, 8, 0.5, agents_range=range(1, 30))
    page = outcome._repr_html_()
    for text in ("1350.00", "1305.00", "Number of iterations used for cost estimation", "<svg"):
        assert text in page
    svg = ElementTree.fromstring(outcome.planning._repr_svg_())
    lines = svg.findall("{http://www.w3.org/2000/svg}polyline")
    assert len(lines) == 4
    assert all(len(line.get("points").split()) == 29 for line in lines)
    fault = vcost_mx.run("nocase", 10, 8, 0.5)._repr_html_()
    assert "Cannot open VORN control file nocase.vrn." in fault


COMMAND_LINES = [
    ["estimation", "10", "8", "0.5"],
    ["--json", "--agents", "1:3", "estimation", "10", "8", "0.5"],
    ["--all-faults", "nocase", "10", "8", "0.5"],
    ["estimation,10,8,0.5"],
    [],
    ["--help"],
    ["--agents"],
    ["a name with blanks", "10", "8", "0.5", "3"],
]


@pytest.mark.parametrize("args", COMMAND_LINES, ids=lambda a: " ".join(a) or "no arguments")
def test_console_script_and_module_run_the_program(args):
    out, err, status = program_run(args, cwd=EXAMPLES)
    script = Path(sys.executable).parent / ("vcost_mx.exe" if os.name == "nt" else "vcost_mx")
    assert script.exists()
    for command in ([str(script), *args], [sys.executable, "-m", "vcost_mx", *args]):
        done = subprocess.run(command, cwd=EXAMPLES, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
        assert (done.stdout, done.returncode, done.stderr) == (out, status, err)


def test_console_script_passes_the_exit_status_on(tmp_path):
    # The program's status is 0 on every path; a signal's shows through exec too.
    done = subprocess.run([sys.executable, "-m", "vcost_mx", "--lsp"], input=b"", stdout=subprocess.PIPE,
                          check=False)
    direct = subprocess.run([vcost_mx.program_path(), "--lsp"], input=b"", stdout=subprocess.PIPE, check=False)
    assert (done.returncode, done.stdout) == (direct.returncode, direct.stdout)
    assert done.returncode != 0  # the server's status for an end of input without exit


def test_the_package_reads_as_python_3_9():
    folder = Path(vcost_mx.__file__).parent
    for source in folder.glob("*.py"):
        ast.parse(source.read_text(encoding="utf-8"), str(source), feature_version=(3, 9))


def readme_script():
    text = (EXAMPLES.parent / "README.md").read_text(encoding="utf-8")
    section = text[text.index("\n## From Python\n"):]
    start = section.index("```python\n") + len("```python\n")
    return section[start:section.index("```\n", start)]


@pytest.mark.parametrize("change, status, output", [
    ({}, 0, "launching: 5310.00 for 30 iterations\nstarted\n"),
    ({"BUDGET = 8000.0": "BUDGET = 5000.0"}, 1, "refused: the run would cost 5310.00, above 5000.00\n"),
    ({'"\\n30 0.005': '"\\nten 0.005'}, 1,
     "fault FR07 at line 9: Illegal entry on line 9 of file case.vrn. Check with VORNCHEK.\n"),
], ids=["launches", "refuses above the budget", "stops at a fault"])
def test_readme_script(change, status, output, tmp_path):
    script = readme_script()
    launch = 'LAUNCH = ["vorn_mx", "case"]'
    assert launch in script
    script = script.replace(launch, f'LAUNCH = [{sys.executable!r}, "-c", "print(\\"started\\")"]')
    for old, new in change.items():
        assert old in script
        script = script.replace(old, new)
    (tmp_path / "examples").mkdir()
    shutil.copy(EXAMPLES / "estimation.vrn", tmp_path / "examples")
    done = subprocess.run([sys.executable, "-c", script], cwd=tmp_path, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, check=False, text=True)
    assert (done.returncode, done.stdout) == (status, output)
