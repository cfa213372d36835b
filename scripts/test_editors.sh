#!/usr/bin/env bash
# The editor integrations: packages the VS Code extension for linux-x64 and
# win32-x64 (scripts/package_vscode.sh, which takes the same options), checks
# each package's manifest, grammar, settings, bundled script and bundled
# program, tokenises control-file lines with the grammar as VS Code does, and
# runs the README's Neovim setup in Neovim with the Linux package's program as
# the vcost_mx on PATH.
# Usage: scripts/test_editors.sh [--linux PROGRAM] [--windows PROGRAM.exe]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/package_vscode.sh "$@"
python3 tests/vscode_manifest_check.py \
  build-vscode/vcost-mx-linux-x64.vsix linux-x64 \
  build-vscode/vcost-mx-win32-x64.vsix win32-x64
(cd editors/vscode && node test/grammar_check.js)
command -v nvim >/dev/null 2>&1 || ./scripts/apt_install.sh neovim
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract("extension/bin/vcost_mx", sys.argv[2])' \
  build-vscode/vcost-mx-linux-x64.vsix "$unpacked"
chmod +x "$unpacked/extension/bin/vcost_mx"
./tests/neovim_readme_check.sh . "$unpacked/extension/bin/vcost_mx"
