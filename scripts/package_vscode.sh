#!/usr/bin/env bash
# Packages the VS Code extension (editors/vscode) as one .vsix per platform,
# each bundling that platform's vcost_mx in its bin/ folder and the page of
# faults in docs/ (the server links each finding's code to its entry there,
# found beside its bin/, so the links work offline):
#   build-vscode/vcost-mx-linux-x64.vsix   with a Linux executable
#   build-vscode/vcost-mx-win32-x64.vsix   with a Windows executable
# Usage: scripts/package_vscode.sh [--linux PROGRAM] [--windows PROGRAM.exe]
# Without --linux, build/vcost_mx is used, built first when missing; without
# --windows, build-win/vcost_mx.exe, built by scripts/build_windows.sh when
# missing. The extension's npm packages come from its package-lock.json.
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
jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2
if [ -z "$linux_bin" ]; then
  linux_bin=build/vcost_mx
  if [ ! -x "$linux_bin" ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
    cmake --build build -j"$jobs" --target vcost_mx
  fi
fi
if [ -z "$windows_bin" ]; then
  windows_bin=build-win/vcost_mx.exe
  [ -f "$windows_bin" ] || ./scripts/build_windows.sh
fi
for f in "$linux_bin" "$windows_bin"; do
  [ -f "$f" ] || { echo "$f: no such program" >&2; exit 1; }
done

out=$PWD/build-vscode
mkdir -p "$out"
(cd editors/vscode && npm ci --no-audit --no-fund --loglevel=error)
for target in linux-x64 win32-x64; do
  # Each package is made from a copy of the extension with its own bin/.
  stage=$out/stage-$target
  rm -rf "$stage"
  mkdir -p "$stage/bin" "$stage/docs"
  tar -C editors/vscode --exclude=./node_modules --exclude=./bin --exclude='*.vsix' -cf - . | tar -C "$stage" -xf -
  cp -R editors/vscode/node_modules "$stage/node_modules"
  cp docs/faults.md "$stage/docs/faults.md"
  case $target in
    linux-x64) install -m 755 "$linux_bin" "$stage/bin/vcost_mx" ;;
    win32-x64) install -m 755 "$windows_bin" "$stage/bin/vcost_mx.exe" ;;
  esac
  rm -f "$out/vcost-mx-$target.vsix"
  (cd "$stage" && ./node_modules/.bin/vsce package --target "$target" --skip-license --allow-missing-repository \
     --out "$out/vcost-mx-$target.vsix")
  rm -rf "$stage"
done
ls -l "$out"/*.vsix
