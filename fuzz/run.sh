#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, starting from
# a seed corpus made of the end-to-end cases' control files.
# Usage: fuzz/run.sh [seconds per target]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

need=()
command -v clang++ >/dev/null 2>&1 || need+=(clang)
ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || need+=(libclang-rt-dev)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update && $sudo_cmd apt-get install -y --no-install-recommends "${need[@]}"
fi

build=build-fuzz
CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVCOST_BUILD_TESTS=OFF -DVCOST_BUILD_FUZZ=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_run fuzz_equation fuzz_numbers fuzz_free_format >/dev/null

seed() {  # target -> seed folder
  local dir="$build/corpus/$1"
  mkdir -p "$dir"
  case $1 in
    fuzz_run) find tests/cases examples -name '*.vrn' -type f -size -200k -exec cp -t "$dir" {} + 2>/dev/null || true ;;
    fuzz_equation) printf '%s' '2.0 * p1 + log10(p2) - sin(p3) ** 2' > "$dir/eq1"; printf '%s' '(a .lt. b) .and. !(c >= d)' > "$dir/eq2" ;;
    fuzz_numbers) printf '%s' ' -1.5D-3' > "$dir/n1"; printf '%s' '2147483647' > "$dir/n2"; printf '%s' 'nan(abc)' > "$dir/n3" ;;
    fuzz_free_format) printf '\x15%s' "'name one', 3*2.5, 7 / ignored" > "$dir/f1"; printf '\x01%s' $'\n\n 12,,13' > "$dir/f2" ;;
  esac
  echo "$dir"
}

status=0
for t in fuzz_run fuzz_equation fuzz_numbers fuzz_free_format; do
  dir=$(seed "$t")
  echo "== $t for ${seconds}s"
  if ! "$build/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 "$dir" 2>"$build/$t.log"; then
    status=1
    tail -n 60 "$build/$t.log"
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/$t.log" | tail -n 2 || true
  fi
done
exit $status
