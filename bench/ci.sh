#!/usr/bin/env bash
# The benchmarks in CI: bench/run.sh (the word base), the merge of the
# known-mail file and bench/sitzung.sh (a whole unattended session against
# Dovecot, beside fetchmail and mpop), each with one round and a time limit.
# They only report; speed, size, a time-out or a failed run never fail CI.
cd "$(dirname "$0")/.."
# One benchmark script, one round, within its time limit; what it returns is
# only reported.
berichten() {
  local name=$1 grenze=$2 skript=$3 status=0
  echo "== $name (report only, limit ${grenze}s) =="
  KOLVENIX_BENCH_RUNDEN="${KOLVENIX_BENCH_RUNDEN:-1}" \
    timeout --kill-after=10 "$grenze" bash "$skript" || status=$?
  if [ "$status" -ne 0 ]; then
    echo "$name did not complete (exit status $status); not counted as a failure"
  fi
}

berichten "word base benchmark" "${KOLVENIX_BENCH_ZEIT:-600}" bench/run.sh
echo "== merge of the known-mail file (report only) =="
if [ -x build-test/bench/bench_kennungen ]; then
  timeout 120 build-test/bench/bench_kennungen 1000 100000 || echo "merge benchmark did not complete"
fi

berichten "session benchmark" "${KOLVENIX_BENCH_SITZUNG_ZEIT:-300}" bench/sitzung.sh
exit 0
