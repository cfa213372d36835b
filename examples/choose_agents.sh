#!/bin/sh
# Which pool of agents to rent: reads the planning table of vcost_mx --json
# with jq and prints the cheapest pool, the fastest pool and the fewest agents
# that finish within 10 % of the fastest time.
#
# Usage: choose_agents.sh casename runtime rate [FROM:TO]     (default 1:200)
# The vcost_mx on PATH is run, or the one named by VCOST_MX.
set -eu
[ $# -ge 3 ] || { echo "usage: $0 casename runtime rate [FROM:TO]" >&2; exit 2; }
vcost=${VCOST_MX:-vcost_mx}
"$vcost" --json --agents "${4:-1:200}" "$1" "$2" 1 "$3" | jq -r '
  if .outcome != "report" then
    "vcost_mx: " + (.error.message // .usage.text) + "\n" | halt_error(1)
  else
    .planning[]
    | [(if .cheapest then "cheapest" else empty end),
       (if .fastest then "fastest" else empty end),
       (if .fewest_agents_within_10_percent_of_fastest then "nearly fastest" else empty end)] as $marks
    | select($marks | length > 0)
    | "\(.agents) agents: \(.cost_without_starter) for \(.elapsed_minutes_without_starter / 60 * 100 | round / 100) hours (\($marks | join(", ")))"
  end'
