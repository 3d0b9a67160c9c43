#!/usr/bin/env bash
# Benchmark of the word base against bogofilter on the SpamAssassin public
# corpus: both train on easy-ham-1 (good) and spam-1 (spam) and rate
# easy-ham-2, hard-ham-1 and spam-2, on the same mail files in the same run.
# Prints throughput, base size, peak memory and error rates side by side,
# with PASS/MISS against the targets. Speed never makes it fail; it fails only
# when something cannot be installed, built or run.
#
# Settings (environment):
#   KOLVENIX_BENCH_MAILS   at most this many mails of each set (default: all)
#   KOLVENIX_BENCH_RUNDEN  rounds of every measurement, the fastest counts (3)
#   KOLVENIX_CACHE         cache folder of the corpus (tests/corpus.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
wurzel="$(pwd)"

hoechstens="${KOLVENIX_BENCH_MAILS:-0}"
runden="${KOLVENIX_BENCH_RUNDEN:-3}"

# ---- what the run needs ------------------------------------------------------
pakete=(bogofilter time g++ cmake ninja-build)
source tests/pakete.sh
pakete_bereitstellen "${pakete[@]}"

corpus="$(tests/corpus.sh)"

baudir="$wurzel/build-bench"
cmake -S . -B "$baudir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKOLVENIX_TESTS=OFF \
  -DKOLVENIX_SANITIZE=OFF >/dev/null
cmake --build "$baudir" --target bench_wortbasis >/dev/null
bench="$baudir/bench/bench_wortbasis"

arbeit="$(mktemp -d)"
trap 'rm -rf "$arbeit"' EXIT

# ---- the mail sets (all, or the first N of each, as links) ----------------
declare -A ORDNER
for satz in easy-ham-1 spam-1 easy-ham-2 hard-ham-1 spam-2; do
  if [ "$hoechstens" -gt 0 ]; then
    mkdir -p "$arbeit/mails/$satz"
    find "$corpus/$satz" -maxdepth 1 -type f -name '[0-9]*' | sort | awk -v n="$hoechstens" 'NR <= n' |
      while read -r f; do ln -s "$f" "$arbeit/mails/$satz/$(basename "$f")"; done
    ORDNER[$satz]="$arbeit/mails/$satz"
  else
    ORDNER[$satz]="$corpus/$satz"
  fi
done
anzahl() { find -L "$1" -maxdepth 1 -type f -name '[0-9]*' | wc -l; }
N_LERNEN=$(( $(anzahl "${ORDNER[easy-ham-1]}") + $(anzahl "${ORDNER[spam-1]}") ))
N_BEWERTEN=0
for satz in easy-ham-2 hard-ham-1 spam-2; do
  N_BEWERTEN=$(( N_BEWERTEN + $(anzahl "${ORDNER[$satz]}") ))
done

# ---- measuring ---------------------------------------------------------------
# messen <highest good exit status> <output file> <command...>: runs the
# command under /usr/bin/time, adds its wall time (ns) to DAUER and raises
# SPITZE (peak RSS, KB). bogofilter ends with 0 spam, 1 good, 2 unsure (of
# the last mail in bulk mode) and 3 on an error.
DAUER=0
SPITZE=0
messen() {
  local erlaubt="$1" aus="$2"; shift 2
  local anfang ende rss status=0
  anfang=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$arbeit/rss" "$@" >"$aus" || status=$?
  ende=$(date +%s%N)
  if [ "$status" -gt "$erlaubt" ]; then
    echo "bench: '$*' failed with exit status $status" >&2
    exit 1
  fi
  DAUER=$(( DAUER + ende - anfang ))
  rss=$(tail -n 1 "$arbeit/rss")
  [ "$rss" -gt "$SPITZE" ] && SPITZE=$rss
  return 0
}

basis="$arbeit/kolvenix.bas"
bogo="$arbeit/bogofilter"

kv_lernen_ns=0; kv_bewerten_ns=0; kv_rss=0
bf_lernen_ns=0; bf_bewerten_ns=0; bf_rss=0
for ((r = 1; r <= runden; r++)); do
  # ours: one process trains both sets and saves the base
  DAUER=0; SPITZE=0
  messen 0 "$arbeit/kv_lernen" "$bench" lernen "$basis" "${ORDNER[easy-ham-1]}" "${ORDNER[spam-1]}"
  [ $r -eq 1 ] || [ "$DAUER" -lt "$kv_lernen_ns" ] && kv_lernen_ns=$DAUER
  [ "$SPITZE" -gt "$kv_rss" ] && kv_rss=$SPITZE
  DAUER=0; SPITZE=0
  for satz in easy-ham-2 hard-ham-1 spam-2; do
    messen 0 "$arbeit/kv_$satz" "$bench" bewerten "$basis" "${ORDNER[$satz]}"
  done
  [ $r -eq 1 ] || [ "$DAUER" -lt "$kv_bewerten_ns" ] && kv_bewerten_ns=$DAUER
  [ "$SPITZE" -gt "$kv_rss" ] && kv_rss=$SPITZE

  # bogofilter: the same work in bulk mode, a fresh database every round
  rm -rf "$bogo"; mkdir -p "$bogo"
  DAUER=0; SPITZE=0
  messen 2 /dev/null bogofilter -d "$bogo" -n -B "${ORDNER[easy-ham-1]}"
  messen 2 /dev/null bogofilter -d "$bogo" -s -B "${ORDNER[spam-1]}"
  [ $r -eq 1 ] || [ "$DAUER" -lt "$bf_lernen_ns" ] && bf_lernen_ns=$DAUER
  [ "$SPITZE" -gt "$bf_rss" ] && bf_rss=$SPITZE
  DAUER=0; SPITZE=0
  for satz in easy-ham-2 hard-ham-1 spam-2; do
    messen 2 "$arbeit/bf_$satz" bogofilter -d "$bogo" -T -B "${ORDNER[$satz]}"
  done
  [ $r -eq 1 ] || [ "$DAUER" -lt "$bf_bewerten_ns" ] && bf_bewerten_ns=$DAUER
  [ "$SPITZE" -gt "$bf_rss" ] && bf_rss=$SPITZE
done

wert() { sed -n "s/.*\b$2=\([^ ]*\).*/\1/p" "$1" | tail -n 1; }
kv_basis=$(wert "$arbeit/kv_lernen" basis)
bf_basis=$(find "$bogo" -type f -printf '%s\n' | awk '{s += $1} END {print s + 0}')
schwelle_a=$(wert "$arbeit/kv_spam-2" a)
schwelle_l=$(wert "$arbeit/kv_spam-2" l)

# ---- report --------------------------------------------------------------------
awk -v nl="$N_LERNEN" -v nb="$N_BEWERTEN" \
    -v kl="$kv_lernen_ns" -v kb="$kv_bewerten_ns" -v bl="$bf_lernen_ns" -v bb="$bf_bewerten_ns" \
    -v ks="$kv_basis" -v bs="$bf_basis" -v km="$kv_rss" -v bm="$bf_rss" -v runden="$runden" '
function marke(ok) { return ok ? "PASS" : "MISS" }
BEGIN {
  klr = nl / (kl / 1e9); blr = nl / (bl / 1e9)
  kbr = nb / (kb / 1e9); bbr = nb / (bb / 1e9)
  printf "word base benchmark: %d mails trained, %d rated, fastest of %d rounds\n", nl, nb, runden
  printf "%-24s %14s %14s %9s   %s\n", "", "kolvenix", "bogofilter", "ratio", "target"
  printf "%-24s %14.0f %14.0f %8.2fx   >= 3x     %s\n", "training (mails/s)", klr, blr, klr / blr, marke(klr >= 3 * blr)
  printf "%-24s %14.0f %14.0f %8.2fx   >= 3x     %s\n", "rating (mails/s)", kbr, bbr, kbr / bbr, marke(kbr >= 3 * bbr)
  printf "%-24s %14d %14d %8.2fx   <= 2x     %s\n", "base size (bytes)", ks, bs, ks / bs, marke(ks <= 2 * bs)
  printf "%-24s %14d %14d %8.2fx\n", "peak memory (KB)", km, bm, km / bm
}'

echo
echo "error rates (kolvenix: unattended, a=$schwelle_a l=$schwelle_l from the base size;"
echo "             bogofilter: its default cutoffs, -T verdicts H/U/S)"
printf '%-12s %6s   %-28s   %-28s\n' set mails "kolvenix wrong / undecided" "bogofilter wrong / undecided"
for satz in easy-ham-2 hard-ham-1 spam-2; do
  f="$arbeit/kv_$satz"
  n=$(wert "$f" mails); g=$(wert "$f" gut); u=$(wert "$f" unentschieden); s=$(wert "$f" spam)
  bh=$(awk '$2 == "H"' "$arbeit/bf_$satz" | wc -l)
  bu=$(awk '$2 == "U"' "$arbeit/bf_$satz" | wc -l)
  bsp=$(awk '$2 == "S"' "$arbeit/bf_$satz" | wc -l)
  if [ "$satz" = spam-2 ]; then falsch=$g; bfalsch=$bh; else falsch=$s; bfalsch=$bsp; fi
  awk -v satz="$satz" -v n="$n" -v f="$falsch" -v u="$u" -v bf="$bfalsch" -v bu="$bu" 'BEGIN {
    printf "%-12s %6d   %6.2f%% / %6.2f%%%12s   %6.2f%% / %6.2f%%\n", satz, n,
      100 * f / n, 100 * u / n, "", 100 * bf / n, 100 * bu / n }'
done
echo "(wrong: a good mail rated spam, a spam rated good)"
