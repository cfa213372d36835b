#!/usr/bin/env bash
# The Linux packages as a user gets them: cpack makes the .tar.gz and the .deb
# from the build folder (into a folder of its own), and in each the program
# is stripped of its symbols and the example script can be run. The program
# unpacked from the .tar.gz runs the script from another folder, found on PATH.
# Usage: packages_test.sh path/to/cpack build-folder
set -uo pipefail
cpack=$1
build=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  failures=$((failures + 1))
  echo "FAILED: $*"
}

if ! "$cpack" --config "$build/CPackConfig.cmake" -G "TGZ;DEB" -B "$work/packages" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "FAILED: cpack"
  exit 1
fi
tgz=$(find "$work/packages" -maxdepth 1 -name 'vcost_mx-*-linux-*.tar.gz')
deb=$(find "$work/packages" -maxdepth 1 -name 'vcost_mx_*.deb')
[ -f "$tgz" ] || { echo "FAILED: no .tar.gz made"; exit 1; }
[ -f "$deb" ] || { echo "FAILED: no .deb made"; exit 1; }

mkdir -p "$work/tgz" "$work/deb"
tar -xzf "$tgz" -C "$work/tgz"
dpkg-deb -x "$deb" "$work/deb"
tgz_root=$(find "$work/tgz" -mindepth 1 -maxdepth 1 -type d)

# package | its unpacked root | where the installed tree starts in it
for package in "tar.gz|$tgz_root" "deb|$work/deb/usr"; do
  kind=${package%%|*}
  root=${package#*|}
  program=$root/bin/vcost_mx
  script=$root/share/doc/vcost_mx/examples/choose_agents.sh
  if [ ! -x "$program" ]; then
    fail "the .$kind lacks an executable bin/vcost_mx"
  elif ! readelf -S --wide "$program" >"$work/sections"; then
    fail "readelf cannot read the program of the .$kind"
  elif grep -qE ' \.(symtab|debug_[a-z]+) ' "$work/sections"; then
    fail "the .$kind holds a program that is not stripped"
  fi
  [ -x "$script" ] || fail "the .$kind holds share/doc/vcost_mx/examples/choose_agents.sh without execute permission"
  # The language server links findings' codes to this page, found from bin/.
  [ -f "$root/share/doc/vcost_mx/faults.md" ] || fail "the .$kind lacks share/doc/vcost_mx/faults.md"
done
# dpkg installs the modes the .deb records, whatever the unpacking kept.
dpkg-deb -c "$deb" >"$work/contents"
grep -qE '^-rwxr-xr-x .*/examples/choose_agents\.sh$' "$work/contents" ||
  fail "the .deb records choose_agents.sh without execute permission"

# Unpacked anywhere, the script runs from another folder with the packaged
# program on PATH (and jq).
if command -v jq >/dev/null 2>&1; then
  mkdir -p "$work/tools" "$work/elsewhere"
  for t in basename dirname mktemp rm jq; do ln -s "$(command -v "$t")" "$work/tools/$t"; done
  examples=$tgz_root/share/doc/vcost_mx/examples
  if ! (cd "$work/elsewhere" && env -u VCOST_MX PATH="$tgz_root/bin:$work/tools" \
          "$examples/choose_agents.sh" "$examples/estimation" 10 0.5 1:20) >"$work/out" 2>&1 ||
     ! grep -q '(cheapest)' "$work/out"; then
    fail "the script of the .tar.gz did not run the packaged program"
    cat "$work/out"
  fi
else
  fail "jq is not installed (scripts/install_deps.sh installs it)"
fi

[ "$failures" -eq 0 ]
