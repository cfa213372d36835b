#!/bin/sh
# Which pool of agents to rent: reads the planning table of vcost_mx --json
# with jq and prints the cheapest pool, the fastest pool and the fewest agents
# that finish within 10 % of the fastest time.
#
# Usage: choose_agents.sh casename runtime rate [FROM:TO]     (default 1:200)
#
# The vcost_mx that runs is the first of:
#   1. the one VCOST_MX names (a path, or a command on PATH), when it is set:
#      a VCOST_MX that names no program is an error, never a reason to run
#      another one;
#   2. vcost_mx on PATH;
#   3. the project's own build, build/vcost_mx in the folder above this
#      script's folder (wherever the script is run from);
#   4. the program of the package the script came in: vcost_mx.exe in the
#      folder above it (the Windows zip); bin/vcost_mx beside share/ when
#      the script is in share/doc/vcost_mx/examples (the .tar.gz).
# jq must be on PATH.
#
# Exit status: 0 when the pools are printed; 1, with the reason on standard
# error, when no vcost_mx or no jq is found, when vcost_mx or jq fails, or
# when the control file is not costed (vcost_mx's message is shown); 2 for a
# bad command line.
set -eu
me=$(basename -- "$0")
fail() {
  printf '%s: %s\n' "$me" "$1" >&2
  exit 1
}
if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "usage: $me casename runtime rate [FROM:TO]" >&2
  exit 2
fi

here=$(dirname -- "$0")
beside=$here/../build/vcost_mx
if [ -n "${VCOST_MX:-}" ]; then
  case $VCOST_MX in
    */*) [ -f "$VCOST_MX" ] && [ -x "$VCOST_MX" ] ||
           fail "VCOST_MX is $VCOST_MX, which is not an executable file" ;;
    *) command -v "$VCOST_MX" >/dev/null 2>&1 ||
         fail "VCOST_MX is $VCOST_MX, which is not a command on PATH" ;;
  esac
  vcost=$VCOST_MX
elif command -v vcost_mx >/dev/null 2>&1; then
  vcost=vcost_mx
else
  vcost=
  packaged=
  case $(cd -- "$here" && pwd) in
    */share/doc/vcost_mx/examples) packaged=$here/../../../../bin/vcost_mx ;;
  esac
  for candidate in "$beside" "$here/../vcost_mx.exe" ${packaged:+"$packaged"}; do
    if [ -f "$candidate" ] && [ -x "$candidate" ]; then
      vcost=$candidate
      break
    fi
  done
  [ -n "$vcost" ] ||
    fail "vcost_mx not found: not on PATH, not built as $beside, not beside this script as a package puts it, and VCOST_MX not set"
fi
command -v jq >/dev/null 2>&1 || fail "jq not found on PATH (on Debian: apt-get install jq)"

# The object is kept in a file so that the tool's own exit status is seen.
json=$(mktemp) || fail "cannot make a temporary file"
trap 'rm -f "$json"' EXIT
trap 'exit 1' HUP INT TERM

status=0
"$vcost" --json --agents "${4:-1:200}" "$1" "$2" 1 "$3" >"$json" || status=$?
[ "$status" -eq 0 ] || fail "$vcost failed (exit status $status)"
[ -s "$json" ] || fail "$vcost printed nothing"

# A run that is not costed ends jq with status 1 and vcost_mx's message;
# jq itself stops with 2 or more when what it reads is not the object.
jq -r '
  if .outcome != "report" then
    "vcost_mx: " + (.error.message // .usage.text // "no report (outcome \(.outcome))") + "\n" | halt_error(1)
  else
    .planning[]
    | [(if .cheapest then "cheapest" else empty end),
       (if .fastest then "fastest" else empty end),
       (if .fewest_agents_within_10_percent_of_fastest then "nearly fastest" else empty end)] as $marks
    | select($marks | length > 0)
    | "\(.agents) agents: \(.cost_without_starter) for \(.elapsed_minutes_without_starter / 60 * 100 | round / 100) hours (\($marks | join(", ")))"
  end' "$json" || status=$?
case $status in
  0) ;;
  1) exit 1 ;;
  *) fail "jq could not read the output of $vcost (exit status $status)" ;;
esac
