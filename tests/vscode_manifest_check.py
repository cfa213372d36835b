#!/usr/bin/env python3
"""Checks the VS Code extension packages made by scripts/package_vscode.sh.

Usage: vscode_manifest_check.py PACKAGE.vsix TARGET [PACKAGE.vsix TARGET ...]
  TARGET: linux-x64 or win32-x64

Each .vsix (a zip) must declare its target platform, the language "vorn" for
*.vrn in any letter case, its TextMate grammar (present and readable), the
settings vcost_mx.runtime/agents/rate/itnOverride/path and no setting whose
name is not in camelCase, a main script that is present and is one bundle
(it holds the language protocol's client and loads nothing but Node.js's own
modules and vscode), no node_modules tree, the page of faults at
docs/faults.md (which the program's diagnostics link to, beside its bin/),
and bundle the vcost_mx program of that platform, stripped of its symbols:
an x86-64 ELF executable linked statically (no program interpreter, no
shared library) for linux-x64, an x86-64 PE executable for win32-x64, and no
program of the other platform.
"""
import fnmatch
import json
import re
import struct
import subprocess
import sys
import zipfile

PROGRAMS = {"linux-x64": "extension/bin/vcost_mx", "win32-x64": "extension/bin/vcost_mx.exe"}


def elf_x86_64(data):
    # e_ident: magic, 64-bit class, little endian; e_machine 62 (x86-64).
    return len(data) > 20 and data[:4] == b"\x7fELF" and data[4] == 2 and data[5] == 1 and \
        struct.unpack_from("<H", data, 18)[0] == 62


def elf_sections_and_segments(data):
    """The section names and program header types of a 64-bit ELF file."""
    phoff, shoff = struct.unpack_from("<QQ", data, 0x20)
    phentsize, phnum, shentsize, shnum, shstrndx = struct.unpack_from("<HHHHH", data, 0x36)
    segments = [struct.unpack_from("<I", data, phoff + i * phentsize)[0] for i in range(phnum)]
    headers = [struct.unpack_from("<IIQQQQ", data, shoff + i * shentsize) for i in range(shnum)]
    names = []
    if headers and shstrndx < len(headers):
        strtab = headers[shstrndx][4]
        for h in headers:
            start = strtab + h[0]
            names.append(data[start:data.index(b"\0", start)].decode("ascii", "replace"))
    return names, segments


PT_DYNAMIC, PT_INTERP = 2, 3


def pe_symbols(data):
    """The COFF symbol table's offset and count (both 0 once stripped)."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    return struct.unpack_from("<II", data, pe + 12)


def node_builtins():
    out = subprocess.run(["node", "-p", "require('module').builtinModules.join('\\n')"],
                         check=True, capture_output=True, text=True).stdout
    return set(out.split())


def pe_x86_64(data):
    # MZ header, e_lfanew at 0x3c, "PE\0\0", machine 0x8664.
    if len(data) < 0x40 or data[:2] != b"MZ":
        return False
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    return len(data) >= pe + 6 and data[pe:pe + 4] == b"PE\0\0" and struct.unpack_from("<H", data, pe + 4)[0] == 0x8664


def check(path, target):
    problems = []
    with zipfile.ZipFile(path) as z:
        names = set(z.namelist())
        manifest = z.read("extension.vsixmanifest").decode("utf-8")
        m = re.search(r'TargetPlatform="([^"]*)"', manifest)
        if not m or m.group(1) != target:
            problems.append("vsixmanifest TargetPlatform is %s, not %s" % (m.group(1) if m else "missing", target))
        pkg = json.loads(z.read("extension/package.json"))
        contributes = pkg.get("contributes", {})

        languages = [lang for lang in contributes.get("languages", []) if lang.get("id") == "vorn"]
        if not languages:
            problems.append("no language vorn")
        else:
            lang = languages[0]
            for name in ("case.vrn", "CASE.VRN", "Case.Vrn", "case.vRn"):
                by_extension = any(name.endswith(e) for e in lang.get("extensions", []))
                by_pattern = any(fnmatch.fnmatchcase(name, p) for p in lang.get("filenamePatterns", []))
                if not (by_extension or by_pattern):
                    problems.append("%s is not of the language vorn" % name)
            conf = lang.get("configuration", "").lstrip("./")
            if "extension/" + conf not in names:
                problems.append("language configuration %s missing" % conf)
            else:
                json.loads(z.read("extension/" + conf))

        grammars = [g for g in contributes.get("grammars", []) if g.get("language") == "vorn"]
        if not grammars:
            problems.append("no grammar for vorn")
        else:
            g = grammars[0]
            member = "extension/" + g.get("path", "").lstrip("./")
            if member not in names:
                problems.append("grammar %s missing" % member)
            else:
                grammar = json.loads(z.read(member))
                if grammar.get("scopeName") != g.get("scopeName"):
                    problems.append("grammar scope %s, declared %s" % (grammar.get("scopeName"), g.get("scopeName")))
                for rule in ("signature", "comment-line", "section-header", "number", "double-quoted"):
                    if rule not in grammar.get("repository", {}):
                        problems.append("grammar has no rule %s" % rule)

        properties = contributes.get("configuration", {}).get("properties", {})
        for setting in ("vcost_mx.runtime", "vcost_mx.agents", "vcost_mx.rate", "vcost_mx.itnOverride",
                        "vcost_mx.path"):
            if setting not in properties:
                problems.append("setting %s missing" % setting)
        for setting in properties:
            if not re.fullmatch(r"vcost_mx\.[a-z][A-Za-z0-9]*", setting):
                problems.append("setting %s is not named vcost_mx.<name in camelCase>" % setting)

        main = "extension/" + pkg.get("main", "").lstrip("./")
        if not main.endswith(".js"):
            main += ".js"
        if main not in names:
            problems.append("main script %s missing" % main)
        else:
            # One bundle: the language client inside, nothing loaded from
            # node_modules or from other files of the package.
            script = z.read(main).decode("utf-8")
            allowed = node_builtins() | {"vscode"}
            for module in sorted(set(re.findall(r"""\brequire\(\s*["']([^"']+)["']\s*\)""", script))):
                if module.removeprefix("node:") not in allowed:
                    problems.append("%s loads %s, which is not in the bundle" % (main, module))
            for method in ("initialize", "workspace/didChangeConfiguration", "textDocument/didOpen"):
                if '"%s"' % method not in script:
                    problems.append("%s holds no language client (no %s)" % (main, method))
        modules = sorted(n for n in names if n.startswith("extension/node_modules/"))
        if modules:
            problems.append("a node_modules tree is packaged (%s, ...)" % modules[0])
        if "extension/docs/faults.md" not in names:
            problems.append("docs/faults.md not bundled")
        elif b"\n### WC01\n" not in z.read("extension/docs/faults.md"):
            problems.append("docs/faults.md has no entry for WC01")
        if any(n.startswith("extension/node_modules/@vscode/vsce/") for n in names):
            problems.append("the packaging tool is bundled")

        program = PROGRAMS[target]
        for other_target, other in PROGRAMS.items():
            if other_target != target and other in names:
                problems.append("%s bundles %s of %s" % (target, other, other_target))
        if program not in names:
            problems.append("%s missing" % program)
        else:
            data = z.read(program)
            if target == "linux-x64" and not elf_x86_64(data):
                problems.append("%s is not an x86-64 ELF executable" % program)
            if target == "win32-x64" and not pe_x86_64(data):
                problems.append("%s is not an x86-64 PE executable" % program)
            if target == "linux-x64" and (z.getinfo(program).external_attr >> 16) & 0o111 == 0:
                problems.append("%s is not marked executable" % program)
            if target == "linux-x64" and elf_x86_64(data):
                sections, segments = elf_sections_and_segments(data)
                if PT_INTERP in segments or PT_DYNAMIC in segments:
                    problems.append("%s is not linked statically" % program)
                if ".symtab" in sections or any(n.startswith(".debug_") for n in sections):
                    problems.append("%s is not stripped" % program)
            if target == "win32-x64" and pe_x86_64(data) and pe_symbols(data) != (0, 0):
                problems.append("%s is not stripped" % program)
    return problems


def main(argv):
    if len(argv) < 3 or len(argv) % 2 == 0:
        print(__doc__, file=sys.stderr)
        return 2
    failed = False
    for path, target in zip(argv[1::2], argv[2::2]):
        if target not in PROGRAMS:
            print("%s: unknown target %s" % (path, target), file=sys.stderr)
            return 2
        problems = check(path, target)
        for p in problems:
            print("%s: %s" % (path, p))
        print("%s: %s" % (path, "FAILED" if problems else "ok (%s)" % target))
        failed = failed or bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
