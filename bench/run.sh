#!/usr/bin/env bash
# Measures vcost_mx on large generated control files, side by side with mawk
# splitting every field of the same file, its peak memory against the file's
# size, its scaling from a tenth of the size, and the time per MB of each
# adversarial shape against the regular file.
#
# Usage: bench/run.sh [scale] [runs]   (defaults: scale 1, best of 5 runs)
# Files are generated once into bench/out/ (regenerated when the generator
# changes); the binary is a release build in build-bench/.
set -euo pipefail
cd "$(dirname "$0")/.."
scale=${1:-1}
runs=${2:-5}
out=bench/out
mkdir -p "$out"

need=()
command -v mawk >/dev/null 2>&1 || need+=(mawk)
[ -x /usr/bin/time ] || need+=(time)
command -v python3 >/dev/null 2>&1 || need+=(python3)
command -v cmake >/dev/null 2>&1 || need+=(cmake)
[ -f /usr/include/nlohmann/json.hpp ] || need+=(nlohmann-json3-dev)
./scripts/apt_install.sh ${need[@]+"${need[@]}"}

jobs=$(nproc)
[ "$jobs" -gt 2 ] && jobs=2
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVCOST_BUILD_TESTS=OFF -DVCOST_BUILD_BENCH=ON >/dev/null
cmake --build build-bench -j"$jobs" --target vcost_mx vcost_mx_one_thread >/dev/null
bin=$PWD/build-bench/vcost_mx
# The same program reading every file on the calling thread alone, as the
# language server and the page read.
one_thread_bin=$PWD/build-bench/vcost_mx_one_thread

generate() {  # name shape scale
  local f="$out/$1.vrn"
  if [ ! -f "$f" ] || [ bench/generate.py -nt "$f" ]; then
    python3 bench/generate.py "$f.tmp" --shape "$2" --scale "$3" --seed 1
    mv "$f.tmp" "$f"
  fi
}

# Runs a command `runs` times; prints the best wall time (s), the best CPU
# time (user + system, s) and the largest peak resident set (KiB).
measure() {
  local best_wall="" best_cpu="" rss=0 stats
  stats=$(mktemp)
  for ((k = 0; k < runs; k++)); do
    local t0=$EPOCHREALTIME
    /usr/bin/time -o "$stats" -f "%U %S %M" "$@" >/dev/null
    local t1=$EPOCHREALTIME
    local u s m
    read -r u s m < "$stats"
    local wall cpu
    wall=$(awk -v a="$t0" -v b="$t1" 'BEGIN{printf "%.4f", b - a}')
    cpu=$(awk -v u="$u" -v s="$s" 'BEGIN{printf "%.2f", u + s}')
    if [ -z "$best_wall" ] || awk -v a="$wall" -v b="$best_wall" 'BEGIN{exit !(a < b)}'; then best_wall=$wall; fi
    if [ -z "$best_cpu" ] || awk -v a="$cpu" -v b="$best_cpu" 'BEGIN{exit !(a < b)}'; then best_cpu=$cpu; fi
    [ "$m" -gt "$rss" ] && rss=$m
  done
  rm -f "$stats"
  echo "$best_wall $best_cpu $rss"
}

small=$(awk -v s="$scale" 'BEGIN{print s/10}')
generate "regular_small" regular "$small"
generate "regular" regular "$scale"
generate "obsgroups" obsgroups "$scale"
generate "tied" tied "$scale"
generate "equations" equations "$scale"
generate "longcomment" longcomment 1

# For each adversarial shape, a regular file of about the same size: the
# shape's time per MB is compared with it, so that the start-up cost of a
# small file counts the same on both sides.
shapes=(obsgroups tied equations longcomment)
regular_bytes=$(stat -c %s "$out/regular.vrn")
for n in "${shapes[@]}"; do
  s=$(awk -v a="$(stat -c %s "$out/$n.vrn")" -v b="$regular_bytes" -v s="$scale" 'BEGIN{printf "%.6f", s * a / b}')
  f="$out/regular_as_$n.vrn"
  if [ ! -f "$f" ] || [ "$(cat "$f.scale" 2>/dev/null)" != "$s" ] || [ bench/generate.py -nt "$f" ]; then
    python3 bench/generate.py "$f.tmp" --shape regular --scale "$s" --seed 1
    mv "$f.tmp" "$f"
    echo "$s" > "$f.scale"
  fi
done

names=(regular_small regular obsgroups tied equations longcomment)
for n in "${shapes[@]}"; do names+=("regular_as_$n"); done
for n in "${names[@]}"; do
  if ! (cd "$out" && "$bin" "$n" 10 8 0.5) | grep -q "Estimated cost"; then
    echo "vcost_mx did not read $out/$n.vrn through:" >&2
    (cd "$out" && "$bin" "$n" 10 8 0.5) >&2
    exit 1
  fi
done

if ! cmp -s <(cd "$out" && "$bin" regular 10 8 0.5) <(cd "$out" && "$one_thread_bin" regular 10 8 0.5); then
  echo "the one-thread program's output differs from vcost_mx's on $out/regular.vrn" >&2
  exit 1
fi

echo "vcost_mx against mawk '{n+=NF}' on the same file (best of $runs runs; wall and CPU seconds):"
printf "%-24s %8s %16s %16s %7s %6s %9s %7s %8s\n" file MB "vcost wall/cpu" "mawk wall/cpu" "ratio" "cpu" "peak MB" "mem" "ms/MB"
declare -A wall mwall size rss
for n in "${names[@]}"; do
  f="$out/$n.vrn"
  bytes=$(stat -c %s "$f")
  read -r tv cv rv < <(cd "$out" && measure "$bin" "$n" 10 8 0.5)
  read -r ta ca _ < <(measure mawk '{n+=NF} END{print n}' "$f")
  wall[$n]=$tv
  mwall[$n]=$ta
  size[$n]=$bytes
  rss[$n]=$rv
  awk -v n="$n" -v b="$bytes" -v tv="$tv" -v cv="$cv" -v ta="$ta" -v ca="$ca" -v rv="$rv" 'BEGIN{
    mb = b / 1048576
    printf "%-24s %8.1f %7.3f / %6.2f %7.3f / %6.2f %7.2f %6.2f %9.1f %7.2f %8.2f\n",
      n, mb, tv, cv, ta, ca, (ta > 0 ? tv / ta : 0), (ca > 0 ? cv / ca : 0), rv / 1024, rv * 1024 / b, tv * 1000 / mb }'
done

# Alternating pairs against mawk on the regular file: the tool, then mawk,
# `runs` times over, the wall and CPU ratios taken pair by pair (a drift of
# the machine's speed then moves both sides alike), and their medians.
paired() {  # program arguments...
  local program=$1 stats ratios k
  shift
  stats=$(mktemp)
  ratios=$(mktemp)
  for ((k = 0; k < runs; k++)); do
    local t0 t1 t2 t3 u s mu ms
    t0=$EPOCHREALTIME
    (cd "$out" && /usr/bin/time -o "$stats" -f "%U %S" "$program" "$@" >/dev/null)
    t1=$EPOCHREALTIME
    read -r u s < "$stats"
    t2=$EPOCHREALTIME
    /usr/bin/time -o "$stats" -f "%U %S" mawk '{n+=NF} END{print n}' "$out/regular.vrn" >/dev/null
    t3=$EPOCHREALTIME
    read -r mu ms < "$stats"
    awk -v a="$t0" -v b="$t1" -v c="$t2" -v d="$t3" -v u="$u" -v s="$s" -v mu="$mu" -v ms="$ms" \
      'BEGIN{m = mu + ms; if (m < 0.01) m = 0.01; printf "%.4f %.4f\n", (b - a) / (d - c), (u + s) / m}' >> "$ratios"
  done
  # Medians of each column.
  local wall cpu
  wall=$(cut -d' ' -f1 "$ratios" | sort -g | awk '{v[NR] = $1} END{print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}')
  cpu=$(cut -d' ' -f2 "$ratios" | sort -g | awk '{v[NR] = $1} END{print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}')
  rm -f "$stats" "$ratios"
  echo "$wall $cpu"
}

echo
echo "Against mawk on the regular file, medians of $runs alternating pairs (ratios of wall and CPU time):"
for mode in "" "--all-faults --json"; do
  # shellcheck disable=SC2086  # the options are words of their own
  read -r pw pc < <(paired "$bin" $mode regular 10 8 0.5)
  printf "  %-22s wall %5s (target <= 0.8) %s, CPU %5s (target <= 1.0) %s\n" "${mode:-no options}" \
    "$pw" "$(awk -v v="$pw" 'BEGIN{print (v <= 0.8 ? "ok" : "MISSED")}')" \
    "$pc" "$(awk -v v="$pc" 'BEGIN{print (v <= 1.0 ? "ok" : "MISSED")}')"
done
for mode in "" "--all-faults --json"; do
  # shellcheck disable=SC2086
  read -r pw pc < <(paired "$one_thread_bin" $mode regular 10 8 0.5)
  printf "  %-22s wall %5s (target <= 1.2) %s, CPU %5s\n" "one thread${mode:+, $mode}" \
    "$pw" "$(awk -v v="$pw" 'BEGIN{print (v <= 1.2 ? "ok" : "MISSED")}')" "$pc"
done

echo
echo "Targets:"
verdict() { awk -v v="$1" -v lim="$2" 'BEGIN{print (v <= lim ? "ok" : "MISSED")}'; }
r=$(awk -v a="${wall[regular]}" -v b="${mwall[regular]}" 'BEGIN{printf "%.2f", a / b}')
echo "  time ratio to mawk, regular file:       $r (target <= 1.0) $(verdict "$r" 1.0)"
m=$(awk -v r="${rss[regular]}" -v b="${size[regular]}" 'BEGIN{printf "%.2f", r * 1024 / b}')
echo "  peak memory / file size, regular file:  $m (target <= 1.5) $(verdict "$m" 1.5)"
ts=$(awk -v a="${wall[regular_small]}" -v b="${wall[regular]}" 'BEGIN{printf "%.1f", b / a}')
ms=$(awk -v a="${rss[regular_small]}" -v b="${rss[regular]}" 'BEGIN{printf "%.1f", b / a}')
echo "  scale $small -> $scale, regular file:   time x$ts, memory x$ms (linear is x10; target <= 11) $(verdict "$ts" 11) $(verdict "$ms" 11)"
read -r tp _ _ < <(cd "$out" && measure "$bin" --agents 1:100000 regular 10 8 0.5)
p=$(awk -v a="${wall[regular]}" -v b="$tp" 'BEGIN{printf "%.1f", 100 * (b - a) / a}')
echo "  planning 1 to 100000 agents, regular:   +$p % of the time (target < 10) $(verdict "$p" 9.999)"
# Every fault listed: no dearer than the plain run on a clean file, and a
# file of the same size with every observation line at fault stops at the
# 1000th fault, sooner than the clean file reads through.
read -r ta _ _ < <(cd "$out" && measure "$bin" --all-faults regular 10 8 0.5)
a=$(awk -v a="${wall[regular]}" -v b="$ta" 'BEGIN{printf "%.1f", 100 * (b - a) / a}')
echo "  --all-faults, regular (clean):          +$a % of the time (target <= 10) $(verdict "$a" 10)"
faulty="$out/regular_faulty_obs.vrn"
if [ ! -f "$faulty" ] || [ "$out/regular.vrn" -nt "$faulty" ]; then
  # The group of every observation line becomes one that does not exist.
  awk '/^\* observation data/ {obs = 1; print; next} /^\*/ {obs = 0}
       obs && NF >= 4 {$4 = "no_such_group"} {print}' "$out/regular.vrn" > "$faulty.tmp"
  mv "$faulty.tmp" "$faulty"
fi
read -r tf _ _ < <(cd "$out" && measure "$bin" --all-faults regular_faulty_obs 10 8 0.5)
listed=$( (cd "$out" && "$bin" --all-faults --json regular_faulty_obs 10 8 0.5) | grep -c '"line":' || true)
echo "  --all-faults, every observation faulty: ${tf} s against ${wall[regular]} s clean, $((listed - 1)) faults listed" \
  "(target: less time, 1000 listed) $(awk -v a="$tf" -v b="${wall[regular]}" -v n="$((listed - 1))" 'BEGIN{print (a < b && n == 1000 ? "ok" : "MISSED")}')"
per_mb_regular=$(awk -v t="${wall[regular]}" -v b="${size[regular]}" 'BEGIN{print t / b}')
for n in "${shapes[@]}"; do
  x=$(awk -v t="${wall[$n]}" -v b="${size[$n]}" -v t2="${wall[regular_as_$n]}" -v b2="${size[regular_as_$n]}" \
    'BEGIN{printf "%.2f", (t / b) / (t2 / b2)}')
  y=$(awk -v t="${wall[$n]}" -v b="${size[$n]}" -v r="$per_mb_regular" 'BEGIN{printf "%.2f", (t / b) / r}')
  printf "  %-12s time per MB / a regular file's of its size: %5s (target <= 3) %s; / the scale-%s file's: %s\n" \
    "$n" "$x" "$(verdict "$x" 3)" "$scale" "$y"
done
echo
echo "What the tool printed for the scale-$scale regular file:"
(cd "$out" && "$bin" regular 10 8 0.5)
