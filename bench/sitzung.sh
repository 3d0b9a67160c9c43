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
#   KOLVENIX_BENCH_BASIS           how the word base is trained (werkzeug):
#     werkzeug     by bench_wortbasis: every mail of easy-ham-2, then of spam-2
#     spam-zuerst  by the program itself, m=spam over spam-2, then m=ok over
#                  easy-ham-2 (each folder in one run)
#     gut-zuerst   the same, m=ok over easy-ham-2 first, then m=spam over spam-2
#     abwechselnd  the same, in turns: KOLVENIX_BENCH_STAPEL (100) mails of
#                  spam-2 with m=spam, as many of easy-ham-2 with m=ok, ...,
#                  the training folder emptied after each run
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
cmake -S . -B "$baudir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLVENIX_TESTS=ON -DKOLVENIX_TESTZEITEN=OFF \
  -DKOLVENIX_SANITIZE=OFF >/dev/null
cmake --build "$baudir" --target kolvenix bench_sitzung bench_wortbasis >/dev/null

arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT

erste() { find "$1" -maxdepth 1 -type f -name '[0-9]*' | sort | head -n "$2"; }
paste -d '\n' <(erste "$corpus/easy-ham-1" "$haelfte") <(erste "$corpus/spam-1" "$haelfte") \
  >"$arbeit/liste"

# The trained word base, made once from mails outside the mailbox.
basisart="${KOLVENIX_BENCH_BASIS:-werkzeug}"
stapel="${KOLVENIX_BENCH_STAPEL:-100}"
# One unattended simulation run of the program in the training folder: the
# mails named on stdin are copied into spam/ or ok/, trained, and the folder
# is emptied again, since the next run would train them once more.
trainieren() {
  local modus=$1 unter=spam
  [ "$modus" = ok ] && unter=ok
  local t="$arbeit/training"
  xargs -r cp -t "$t/$unter"
  sed -i "s/^m=.*/m=$modus\r/" "$t/kolvenix.prm"
  local status=0
  ( cd "$t" && printf '2\nbench\n' | "$baudir/kolvenix" >/dev/null ) || status=$?
  # Exit status 1 (spam counted) or 2 (good counted) is a run that worked.
  if [ "$status" -ge 32 ] || [ "$status" -eq 0 ]; then
    echo "bench: training run m=$modus ended with exit status $status" >&2
    exit 1
  fi
  find "$t/$unter" -type f -delete
}
alle() { find "$1" -maxdepth 1 -type f -name '[0-9]*' | sort; }
case "$basisart" in
  werkzeug)
    "$baudir/bench/bench_wortbasis" lernen "$arbeit/kolvenix.bas" \
      "$corpus/easy-ham-2" "$corpus/spam-2" >/dev/null
    basistext="trained by bench_wortbasis, easy-ham-2 first, then spam-2" ;;
  spam-zuerst|gut-zuerst|abwechselnd)
    t="$arbeit/training"
    mkdir -p "$t/spam" "$t/ok"
    cp data/kolvenix.txt "$t/"
    printf 's=pop.example.org\r\nk=bench\r\nr=0\r\nz=0\r\nf=0\r\nm=spam\r\n' >"$t/kolvenix.prm"
    case "$basisart" in
      spam-zuerst) alle "$corpus/spam-2" | trainieren spam
                   alle "$corpus/easy-ham-2" | trainieren ok
                   basistext="trained by the program, m=spam over spam-2, then m=ok over easy-ham-2" ;;
      gut-zuerst)  alle "$corpus/easy-ham-2" | trainieren ok
                   alle "$corpus/spam-2" | trainieren spam
                   basistext="trained by the program, m=ok over easy-ham-2, then m=spam over spam-2" ;;
      abwechselnd)
        alle "$corpus/spam-2" >"$arbeit/spam-2"
        alle "$corpus/easy-ham-2" >"$arbeit/easy-ham-2"
        n_spam=$(wc -l <"$arbeit/spam-2")
        n_gut=$(wc -l <"$arbeit/easy-ham-2")
        for (( von = 1; von <= n_spam || von <= n_gut; von += stapel )); do
          bis=$(( von + stapel - 1 ))
          if [ "$von" -le "$n_spam" ]; then
            sed -n "${von},${bis}p" "$arbeit/spam-2" | trainieren spam
          fi
          if [ "$von" -le "$n_gut" ]; then
            sed -n "${von},${bis}p" "$arbeit/easy-ham-2" | trainieren ok
          fi
        done
        basistext="trained by the program in turns, $stapel of spam-2 (m=spam), $stapel of easy-ham-2 (m=ok), ..." ;;
    esac
    cp "$t/kolvenix.bas" "$arbeit/kolvenix.bas" ;;
  *) echo "bench: KOLVENIX_BENCH_BASIS must be werkzeug, spam-zuerst, gut-zuerst or abwechselnd" >&2
     exit 1 ;;
esac

optionen=(--programm "$baudir/kolvenix" --sprachdatei data/kolvenix.txt --liste "$arbeit/liste"
  --basis "$arbeit/kolvenix.bas" --runden "$runden")
[ -n "${KOLVENIX_BENCH_ARBEIT:-}" ] && optionen+=(--arbeit "$KOLVENIX_BENCH_ARBEIT")
[ -n "${KOLVENIX_BENCH_PROFIL:-}" ] && optionen+=(--profil "$KOLVENIX_BENCH_PROFIL")
echo "mailbox: first $haelfte of easy-ham-1 and of spam-1, alternating;" \
  "word base $basistext ($(stat -c %s "$arbeit/kolvenix.bas") bytes)"
echo "$(fetchmail --version 2>/dev/null | head -n 1 | sed 's/^This is //'); $(mpop --version | head -n 1);" \
  "Dovecot $(dovecot --version 2>/dev/null | cut -d' ' -f1)"
"$baudir/bench/bench_sitzung" "${optionen[@]}"
