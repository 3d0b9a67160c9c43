#!/usr/bin/env bash
# The benchmarks in CI: bench/run.sh (the word base), the merge of the
# known-mail file and bench/sitzung.sh (a whole unattended session against
# Dovecot, beside fetchmail and mpop), each with one round and a time limit.
# They only report; speed, size, a time-out or a failed run never fail CI.
cd "$(dirname "$0")/.."
budget="${KOLVENIX_BENCH_ZEIT:-600}"
echo "== word base benchmark (report only, limit ${budget}s) =="
status=0
KOLVENIX_BENCH_RUNDEN="${KOLVENIX_BENCH_RUNDEN:-1}" \
  timeout --kill-after=10 "$budget" bash bench/run.sh || status=$?
if [ "$status" -ne 0 ]; then
  echo "benchmark did not complete (exit status $status); not counted as a failure"
fi
echo "== merge of the known-mail file (report only) =="
if [ -x build/bench/bench_kennungen ]; then
  timeout 120 build/bench/bench_kennungen 1000 100000 || echo "merge benchmark did not complete"
fi

sitzung="${KOLVENIX_BENCH_SITZUNG_ZEIT:-300}"
echo "== session benchmark (report only, limit ${sitzung}s) =="
status=0
KOLVENIX_BENCH_RUNDEN="${KOLVENIX_BENCH_RUNDEN:-1}" \
  timeout --kill-after=10 "$sitzung" bash bench/sitzung.sh || status=$?
if [ "$status" -ne 0 ]; then
  echo "session benchmark did not complete (exit status $status); not counted as a failure"
fi
exit 0
