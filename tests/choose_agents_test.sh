#!/usr/bin/env bash
# examples/choose_agents.sh as a user runs it: from the project root and from
# another folder, finding vcost_mx through VCOST_MX, on PATH, as the
# project's build/vcost_mx beside the script or where a package puts the
# program beside it, and failing with a reason and a non-zero status when there is nothing to run or a step fails.
# Usage: choose_agents_test.sh path/to/vcost_mx project-source-folder
set -uo pipefail
bin=$(realpath "$1")
src=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A project tree of its own: the script, the example and a build folder
# whose vcost_mx each case sets; "elsewhere" is a folder outside it.
proj=$work/proj
mkdir -p "$proj/examples" "$proj/build" "$work/elsewhere" "$work/pathbin" "$work/fakes"
cp "$src/examples/choose_agents.sh" "$src/examples/estimation.vrn" "$proj/examples/"

# PATH holds only what the script needs, so that no installed vcost_mx is
# found by chance; one variant lacks jq.
mkdir -p "$work/tools" "$work/tools-nojq"
for t in basename dirname mktemp rm jq; do
  p=$(command -v "$t") || { echo "the test needs $t"; exit 1; }
  ln -s "$p" "$work/tools/$t"
  [ "$t" = jq ] || ln -s "$p" "$work/tools-nojq/$t"
done

# Programs that stand in for vcost_mx: the real one, and three faulty ones.
ln -s "$bin" "$work/fakes/real"
printf '#!/bin/sh\nexit 3\n' >"$work/fakes/broken"
printf '#!/bin/sh\necho "not json"\n' >"$work/fakes/garbage"
printf '#!/bin/sh\nexit 0\n' >"$work/fakes/silent"
chmod +x "$work/fakes/broken" "$work/fakes/garbage" "$work/fakes/silent"
ln -s "$bin" "$work/pathbin/vcost_mx_by_name"

# The pools of examples/estimation.vrn for runs of 10 minutes at 0.5, as the
# planning table of `vcost_mx --agents 1:20 examples/estimation 10 1 0.5` marks
# them: cheapest at 3 agents (510 minutes), fastest at 18 (170 minutes),
# none faster than 187 minutes below 18.
expected_report=$(cat <<'EOF'
3 agents: 1020 for 8.5 hours (cheapest)
18 agents: 1615 for 2.83 hours (fastest, nearly fastest)
EOF
)

# name | folder run from | VCOST_MX | vcost_mx on PATH | build/vcost_mx | jq on PATH | script | casename | outcome
# VCOST_MX: "-" unset, "real" the real program's path, "name" a command on
# PATH, "missing" a path to nothing. Outcome: "report", or "fail:" and a
# text that standard error must hold.
cases=$(cat <<'EOF'
root, the project's build          | proj      | -       | -      | real    | yes | examples/choose_agents.sh          | examples/estimation         | report
elsewhere, the project's build     | elsewhere | -       | -      | real    | yes | ../proj/examples/choose_agents.sh  | ../proj/examples/estimation | report
elsewhere, script by full path     | elsewhere | -       | -      | real    | yes | @PROJ@/examples/choose_agents.sh   | ../proj/examples/estimation | report
PATH before the project's build    | elsewhere | -       | real   | broken  | yes | ../proj/examples/choose_agents.sh  | ../proj/examples/estimation | report
VCOST_MX before PATH and the build | proj      | real    | broken | broken  | yes | examples/choose_agents.sh          | examples/estimation         | report
VCOST_MX a command on PATH         | elsewhere | name    | broken | broken  | yes | ../proj/examples/choose_agents.sh  | ../proj/examples/estimation | report
VCOST_MX naming nothing            | proj      | missing | real   | real    | yes | examples/choose_agents.sh          | examples/estimation         | fail:VCOST_MX is @WORK@/missing/vcost_mx, which is not an executable file
no vcost_mx anywhere               | proj      | -       | -      | -       | yes | examples/choose_agents.sh          | examples/estimation         | fail:vcost_mx not found
no vcost_mx anywhere, elsewhere    | elsewhere | -       | -      | -       | yes | ../proj/examples/choose_agents.sh  | ../proj/examples/estimation | fail:vcost_mx not found
no jq                              | proj      | -       | -      | real    | no  | examples/choose_agents.sh          | examples/estimation         | fail:jq not found
vcost_mx fails                     | proj      | -       | -      | broken  | yes | examples/choose_agents.sh          | examples/estimation         | fail:failed (exit status 3)
vcost_mx prints nothing            | proj      | -       | -      | silent  | yes | examples/choose_agents.sh          | examples/estimation         | fail:printed nothing
vcost_mx prints no JSON            | proj      | -       | -      | garbage | yes | examples/choose_agents.sh          | examples/estimation         | fail:jq could not read the output
control file not found             | proj      | -       | -      | real    | yes | examples/choose_agents.sh          | nocase                      | fail:vcost_mx: Cannot open VORN control file nocase.vrn.
EOF
)

trim() { local s=$1; s=${s#"${s%%[! ]*}"}; printf '%s' "${s%"${s##*[! ]}"}"; }
place() { # installs fake $1 as $2, or removes $2 for "-"
  rm -f "$2"
  [ "$1" = - ] || ln -s "$work/fakes/$1" "$2"
}

failures=0
while IFS='|' read -r name from vcost onpath build withjq script casename outcome; do
  name=$(trim "$name"); from=$(trim "$from"); vcost=$(trim "$vcost"); onpath=$(trim "$onpath")
  build=$(trim "$build"); withjq=$(trim "$withjq"); script=$(trim "$script")
  casename=$(trim "$casename"); outcome=$(trim "$outcome")
  script=${script//@PROJ@/$proj}
  outcome=${outcome//@WORK@/$work}

  place "$onpath" "$work/pathbin/vcost_mx"
  place "$build" "$proj/build/vcost_mx"
  env=(env -u VCOST_MX)
  case $vcost in
    real) env+=(VCOST_MX="$bin") ;;
    name) env+=(VCOST_MX=vcost_mx_by_name) ;;
    missing) env+=(VCOST_MX="$work/missing/vcost_mx") ;;
  esac
  tools=$work/tools
  [ "$withjq" = yes ] || tools=$work/tools-nojq
  env+=(PATH="$work/pathbin:$tools")

  status=0
  (cd "$work/$from" && "${env[@]}" "$script" "$casename" 10 0.5 1:20) >"$work/out" 2>"$work/err" || status=$?
  bad=""
  if [ "$outcome" = report ]; then
    [ "$status" -eq 0 ] || bad="exit status $status"
    [ "$(cat "$work/out")" = "$expected_report" ] || bad="$bad; wrong pools"
    [ ! -s "$work/err" ] || bad="$bad; standard error not empty"
  else
    want=${outcome#fail:}
    [ "$status" -ne 0 ] || bad="exit status 0"
    grep -qF -- "$want" "$work/err" || bad="$bad; standard error lacks \"$want\""
    [ ! -s "$work/out" ] || bad="$bad; standard output not empty"
  fi
  if [ -n "$bad" ]; then
    failures=$((failures + 1))
    echo "FAILED: $name: ${bad#; }"
    echo "---- standard output ----"; cat "$work/out"
    echo "---- standard error ----"; cat "$work/err"
  fi
done <<<"$cases"

# The script as a package unpacks it, with no vcost_mx on PATH: the Windows
# zip's folder (the program beside the examples folder) and the .tar.gz's
# tree (bin/ and share/doc/vcost_mx/examples/), run from the examples folder
# and from elsewhere.
rm -f "$work/pathbin/vcost_mx"
mkdir -p "$work/zip/vcost_mx/examples" "$work/tgz/bin" "$work/tgz/share/doc/vcost_mx/examples"
ln -s "$bin" "$work/zip/vcost_mx/vcost_mx.exe"
ln -s "$bin" "$work/tgz/bin/vcost_mx"
for d in "$work/zip/vcost_mx/examples" "$work/tgz/share/doc/vcost_mx/examples"; do
  cp "$src/examples/choose_agents.sh" "$src/examples/estimation.vrn" "$d/"
done
while IFS='|' read -r name from script casename; do
  name=$(trim "$name"); from=$(trim "$from"); script=$(trim "$script"); casename=$(trim "$casename")
  status=0
  (cd "$work/$from" && env -u VCOST_MX PATH="$work/pathbin:$work/tools" "$script" "$casename" 10 0.5 1:20) \
    >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 0 ] || [ "$(cat "$work/out")" != "$expected_report" ] || [ -s "$work/err" ]; then
    failures=$((failures + 1))
    echo "FAILED: $name (exit status $status)"
    cat "$work/out" "$work/err"
  fi
done <<'EOF2'
zip, from its examples folder    | zip/vcost_mx/examples           | ./choose_agents.sh                                  | estimation
zip, from elsewhere              | elsewhere                       | ../zip/vcost_mx/examples/choose_agents.sh           | ../zip/vcost_mx/examples/estimation
tar.gz, from its examples folder | tgz/share/doc/vcost_mx/examples | ./choose_agents.sh                                  | estimation
tar.gz, from elsewhere           | elsewhere                       | ../tgz/share/doc/vcost_mx/examples/choose_agents.sh | ../tgz/share/doc/vcost_mx/examples/estimation
EOF2

# The script as checked out, from the project root itself.
status=0
(cd "$src" && env PATH="$work/tools" VCOST_MX="$bin" examples/choose_agents.sh examples/estimation 10 0.5 1:20) \
  >"$work/out" 2>"$work/err" || status=$?
if [ "$status" -ne 0 ] || [ "$(cat "$work/out")" != "$expected_report" ]; then
  failures=$((failures + 1))
  echo "FAILED: the project's own examples/choose_agents.sh from $src (exit status $status)"
  cat "$work/out" "$work/err"
fi

[ "$failures" -eq 0 ]
