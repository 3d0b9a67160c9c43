#!/usr/bin/env bash
# Reads every mail of the SpamAssassin public corpus through the mail reader
# and fails when one of them ends in a fatal error (or crashes the reader).
#   tests/corpus_lesen.sh [build folder]      (default: build)
# The corpus is installed into the cache by tests/corpus.sh on first use.
set -euo pipefail
cd "$(dirname "$0")/.."

baudir="${1:-build}"
corpus="$(tests/corpus.sh)"

# TODO(lead): the driver tests/corpus_lesen.cpp is to be written once the mail
# reader (mailread/) reads a whole mail. It takes one folder of mails, sets
# SIMULATION on and SIMULATIONSDATEIEN to the folder's files, creates the
# boundary stack once (ANLEGEN_BOUNDARY_STAPEL), and for every mail number
# runs what the per-mail loop runs: ZURUECKSETZEN, LESEN_MAILKOPF(nummer,
# boundary, RC), then LESEN_ALLE_TEILE (boundary not empty) or LESEN_RUMPF,
# then ZUENDE_LESEN, then empties the three attribute stacks; results 0, 3
# and 7 are fine, 1 is an error of the driver. A fatal error ends the process
# with exit status 224 (the program's 1024), which this script reports with
# the folder. The driver prints "<folder>: <n> mails read" and exits 0.
# Build it from tests/CMakeLists.txt as a plain executable (not a ctest
# test), output "$baudir/tests/corpus_lesen".
treiber="$baudir/tests/corpus_lesen"
if [ ! -x "$treiber" ]; then
  echo "corpus_lesen: mail reader not available"
  exit 0
fi

fehler=0
for satz in easy-ham-1 easy-ham-2 hard-ham-1 spam-1 spam-2; do
  status=0
  "$treiber" "$corpus/$satz" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "corpus_lesen: $satz: a mail ended in a fatal error (exit status $status)"
    fehler=1
  fi
done
exit "$fehler"
