#!/usr/bin/env bash
# The step runner of the test command (tests/schritte.sh): a failing step
# never ends the run, is named and counted, a step that needs it is skipped,
# and the last line and the status say so.
#   tests/schritte_test.sh SOURCE_FOLDER
set -uo pipefail
quelle=$1
fehler=0
pruefe() { # WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAILED: $1"
    echo "  expected: $2"
    echo "  got:      $3"
    fehler=1
  fi
}

# One scenario in a bash of its own, as run-all.sh sources the runner: prints
# the output, then "status N".
lauf() {
  bash -c "set -uo pipefail; source '$quelle/tests/schritte.sh'; $1; schritte_ende" 2>&1
  echo "status $?"
}

# A failing step, a passing one after it, a step that needs the failed one,
# a step that ends at its first failing command, and one that reports
# ctest's totals.
ausgabe=$(lauf '
  gut() { echo gut-lief; }
  schlecht() { false; echo "nach false"; }
  zaehlt() { echo "7 2" >"$SCHRITT_ZAEHLUNG"; return 8; }
  schritt "broken build" -- schlecht
  schritt "good step" -- gut
  schritt "tests of the broken build" "broken build" -- gut
  schritt "counted tests" -- zaehlt
  schritt "exit inside a step" -- bash -c "exit 3"
  echo "still running"')
pruefe "the last line counts every failure" \
  "tests: 8 passed, 5 failed" "$(grep -v '^status' <<<"$ausgabe" | tail -n 1)"
pruefe "the failing steps are named" \
  "failed steps: broken build; tests of the broken build (skipped); counted tests; exit inside a step" \
  "$(grep '^failed steps:' <<<"$ausgabe")"
pruefe "the status is a failure" "status 1" "$(tail -n 1 <<<"$ausgabe")"
pruefe "a step ends at its first failing command" "" "$(grep 'nach false' <<<"$ausgabe")"
pruefe "the step after a failed one runs" "gut-lief" "$(grep -m1 gut-lief <<<"$ausgabe")"
pruefe "the run goes on after the steps" "still running" "$(grep 'still running' <<<"$ausgabe")"
pruefe "the skipped step says why" '== tests of the broken build: skipped, "broken build" did not pass ==' \
  "$(grep 'skipped,' <<<"$ausgabe")"

# Only passing steps: no list of failures, a clean status.
ausgabe=$(lauf '
  zaehlt() { echo "12 0" >"$SCHRITT_ZAEHLUNG"; }
  schritt "one" -- true
  schritt "counted" "one" -- zaehlt')
pruefe "a clean run's last line" "tests: 13 passed, 0 failed" "$(grep -v '^status' <<<"$ausgabe" | tail -n 1)"
pruefe "a clean run names no step" "" "$(grep '^failed steps' <<<"$ausgabe")"
pruefe "a clean run's status" "status 0" "$(tail -n 1 <<<"$ausgabe")"

# The caller's own -e is left as it was, and survives a failing step.
ausgabe=$(lauf 'set -e; schritt "fails" -- false; echo "after, -e: ${-//[^e]/}"')
pruefe "a failing step under the caller's -e" "after, -e: e" "$(grep '^after' <<<"$ausgabe")"

# The test command itself uses the runner and ends with its line.
pruefe "run-all.sh sources the runner" "1" "$(grep -c '^source tests/schritte.sh' "$quelle/tests/run-all.sh")"
pruefe "run-all.sh ends with the closing line" "schritte_ende" "$(grep -v '^\s*$' "$quelle/tests/run-all.sh" | tail -n 1)"

[ "$fehler" -eq 0 ] && echo "the step runner works"
exit "$fehler"
