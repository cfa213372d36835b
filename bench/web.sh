#!/usr/bin/env bash
# The web page against the Linux binary on the same files: the bundled
# examples and a 20 MB control file (bench/generate.py, regular shape), each
# with the same command line (runtime 10, 8 agents, rate 0.5, a planning
# range of 1 to 40 agents). Prints, per file, the best of `runs` wall times of
# the binary (a process started per run; and its best CPU time, user and
# system, which other work on the machine disturbs less) and, in the page (headless
# Chromium), the best time of the run in the worker and of the whole step
# from the click on "Estimate" to the result shown, with their ratios to the
# binary's wall time (target: at most 3), and the time the page took to hand
# the chosen files to its worker (once per choice, not per estimate).
#
# Usage: bench/web.sh [runs]   (default 10)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
out=bench/out
mkdir -p "$out"

[ -x /usr/bin/time ] || ./scripts/apt_install.sh time
./scripts/build_web.sh >/dev/null
jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2
cmake -S . -B build-native-web -DCMAKE_BUILD_TYPE=Release -DVCOST_BUILD_TESTS=OFF >/dev/null
cmake --build build-native-web -j"$jobs" --target vcost_mx >/dev/null
bin=$PWD/build-native-web/vcost_mx

big=$out/web20.vrn
if [ ! -f "$big" ] || [ bench/generate.py -nt "$big" ]; then
  python3 bench/generate.py "$big.tmp" --shape regular --scale 0.136 --seed 1
  mv "$big.tmp" "$big"
fi

# name, folder, files (the control file first)
cases=(
  "estimation examples estimation.vrn"
  "regularisation examples regularisation.vrn"
  "pareto examples pareto.vrn"
  "external examples external.vrn,external_obs.csv"
  "web20 $out web20.vrn"
)

# Best wall time and best CPU time (user + system) of the binary, in ms.
native_best() {  # folder case
  local best="" best_cpu="" stats
  stats=$(mktemp)
  for ((k = 0; k < runs; k++)); do
    local t0=$EPOCHREALTIME
    (cd "$1" && /usr/bin/time -o "$stats" -f "%U %S" "$bin" --agents 1:40 "$2" 10 8 0.5 >/dev/null)
    local t1=$EPOCHREALTIME
    local ms cpu u s
    read -r u s < "$stats"
    ms=$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.1f", (b - a) * 1000}')
    cpu=$(awk -v u="$u" -v s="$s" 'BEGIN{printf "%.0f", (u + s) * 1000}')
    if [ -z "$best" ] || awk -v a="$ms" -v b="$best" 'BEGIN{exit !(a < b)}'; then best=$ms; fi
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN{exit !(a < b)}'; then best_cpu=$cpu; fi
  done
  rm -f "$stats"
  echo "$best $best_cpu"
}

entries=()
declare -A native_ms native_cpu size
for c in "${cases[@]}"; do
  read -r name dir files <<<"$c"
  control=${files%%,*}
  read -r native_ms[$name] native_cpu[$name] < <(native_best "$dir" "${control%.vrn}")
  size[$name]=$(stat -c %s "$dir/$control")
  list=""
  IFS=, read -ra fs <<<"$files"
  for f in "${fs[@]}"; do list+="${list:+,}$dir/$f"; done
  entries+=("$name=$list")
done

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-16s %10s %10s %10s %12s %13s %6s %7s %8s\n' file bytes native_ms native_cpu page_run_ms page_shown_ms run_x shown_x files_ms
node web/bench.mjs build-web/site "$runs" 10 8 0.5 1 40 "${entries[@]}" | while read -r name run shown files; do
  n=${native_ms[$name]}
  printf '%-16s %10s %10s %10s %12s %13s %6s %7s %8s\n' "$name" "${size[$name]}" "$n" "${native_cpu[$name]}" "$run" "$shown" \
    "$(awk -v a="$run" -v b="$n" 'BEGIN{printf "%.2f", a / b}')" \
    "$(awk -v a="$shown" -v b="$n" 'BEGIN{printf "%.2f", a / b}')" "$files"
done
