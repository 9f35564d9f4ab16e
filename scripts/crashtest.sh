#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments and checks the save after every kill:
# it opens, passes SQLite's integrity check, nothing was set aside as damaged, it holds exactly
# the last finished commit (or the one under way), the next run opened exactly that, and no
# unlock or level counter went down. Runs share one save folder, so progress carries on from
# kill to kill as a player's does.
#   scripts/crashtest.sh [kills (200)] [random state (1)] [longest life in ms (6000)]
# The same random state kills at the same moments (the game's own timing still varies with the
# machine). Uses build/bin/shiftcity, or $SHIFTCITY.
set -euo pipefail
cd "$(dirname "$0")/.."

kills=${1:-200}
state=${2:-1}
longest=${3:-6000}
game=${SHIFTCITY:-build/bin/shiftcity}
if [ ! -x "$game" ]; then
  echo "crashtest: $game is not built (scripts/build.sh)" >&2
  exit 1
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/sc-crashtest-XXXXXX")
trap 'rm -rf "$work"' EXIT
# A copy of its own, so that a rebuild while the test runs does not pull the binary away.
cp "$game" "$work/shiftcity"
game="$work/shiftcity"
save="$work/save"
log="$work/commits.log"
mkdir -p "$save"

# A small generator of our own, so that the moments do not depend on bash's $RANDOM. It sets
# $r (a subshell could not carry the state on).
r=0
next() {
  state=$(((state * 1103515245 + 12345) % 2147483648))
  r=$((state / 65536))
}

# What each run plays, from the main menu: races (which save often), Career levels, the menus'
# round of every screen, Freeplay.
plays=("--play race" "--play career" "--autoplay" "--play race" "--play freeplay")
checked=0
failed=0
finished_runs=0
for ((k = 1; k <= kills; k++)); do
  next
  play=${plays[$((r % ${#plays[@]}))]}
  next
  ms=$((100 + r % longest))
  # shellcheck disable=SC2086 # $play is two words on purpose
  "$game" --headless --scene MainMenu $play --seconds 100000 --random-state "$k" --save "$save" \
    --commit-log "$log" >"$work/run.out" 2>&1 &
  pid=$!
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then :; else finished_runs=$((finished_runs + 1)); fi
  wait "$pid" 2>/dev/null || true
  if result=$("$game" --check-save "$save" --commit-log "$log"); then
    checked=$((checked + 1))
  else
    failed=$((failed + 1))
    echo "kill $k (${play#--} after $ms ms): $result"
  fi
done

# One last run opens the save as the game does and must find nothing wrong.
"$game" --headless --scene MainMenu --frames 30 --save "$save" --commit-log "$log" >"$work/run.out" 2>&1 || true
if ! result=$("$game" --check-save "$save" --commit-log "$log"); then
  failed=$((failed + 1))
  echo "last open: $result"
fi
if ! grep -q '^log_errors: 0$' "$work/run.out"; then
  failed=$((failed + 1))
  echo "last open: error lines:"
  grep -iE 'error|damaged' "$work/run.out" | head -5
fi
commits=$(grep -c '^done ;$' "$log" || true)
runs=$(grep -c '^open ' "$log" || true)
echo "crashtest: kills: $kills, runs: $runs, commits finished: $commits, saves checked ok: $checked, failures: $failed, runs that ended before their kill: $finished_runs"
[ "$failed" -eq 0 ]
