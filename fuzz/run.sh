#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, starting from
# a seed corpus made of the end-to-end cases' control files, the examples and
# the seeds kept in fuzz/seeds/<target>/.
# Usage: fuzz/run.sh [seconds per target] [target...]   (default 60, all six)
# A finding fails the run; its reproducer is left in build-fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_run fuzz_equation fuzz_numbers fuzz_free_format fuzz_parallel fuzz_lsp)

need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v make >/dev/null 2>&1 || need+=(make)
command -v clang++ >/dev/null 2>&1 || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-dev)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
./scripts/apt_install.sh ${need[@]+"${need[@]}"}

jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2
build="$PWD/build-fuzz"  # absolute: fuzz_run works in a folder of its own
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVCOST_BUILD_TESTS=OFF -DVCOST_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j"$jobs" --target "${targets[@]}" >/dev/null

seed() {  # target -> seed folder (kept between runs, so coverage accumulates)
  local dir="$build/corpus/$1" f
  mkdir -p "$dir"
  # Kept seeds: past findings and inputs made to reach what the cases do not.
  if [ -d "fuzz/seeds/$1" ]; then cp fuzz/seeds/"$1"/* "$dir/"; fi
  case $1 in
    fuzz_run)
      # Every case's control file under a name made from its path; the same
      # name in many case folders must not overwrite one another.
      while IFS= read -r -d '' f; do
        cp "$f" "$dir/seed_$(printf '%s' "$f" | tr -c 'A-Za-z0-9._-' '_')"
      done < <(find tests/cases examples -name '*.vrn' -type f -size -200k -print0)
      # A seed with a command line of its own (see fuzz_run.cpp).
      printf '\0args case 10 4 0.5 3\nvcf\n' > "$dir/seed_args" ;;
    fuzz_equation)
      printf '%s' '2.0 * p1 + log10(p2) - sin(p3) ** 2' > "$dir/eq1"
      printf '%s' '(a .lt. b) .and. !(c >= d)' > "$dir/eq2"
      printf '%s' 'abs(-p1)^2/exp(1.5e-3)+sqrt(p2)*cos(p3)-tan(p4)' > "$dir/eq3" ;;
    fuzz_numbers)
      printf '%s' ' -1.5D-3' > "$dir/n1"; printf '%s' '2147483647' > "$dir/n2"; printf '%s' 'nan(abc)' > "$dir/n3"
      printf '%s' '1.7976931348623157e308' > "$dir/n4"; printf '%s' '-2147483648,4.9e-324' > "$dir/n5" ;;
    fuzz_parallel)
      # The control files behind two bytes that choose the rounds' sizes.
      while IFS= read -r -d '' f; do
        { printf '\x03\x02'; cat "$f"; } > "$dir/seed_$(printf '%s' "$f" | tr -c 'A-Za-z0-9._-' '_')"
      done < <(find tests/cases examples -name '*.vrn' -type f -size -60k -print0) ;;
    fuzz_free_format)
      printf '\x15%s' "'name one', 3*2.5, 7 / ignored" > "$dir/f1"; printf '\x01%s' $'\n\n 12,,13' > "$dir/f2" ;;
  esac
  echo "$dir"
}

mkdir -p "$build/findings"
status=0
for t in "${targets[@]}"; do
  dir=$(seed "$t")
  echo "== $t for ${seconds}s"
  # Inputs up to 64 KB; a single allocation beyond 256 MB is a finding (no
  # input that small may ask for that much), as is a run beyond 10 s.
  if ! "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$build/findings/$t-" "$dir" >"$build/$t.log" 2>&1; then
    status=1
    tail -n 60 "$build/$t.log"
  fi
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$build/$t.log" || true
done
exit $status
