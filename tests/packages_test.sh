#!/usr/bin/env bash
# The Linux packages as a user gets them: cpack makes the .deb from the build
# folder and the .tar.gz from the static build beside it (FOLDER-static, built
# here by scripts/build_static.sh with the build folder's compiler, launcher
# and warnings), each into a folder of its own. In each the program is
# stripped of its symbols and the example script can be run. The program of
# the .tar.gz is linked statically, loads no library, prints the bundled
# example's report, and on a file large enough for the reader's helper thread
# starts that thread and prints what the build folder's program prints. The
# program unpacked from the .tar.gz runs the script from another folder,
# found on PATH.
# Usage: packages_test.sh path/to/cpack build-folder
set -uo pipefail
cpack=$1
build=$(realpath "$2")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
static_build=$build-static
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  failures=$((failures + 1))
  echo "FAILED: $*"
}

for tool in file ldd readelf dpkg-deb; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAILED: $tool is not installed (scripts/install_deps.sh installs it)"; exit 1; }
done

cached() {
  sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"
}
static_options=(-DVCOST_WERROR="$(cached VCOST_WERROR)" -DCMAKE_CXX_COMPILER="$(cached CMAKE_CXX_COMPILER)")
launcher=$(cached CMAKE_CXX_COMPILER_LAUNCHER)
[ -n "$launcher" ] && static_options+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
if ! "$source_dir/scripts/build_static.sh" --build-dir "$static_build" "${static_options[@]}" >"$work/static.log" 2>&1; then
  cat "$work/static.log"
  echo "FAILED: the static build"
  exit 1
fi

# package | build folder it is made from | generator
for made in "deb|$build|DEB" "tar.gz|$static_build|TGZ"; do
  IFS='|' read -r kind from generator <<<"$made"
  if ! "$cpack" --config "$from/CPackConfig.cmake" -G "$generator" -B "$work/packages" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "FAILED: cpack of the .$kind"
    exit 1
  fi
done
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

# The program of the .tar.gz needs nothing of the system it runs on: no
# program interpreter, no shared library.
static_program=$tgz_root/bin/vcost_mx
file "$static_program" >"$work/file" 2>&1
grep -q 'statically linked' "$work/file" || fail "the .tar.gz holds a program that is not statically linked: $(cat "$work/file")"
readelf -l --wide "$static_program" >"$work/segments" 2>&1
grep -qE '^ +(INTERP|DYNAMIC) ' "$work/segments" && fail "the program of the .tar.gz asks for a program interpreter or shared libraries"
if ldd "$static_program" >"$work/ldd" 2>&1 || ! grep -q 'not a dynamic executable' "$work/ldd"; then
  fail "ldd does not call the program of the .tar.gz a static executable: $(cat "$work/ldd")"
fi
# It prints the bundled example's report, run from the unpacked examples.
(cd "$tgz_root/share/doc/vcost_mx/examples" && ../../../../bin/vcost_mx estimation 10 8 0.5) >"$work/report" 2>&1
if ! cmp -s "$work/report" "$source_dir/tests/cases/example_estimation/expected"; then
  fail "the program of the .tar.gz does not print the bundled example's report"
  diff "$work/report" "$source_dir/tests/cases/example_estimation/expected"
fi

# A file of 8 MB or more is read on two threads: the static program starts
# the helper thread and prints byte for byte what the build's program prints,
# for a clean file and for one whose fault lies in the helper's part (its
# exception crosses back to the main thread).
large=$work/large
mkdir -p "$large"
python3 "$source_dir/bench/generate.py" "$large/clean.vrn" --scale 0.1 >/dev/null
[ "$(stat -c %s "$large/clean.vrn")" -ge $((8 << 20)) ] || fail "the generated control file is smaller than 8 MB"
# The third field (the weight) of an observation line near the section's end.
fault_line=$(($(grep -n '^\* model command line' "$large/clean.vrn" | cut -d: -f1) - 100))
awk -v n="$fault_line" 'NR == n { $3 = "0.0l" } 1' "$large/clean.vrn" >"$large/faulty.vrn"
runs=("clean 10 8 0.5" "--json --agents 1:40 clean 10 8 0.5" "faulty 10 8 0.5" "--all-faults faulty 10 8 0.5")
for i in "${!runs[@]}"; do
  read -ra args <<<"${runs[$i]}"
  (cd "$large" && "$static_program" "${args[@]}") >"$work/static-$i.out" 2>&1
  (cd "$large" && "$build/vcost_mx" "${args[@]}") >"$work/dynamic-$i.out" 2>&1
  if ! cmp -s "$work/static-$i.out" "$work/dynamic-$i.out"; then
    fail "on the large file, the program of the .tar.gz does not print what $build/vcost_mx prints (${runs[$i]})"
    diff "$work/static-$i.out" "$work/dynamic-$i.out" | head -20
  fi
done
grep -q 'Estimated cost with mx starter file' "$work/static-0.out" ||
  fail "the program of the .tar.gz did not cost the large file"
grep -q "Illegal entry on line $fault_line of file faulty.vrn" "$work/static-2.out" ||
  fail "the fault of the large file is not reported on line $fault_line"
# That the helper thread really starts (the reader would read in order, with
# the same output, if it could not), seen by strace where it can trace.
if command -v strace >/dev/null 2>&1 && strace -f -o /dev/null true >/dev/null 2>&1; then
  (cd "$large" && strace -f -qq -e trace=clone,clone3 -o "$work/trace" "$static_program" clean 10 8 0.5) >/dev/null 2>&1
  grep -qE 'clone3?\(.*CLONE_THREAD' "$work/trace" ||
    fail "the program of the .tar.gz started no thread on a file of 8 MB or more"
else
  echo "NOTE: strace cannot trace here; that the static program starts its thread is not checked"
fi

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
