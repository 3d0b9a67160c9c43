#!/usr/bin/env bash
# One unattended session of the built program over every mail of the
# SpamAssassin public corpus in one Dovecot mailbox (tests/corpus_sitzung.cpp):
# no crash, no fatal end, every mail fetched and counted once.
#   tests/corpus_sitzung.sh [build folder]      (default: build-test)
# The corpus is installed into the cache by tests/corpus.sh on first use.
set -euo pipefail
cd "$(dirname "$0")/.."

baudir="${1:-build-test}"
treiber="$baudir/tests/corpus_sitzung"
if [ ! -x "$treiber" ]; then
  echo "corpus_sitzung: no driver at $treiber (build it first)"
  exit 1
fi
KOLVENIX_CORPUS="$(tests/corpus.sh)" "$treiber"
