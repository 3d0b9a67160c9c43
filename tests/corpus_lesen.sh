#!/usr/bin/env bash
# Reads every mail of the SpamAssassin public corpus through the mail reader
# and fails when one of them ends in a fatal error (or crashes the reader).
#   tests/corpus_lesen.sh [build folder]      (default: build-test)
# The corpus is installed into the cache by tests/corpus.sh on first use.
set -euo pipefail
cd "$(dirname "$0")/.."

baudir="${1:-build-test}"
corpus="$(tests/corpus.sh)"

# The driver (tests/corpus_lesen.cpp) reads every mail of one folder the way
# the per-mail loop does in simulation mode.
treiber="$baudir/tests/corpus_lesen"
if [ ! -x "$treiber" ]; then
  echo "corpus_lesen: no driver at $treiber (build it first)"
  exit 1
fi

fehler=0
for satz in easy-ham-1 easy-ham-2 hard-ham-1 spam-1 spam-2; do
  status=0
  "$treiber" "$corpus/$satz" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "corpus_lesen: $satz: reading failed (exit status $status); the last mails started:"
    "$treiber" "$corpus/$satz" --namen 2>&1 >/dev/null | tail -n 3 || true
    fehler=1
  fi
done
exit "$fehler"
