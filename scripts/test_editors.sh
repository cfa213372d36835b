#!/usr/bin/env bash
# The editor integrations: packages the VS Code extension for linux-x64 and
# win32-x64 (scripts/package_vscode.sh, which takes the same options), checks
# each package's manifest, grammar, settings, bundled script and bundled
# program, tokenises control-file lines with the grammar as VS Code does, runs
# the Linux package's program (linked statically) on the bundled example, and
# runs the README's Neovim setup in Neovim with that program as the vcost_mx
# on PATH.
# Usage: scripts/test_editors.sh [--linux PROGRAM] [--windows PROGRAM.exe]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/package_vscode.sh "$@"
python3 tests/vscode_manifest_check.py \
  build-vscode/vcost-mx-linux-x64.vsix linux-x64 \
  build-vscode/vcost-mx-win32-x64.vsix win32-x64
(cd editors/vscode && node test/grammar_check.js)
need=()
command -v nvim >/dev/null 2>&1 || need+=(neovim)
command -v file >/dev/null 2>&1 || need+=(file)
./scripts/apt_install.sh ${need[@]+"${need[@]}"}
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("extension/bin/vcost_mx", sys.argv[2])' \
  build-vscode/vcost-mx-linux-x64.vsix "$unpacked"
program=$unpacked/extension/bin/vcost_mx
chmod +x "$program"
# The Linux package's program loads no library, and prints the bundled
# example's report.
file "$program" | grep -q 'statically linked' || { file "$program"; echo "FAILED: the Linux package's program is not statically linked"; exit 1; }
if ldd "$program" >"$unpacked/ldd" 2>&1 || ! grep -q 'not a dynamic executable' "$unpacked/ldd"; then
  cat "$unpacked/ldd"
  echo "FAILED: ldd does not call the Linux package's program a static executable"
  exit 1
fi
(cd examples && "$program" estimation 10 8 0.5) >"$unpacked/report"
cmp -s "$unpacked/report" tests/cases/example_estimation/expected ||
  { diff "$unpacked/report" tests/cases/example_estimation/expected; echo "FAILED: the Linux package's program does not print the example's report"; exit 1; }
echo "the Linux package's program: static, and prints the example's report"
./tests/neovim_readme_check.sh . "$program"
