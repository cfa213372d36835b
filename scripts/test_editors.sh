#!/usr/bin/env bash
# The editor integrations: packages the VS Code extension for linux-x64 and
# win32-x64 (scripts/package_vscode.sh, which takes the same options), checks
# each package's manifest, grammar, settings and bundled program, and
# tokenises control-file lines with the grammar as VS Code does.
# Usage: scripts/test_editors.sh [--linux PROGRAM] [--windows PROGRAM.exe]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/package_vscode.sh "$@"
python3 tests/vscode_manifest_check.py \
  build-vscode/vcost-mx-linux-x64.vsix linux-x64 \
  build-vscode/vcost-mx-win32-x64.vsix win32-x64
(cd editors/vscode && node test/grammar_check.js)
