#!/usr/bin/env bash
# Measures vcost_mx on large generated control files, side by side with mawk
# splitting every field of the same file, and its peak memory against the
# file's size. Usage: bench/run.sh [scale]   (default 1)
set -euo pipefail
cd "$(dirname "$0")/.."
scale=${1:-1}
out=bench/out
mkdir -p "$out"

need=()
command -v mawk >/dev/null 2>&1 || need+=(mawk)
[ -x /usr/bin/time ] || need+=(time)
command -v python3 >/dev/null 2>&1 || need+=(python3)
if [ ${#need[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update && $sudo_cmd apt-get install -y --no-install-recommends "${need[@]}"
fi

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVCOST_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target vcost_mx >/dev/null
bin=$PWD/build-bench/vcost_mx

generate() {  # name shape scale
  local f="$out/$1.vrn"
  [ -f "$f" ] || python3 bench/generate.py "$f" --shape "$2" --scale "$3" --seed 1
}

# Best of three wall times (seconds) and the peak resident set (KiB) of a command.
measure() {
  local best="" rss=0
  for _ in 1 2 3; do
    local line
    line=$( { /usr/bin/time -f "%e %M" "$@" >/dev/null; } 2>&1 | tail -n 1)
    local t=${line% *} m=${line#* }
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN{exit !(a<b)}'; then best=$t; fi
    [ "$m" -gt "$rss" ] && rss=$m
  done
  echo "$best $rss"
}

report() {  # name
  local name=$1 f="$out/$1.vrn"
  local size_kib=$(( $(stat -c %s "$f") / 1024 ))
  read -r tv rv < <(cd "$out" && measure "$bin" "$name" 10 8 0.5)
  read -r ta _ < <(measure mawk '{n+=NF} END{print n}' "$f")
  local tr mr
  tr=$(awk -v a="$tv" -v b="$ta" 'BEGIN{printf "%.2f", (b>0? a/b : 0)}')
  mr=$(awk -v a="$rv" -v b="$size_kib" 'BEGIN{printf "%.2f", a/b}')
  printf "%-14s %9.1f MB  vcost_mx %7.2f s  mawk %7.2f s  time ratio %5s  peak %8.1f MB  memory ratio %5s\n" \
    "$name" "$(awk -v k="$size_kib" 'BEGIN{print k/1024}')" "$tv" "$ta" "$tr" "$(awk -v k="$rv" 'BEGIN{print k/1024}')" "$mr"
  echo "$tv $rv" > "$out/$name.result"
}

small=$(awk -v s="$scale" 'BEGIN{print s/10}')
generate "regular_small" regular "$small"
generate "regular" regular "$scale"
generate "obsgroups" obsgroups "$scale"
generate "tied" tied "$scale"
generate "equations" equations "$scale"
generate "longcomment" longcomment 1

echo "vcost_mx against mawk '{n+=NF}' on the same files (best of 3):"
for n in regular_small regular obsgroups tied equations longcomment; do report "$n"; done

read -r t1 m1 < "$out/regular_small.result"
read -r t2 m2 < "$out/regular.result"
echo
awk -v t1="$t1" -v t2="$t2" -v m1="$m1" -v m2="$m2" -v s="$scale" 'BEGIN{
  printf "scaling from scale %g to scale %g: time x%.1f, peak memory x%.1f (linear is x10)\n", s/10, s, (t1>0? t2/t1 : 0), m2/m1 }'
echo
echo "What the tool printed for the scale-$scale regular file:"
(cd "$out" && "$bin" regular 10 8 0.5)
