# Sourced by tests/run-all.sh: runs the steps of the test command one after
# the other, each to its end whatever an earlier one did, and closes with one
# line that counts them.
#
#   schritt NAME [NEEDED...] -- COMMAND [ARG...]
#       runs COMMAND in a subshell of its own with -e, -u and pipefail, so a
#       failing command ends the step and never the script. NEEDED names
#       earlier steps; when one of them did not pass, the step is skipped
#       and counted as a failure. A step counts as one test, unless its
#       command wrote "PASSED FAILED" into the file $SCHRITT_ZAEHLUNG (ctest's
#       totals); a failed step counts as at least one failure.
#   schritte_ende
#       prints "failed steps: ..." when a step failed, then
#       "tests: N passed, N failed" as the last line, and returns 1 when a
#       step failed, else 0.

schritte_bestanden=0
schritte_gescheitert=0
schritte_fehlliste=()
declare -A schritte_ergebnis=()

schritt() {
  local name=$1 voraus fehlt="" rc bestanden gescheitert
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    voraus=$1
    shift
    if [ "${schritte_ergebnis[$voraus]:-}" != ok ] && [ -z "$fehlt" ]; then
      fehlt=$voraus
    fi
  done
  [ "${1:-}" = -- ] && shift
  if [ -n "$fehlt" ]; then
    echo "== $name: skipped, \"$fehlt\" did not pass =="
    schritte_ergebnis[$name]=skipped
    schritte_gescheitert=$((schritte_gescheitert + 1))
    schritte_fehlliste+=("$name (skipped)")
    return 0
  fi

  SCHRITT_ZAEHLUNG=$(mktemp)
  export SCHRITT_ZAEHLUNG
  # The caller's -e must not see the step's status, and the step's own -e
  # only works in a subshell that is not itself a tested command.
  local alt_e=0
  case $- in *e*) alt_e=1 ;; esac
  set +e
  ( set -euo pipefail; "$@" )
  rc=$?
  [ "$alt_e" = 1 ] && set -e

  bestanden=1
  gescheitert=0
  [ "$rc" -eq 0 ] || { bestanden=0; gescheitert=1; }
  if [ -s "$SCHRITT_ZAEHLUNG" ]; then
    read -r bestanden gescheitert <"$SCHRITT_ZAEHLUNG" || true
    [[ "$bestanden" =~ ^[0-9]+$ ]] || bestanden=0
    [[ "$gescheitert" =~ ^[0-9]+$ ]] || gescheitert=1
  fi
  rm -f "$SCHRITT_ZAEHLUNG"
  unset SCHRITT_ZAEHLUNG
  if [ "$rc" -ne 0 ]; then
    [ "$gescheitert" -gt 0 ] || gescheitert=1
    schritte_ergebnis[$name]=failed
    schritte_fehlliste+=("$name")
    echo "== $name: FAILED (exit status $rc) =="
  elif [ "$gescheitert" -gt 0 ]; then
    # Failures counted by a command that still returned 0.
    schritte_ergebnis[$name]=failed
    schritte_fehlliste+=("$name")
    echo "== $name: FAILED ($gescheitert failed) =="
  else
    schritte_ergebnis[$name]=ok
  fi
  schritte_bestanden=$((schritte_bestanden + bestanden))
  schritte_gescheitert=$((schritte_gescheitert + gescheitert))
  return 0
}

schritte_ende() {
  local liste="" s
  if [ ${#schritte_fehlliste[@]} -gt 0 ]; then
    for s in "${schritte_fehlliste[@]}"; do
      liste+="${liste:+; }$s"
    done
    echo "failed steps: $liste"
  fi
  echo "tests: $schritte_bestanden passed, $schritte_gescheitert failed"
  [ ${#schritte_fehlliste[@]} -eq 0 ]
}
