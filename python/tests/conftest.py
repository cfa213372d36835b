"""What the Python package's tests share: the project's folders, the wheels
made by scripts/build_wheels.sh, and the program the installed package holds
(run directly, to compare the module's results with the program's own)."""
import json
import os
import subprocess
from pathlib import Path

import pytest

SOURCE = Path(os.environ.get("VCOST_MX_SOURCE", Path(__file__).resolve().parents[2]))
WHEELS = Path(os.environ.get("VCOST_MX_WHEELS", SOURCE / "build-wheels"))
CASES = SOURCE / "tests" / "cases"
EXAMPLES = SOURCE / "examples"


def project_version():
    for line in (SOURCE / "CMakeLists.txt").read_text().splitlines():
        if line.startswith("project(vcost_mx VERSION "):
            return line.split()[2]
    raise AssertionError("no project() version in CMakeLists.txt")


def wheel(platform_part):
    found = sorted(WHEELS.glob(f"vcost_mx-*-py3-none-*{platform_part}*.whl"))
    assert len(found) == 1, f"one {platform_part} wheel in {WHEELS}, found {found}"
    return found[0]


def program():
    import vcost_mx
    return vcost_mx.program_path()


def program_run(args, cwd=None):
    """The program's standard output and standard error (bytes) and exit
    status: a refused command line says on standard error why."""
    done = subprocess.run([program(), *args], cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          check=False)
    return done.stdout, done.stderr, done.returncode


def program_json(args, cwd=None):
    out, _, status = program_run(["--json", *args], cwd)
    assert status == 0
    return json.loads(out)


@pytest.fixture(scope="session", autouse=True)
def installed_package():
    """The tests run on the package installed from the wheel, never on the source folder."""
    import vcost_mx
    assert "site-packages" in vcost_mx.__file__, vcost_mx.__file__
    return vcost_mx
