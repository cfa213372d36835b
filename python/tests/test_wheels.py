"""The two wheels: their tags, what they hold, the version, and the module's
way to the Windows program (checked here with the platform set to Windows:
no Windows Python runs on this machine)."""
import base64
import hashlib
import subprocess
import sys
import zipfile

import pytest

from conftest import project_version, wheel

LINUX_TAG = "manylinux_2_17_x86_64.manylinux2014_x86_64"
MODULE = ["vcost_mx/__init__.py", "vcost_mx/__main__.py", "vcost_mx/_outcome.py", "vcost_mx/_program.py",
          "vcost_mx/_render.py"]


def metadata(archive, name):
    version = project_version()
    return archive.read(f"vcost_mx-{version}.dist-info/{name}").decode()


@pytest.mark.parametrize("platform, tags, program, magic", [
    (LINUX_TAG, ["py3-none-manylinux_2_17_x86_64", "py3-none-manylinux2014_x86_64"], "vcost_mx/bin/vcost_mx",
     b"\x7fELF"),
    ("win_amd64", ["py3-none-win_amd64"], "vcost_mx/bin/vcost_mx.exe", b"MZ"),
])
def test_wheel_tags_and_contents(platform, tags, program, magic):
    path = wheel(platform)
    version = project_version()
    assert path.name == f"vcost_mx-{version}-py3-none-{platform}.whl"
    with zipfile.ZipFile(path) as archive:
        info = metadata(archive, "WHEEL").splitlines()
        assert [line[5:] for line in info if line.startswith("Tag: ")] == tags
        assert "Root-Is-Purelib: false" in info
        assert f"Version: {version}" in metadata(archive, "METADATA").splitlines()
        assert "Requires-Python: >=3.9" in metadata(archive, "METADATA").splitlines()
        assert "vcost_mx = vcost_mx.__main__:main" in metadata(archive, "entry_points.txt")
        names = sorted(n for n in archive.namelist() if not n.startswith(f"vcost_mx-{version}.dist-info/"))
        assert names == sorted(MODULE + [program])
        assert archive.read(program).startswith(magic)
        assert (archive.getinfo(program).external_attr >> 16) & 0o111 == 0o111
        # Every file is listed in RECORD with its hash.
        record = {}
        for line in metadata(archive, "RECORD").splitlines():
            name, digest, _ = line.rsplit(",", 2)
            record[name] = digest
        for name in names:
            digest = base64.urlsafe_b64encode(hashlib.sha256(archive.read(name)).digest()).rstrip(b"=").decode()
            assert record[name] == f"sha256={digest}"


def test_both_wheels_hold_the_same_module():
    with zipfile.ZipFile(wheel(LINUX_TAG)) as linux, zipfile.ZipFile(wheel("win_amd64")) as windows:
        assert [linux.read(n) for n in MODULE] == [windows.read(n) for n in MODULE]


def test_linux_program_is_static_and_stripped():
    with zipfile.ZipFile(wheel(LINUX_TAG)) as archive:
        elf = archive.read("vcost_mx/bin/vcost_mx")
    # No program header asks for an interpreter (the dynamic loader): PT_INTERP is 3.
    phoff = int.from_bytes(elf[0x20:0x28], "little")
    size = int.from_bytes(elf[0x36:0x38], "little")
    count = int.from_bytes(elf[0x38:0x3A], "little")
    types = [int.from_bytes(elf[phoff + i * size:phoff + i * size + 4], "little") for i in range(count)]
    assert 3 not in types and 2 not in types  # neither PT_INTERP nor PT_DYNAMIC
    assert b".symtab" not in elf


FIND = ("import sys; sys.platform = {platform!r}; sys.path.insert(0, {folder!r}); import vcost_mx; "
        "print(vcost_mx.program_path())")


@pytest.mark.parametrize("platform", ["win32", "cygwin"])
def test_windows_module_finds_the_exe(platform, tmp_path):
    with zipfile.ZipFile(wheel("win_amd64")) as archive:
        archive.extractall(tmp_path)
    done = subprocess.run([sys.executable, "-I", "-c", FIND.format(platform=platform, folder=str(tmp_path))],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False, text=True)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip() == str(tmp_path / "vcost_mx" / "bin" / "vcost_mx.exe")


def test_a_wheel_for_another_system_says_so(tmp_path):
    with zipfile.ZipFile(wheel("win_amd64")) as archive:
        archive.extractall(tmp_path)
    done = subprocess.run([sys.executable, "-I", "-c", FIND.format(platform="linux", folder=str(tmp_path))],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False, text=True)
    assert "FileNotFoundError: vcost_mx: the package holds no program at" in done.stderr
    assert "install the wheel made for this system" in done.stderr
    # The console script says the same and fails, rather than running something else.
    script = ("import sys; sys.path.insert(0, {folder!r}); from vcost_mx.__main__ import main; "
              "sys.exit(main(['--help']))").format(folder=str(tmp_path))
    done = subprocess.run([sys.executable, "-I", "-c", script], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          check=False, text=True)
    assert done.returncode == 127 and "holds no program" in done.stderr


def test_main_without_exec_passes_output_and_status_on(capfd):
    # The path Windows takes (no exec): the program as a child, its status returned.
    from vcost_mx.__main__ import main
    assert main(["--help"]) == 0
    assert "VCOST_MX version" in capfd.readouterr().out
