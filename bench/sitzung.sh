#!/usr/bin/env bash
# Session benchmark: an unattended run of the program (r=0, d=0) over 1,000
# mails of the SpamAssassin public corpus in a Dovecot mailbox, in the same
# run as two POP3 clients that retrieve the same mails from the same server
# in keep mode (fetchmail into a command that discards them, mpop into an
# mbox file) and a bare loop of our own (UIDL, then TOP n 50 of every mail)
# as the floor. Prints wall time per mail, CPU time, peak memory and the
# ratios to mpop and fetchmail (bench/bench_sitzung.cpp does the measuring).
#
# The mailbox: the first 500 mails of easy-ham-1 and the 500 of spam-1, by
# file name, alternating (ham 0001, spam 0001, ham 0002, ...). Every run of
# the program starts in a fresh data folder with the English language cache
# and a word base trained beforehand on easy-ham-2 (good) and spam-2 (spam),
# sets that are not in the mailbox. Per round the program runs with its
# screen to /dev/null (the number that counts), to a file, to a terminal,
# with screen and daily log to /dev/null, and once without a word base.
# Nothing is deleted on the server (d=0, keep), so every client of every
# round reads the same 1,000 mails.
#
# Settings (environment):
#   KOLVENIX_BENCH_RUNDEN          rounds, the fastest counts (3)
#   KOLVENIX_BENCH_SITZUNG_MAILS   mails in the mailbox, half ham, half spam (1000)
#   KOLVENIX_BENCH_PROFIL          a command prefix for one more, unmeasured run
#                                  of the program, e.g. "perf record -g -o /tmp/kv.perf"
#   KOLVENIX_BENCH_ARBEIT          keep every data folder and client output here
#   KOLVENIX_CACHE                 cache folder of the corpus (tests/corpus.sh)
# Speed never makes it fail; it fails only when something cannot be
# installed, built or run, or when a client deleted a mail.
set -euo pipefail
cd "$(dirname "$0")/.."
wurzel="$(pwd)"

runden="${KOLVENIX_BENCH_RUNDEN:-3}"
anzahl="${KOLVENIX_BENCH_SITZUNG_MAILS:-1000}"
haelfte=$(( anzahl / 2 ))
if [ "$haelfte" -lt 1 ] || [ "$haelfte" -gt 500 ]; then
  echo "bench: KOLVENIX_BENCH_SITZUNG_MAILS must be 2 to 1000 (spam-1 holds 500 mails)" >&2
  exit 1
fi

# ---- what the run needs ------------------------------------------------------
pakete=(fetchmail mpop dovecot-core dovecot-pop3d time g++ cmake ninja-build googletest
  libgtest-dev)
source tests/pakete.sh
pakete_bereitstellen "${pakete[@]}"

corpus="$(tests/corpus.sh)"

# The benchmark uses the tests' Dovecot fixture, so this build has the tests
# switched on; only the three programs it needs are built.
baudir="$wurzel/build-bench"
cmake -S . -B "$baudir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLVENIX_TESTS=ON \
  -DKOLVENIX_SANITIZE=OFF >/dev/null
cmake --build "$baudir" --target kolvenix bench_sitzung bench_wortbasis >/dev/null

arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT

erste() { find "$1" -maxdepth 1 -type f -name '[0-9]*' | sort | head -n "$2"; }
paste -d '\n' <(erste "$corpus/easy-ham-1" "$haelfte") <(erste "$corpus/spam-1" "$haelfte") \
  >"$arbeit/liste"

# The trained word base, made once from mails outside the mailbox.
"$baudir/bench/bench_wortbasis" lernen "$arbeit/kolvenix.bas" \
  "$corpus/easy-ham-2" "$corpus/spam-2" >/dev/null

optionen=(--programm "$baudir/kolvenix" --sprachdatei data/kolvenix.txt --liste "$arbeit/liste"
  --basis "$arbeit/kolvenix.bas" --runden "$runden")
[ -n "${KOLVENIX_BENCH_ARBEIT:-}" ] && optionen+=(--arbeit "$KOLVENIX_BENCH_ARBEIT")
[ -n "${KOLVENIX_BENCH_PROFIL:-}" ] && optionen+=(--profil "$KOLVENIX_BENCH_PROFIL")
echo "mailbox: first $haelfte of easy-ham-1 and of spam-1, alternating;" \
  "word base trained on easy-ham-2 and spam-2 ($(stat -c %s "$arbeit/kolvenix.bas") bytes)"
echo "$(fetchmail --version 2>/dev/null | head -n 1 | sed 's/^This is //'); $(mpop --version | head -n 1);" \
  "Dovecot $(dovecot --version 2>/dev/null | cut -d' ' -f1)"
"$baudir/bench/bench_sitzung" "${optionen[@]}"
