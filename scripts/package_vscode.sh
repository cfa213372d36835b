#!/usr/bin/env bash
# Packages the VS Code extension (editors/vscode) as one .vsix per platform,
# each holding the extension bundled into one script (dist/extension.js, made
# with esbuild: no node_modules), that platform's vcost_mx in its bin/ folder
# and the page of faults in docs/ (the server links each finding's code to its
# entry there, found beside its bin/, so the links work offline):
#   build-vscode/vcost-mx-linux-x64.vsix   with the static Linux executable
#   build-vscode/vcost-mx-win32-x64.vsix   with the Windows executable
# Usage: scripts/package_vscode.sh [--linux PROGRAM] [--windows PROGRAM.exe]
# Without --linux, build-static/vcost_mx (scripts/build_static.sh: linked
# statically, so it starts on any x86-64 Linux); without --windows,
# build-win/vcost_mx.exe (scripts/build_windows.sh --target vcost_mx). Only
# the programs are built, brought up to date; each is stripped of its symbols
# in the package. The extension's npm packages come from its package-lock.json.
set -euo pipefail
cd "$(dirname "$0")/.."
linux_bin=""
windows_bin=""
while [ $# -gt 0 ]; do
  case $1 in
    --linux) linux_bin=${2:?}; shift 2 ;;
    --windows) windows_bin=${2:?}; shift 2 ;;
    *) echo "usage: $0 [--linux PROGRAM] [--windows PROGRAM.exe]" >&2; exit 2 ;;
  esac
done
command -v npm >/dev/null 2>&1 || ./scripts/apt_install.sh nodejs npm
if [ -z "$linux_bin" ]; then
  linux_bin=build-static/vcost_mx
  ./scripts/build_static.sh
fi
if [ -z "$windows_bin" ]; then
  windows_bin=build-win/vcost_mx.exe
  ./scripts/build_windows.sh --target vcost_mx
fi
for f in "$linux_bin" "$windows_bin"; do
  [ -f "$f" ] || { echo "$f: no such program" >&2; exit 1; }
done
command -v x86_64-w64-mingw32-strip >/dev/null 2>&1 || ./scripts/apt_install.sh binutils-mingw-w64-x86-64

out=$PWD/build-vscode
mkdir -p "$out"
(cd editors/vscode && npm ci --no-audit --no-fund --loglevel=error && npm run --silent bundle -- --log-level=warning)
vsce=$PWD/editors/vscode/node_modules/.bin/vsce
for target in linux-x64 win32-x64; do
  # Each package is made from a copy of the extension with its own bin/;
  # .vscodeignore keeps out everything VS Code does not read.
  stage=$out/stage-$target
  rm -rf "$stage"
  mkdir -p "$stage/bin" "$stage/docs"
  tar -C editors/vscode --exclude=./node_modules --exclude=./bin --exclude='*.vsix' -cf - . | tar -C "$stage" -xf -
  cp docs/faults.md "$stage/docs/faults.md"
  case $target in
    linux-x64) install -m 755 -s "$linux_bin" "$stage/bin/vcost_mx" ;;
    win32-x64) install -m 755 -s --strip-program=x86_64-w64-mingw32-strip "$windows_bin" "$stage/bin/vcost_mx.exe" ;;
  esac
  rm -f "$out/vcost-mx-$target.vsix"
  # The language client is in the bundle: no dependencies to list or copy.
  (cd "$stage" && "$vsce" package --target "$target" --no-dependencies --skip-license --allow-missing-repository \
     --out "$out/vcost-mx-$target.vsix")
  rm -rf "$stage"
done
ls -l "$out"/*.vsix
