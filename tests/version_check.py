#!/usr/bin/python3
"""Checks that every file holding vcost_mx's version as text holds the
project's version, the one CMakeLists.txt gives project() (the program, the
page and the JSON object take theirs from the build).

  - the npm manifests of the page and of the VS Code extension, and their
    lock files: the version as npm writes it, major.minor.patch (2.1 is 2.1.0);
  - the README and the manual page: the banner in their examples, the
    manual's title line, the names of the packages and what --version prints;
  - the Python package: the version of its pyproject.toml and its
    __version__.

Every pattern must match at least once, so that a rewording that leaves a
version out of its reach fails here rather than going stale.

Usage: version_check.py <project version> <source folder>
"""
import json
import os
import re
import sys

# The npm manifests: package.json's "version", and in package-lock.json the
# same at the top and for the package itself (packages[""]).
MANIFESTS = ["web", "editors/vscode"]

# Text that states the version: the file, and a pattern whose group is the version.
VERSION = r"([0-9]+(?:\.[0-9]+)+)"
TEXTS = [
    ("README.md", r"VCOST_MX version " + VERSION + r"\.\n"),
    ("README.md", r"vcost_mx_" + VERSION + r"_amd64\.deb"),
    ("README.md", r"vcost_mx-" + VERSION + r"-win64"),
    ("man/vcost_mx.1", r'^\.TH .* "vcost_mx ' + VERSION + r'"'),
    ("man/vcost_mx.1", r"VCOST_MX version " + VERSION + r"\.\n"),
    ("README.md", r"vcost_mx-" + VERSION + r"-py3-none-"),
    ("README.md", r"`--version` .*\(`vcost_mx " + VERSION + r"`\)"),
    ("man/vcost_mx.1", r'^\.BR "vcost_mx ' + VERSION + r'" \.$'),
    ("python/pyproject.toml", r'^version = "' + VERSION + r'"$'),
    ("python/vcost_mx/__init__.py", r'^__version__ = "' + VERSION + r'"$'),
]


def npm_version(version):
    parts = version.split(".")
    return ".".join(parts + ["0"] * (3 - len(parts)))


def manifest_versions(source, folder):
    """(where, version) of each version stated in the folder's manifests."""
    found = []
    with open(os.path.join(source, folder, "package.json"), encoding="utf-8") as f:
        found.append((f"{folder}/package.json", json.load(f).get("version")))
    with open(os.path.join(source, folder, "package-lock.json"), encoding="utf-8") as f:
        lock = json.load(f)
    found.append((f"{folder}/package-lock.json", lock.get("version")))
    found.append((f'{folder}/package-lock.json packages[""]', lock.get("packages", {}).get("", {}).get("version")))
    return found


def text_versions(source, name, pattern):
    """(where, version) of each match of `pattern` in the file."""
    with open(os.path.join(source, name), encoding="utf-8") as f:
        text = f.read()
    found = []
    for m in re.finditer(pattern, text, re.MULTILINE):
        line = text.count("\n", 0, m.start()) + 1
        found.append((f"{name}:{line}", m.group(1)))
    return found


def main():
    version, source = sys.argv[1:3]
    failures = []
    checked = 0
    for folder in MANIFESTS:
        for where, stated in manifest_versions(source, folder):
            checked += 1
            if stated != npm_version(version):
                failures.append(f"{where}: version {stated!r}, the project's is {npm_version(version)!r}")
    for name, pattern in TEXTS:
        found = text_versions(source, name, pattern)
        if not found:
            failures.append(f"{name}: nothing matches {pattern!r}")
        for where, stated in found:
            checked += 1
            if stated != version:
                failures.append(f"{where}: version {stated}, the project's is {version}")
    for f in failures:
        print(f)
    print(f"{checked} versions checked against {version}, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
