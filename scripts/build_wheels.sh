#!/usr/bin/env bash
# Makes the Python package's wheels in build-wheels/, offline, with Debian's
# python3-build, python3-setuptools and python3-wheel: one for Linux x86-64
# holding the statically linked program (build-static/vcost_mx, which loads no
# library, so the manylinux2014 tag holds), one for Windows x64 holding
# build-win/vcost_mx.exe. Each program is built first when missing, and goes
# into the wheel stripped. The module is pure Python, so each wheel is tagged
# py3-none-<platform>.
# Usage: scripts/build_wheels.sh [--linux PROGRAM] [--windows PROGRAM.exe]
set -euo pipefail
cd "$(dirname "$0")/.."
linux=build-static/vcost_mx
windows=build-win/vcost_mx.exe
while [ $# -gt 0 ]; do
  case "$1" in
    --linux) linux=${2:?}; shift 2 ;;
    --windows) windows=${2:?}; shift 2 ;;
    *) echo "usage: scripts/build_wheels.sh [--linux PROGRAM] [--windows PROGRAM.exe]" >&2; exit 2 ;;
  esac
done
need=()
/usr/bin/python3 -c 'import build' >/dev/null 2>&1 || need+=(python3-build)
/usr/bin/python3 -c 'import setuptools, wheel' >/dev/null 2>&1 || need+=(python3-setuptools python3-wheel)
./scripts/apt_install.sh ${need[@]+"${need[@]}"}
[ -x "$linux" ] || ./scripts/build_static.sh
[ -f "$windows" ] || ./scripts/build_windows.sh --target vcost_mx

# The package's version is written in python/pyproject.toml and
# python/vcost_mx/__init__.py; tests/version_check.py holds them to project().
version=$(sed -n 's/^project(vcost_mx VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
out=$PWD/build-wheels
rm -rf "$out"
mkdir -p "$out"

# wheel PLATFORM-TAG PROGRAM STRIP: a copy of python/ with the program in
# vcost_mx/bin/, built into a wheel, so that the source folder stays clean.
wheel() {
  local tag=$1 program=$2 strip=$3 stage
  stage=$out/stage-$tag
  mkdir -p "$stage"
  cp -r python/pyproject.toml python/setup.py python/README.md python/vcost_mx "$stage/"
  mkdir -p "$stage/vcost_mx/bin"
  install -m 755 "$program" "$stage/vcost_mx/bin/"
  "$strip" "$stage/vcost_mx/bin/$(basename "$program")"
  (cd "$stage" && VCOST_MX_WHEEL_PLATFORM=$tag SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-315532800} \
    /usr/bin/python3 -m build --no-isolation --wheel --outdir "$out" . >"$out/build-$tag.log" 2>&1) || {
    cat "$out/build-$tag.log" >&2
    exit 1
  }
  rm -rf "$stage"
}
wheel manylinux_2_17_x86_64.manylinux2014_x86_64 "$linux" strip
command -v x86_64-w64-mingw32-strip >/dev/null 2>&1 || ./scripts/apt_install.sh binutils-mingw-w64-x86-64
wheel win_amd64 "$windows" x86_64-w64-mingw32-strip
rm -f "$out"/build-*.log
for f in "$out"/vcost_mx-"$version"-py3-none-*.whl; do echo "built $f"; done
