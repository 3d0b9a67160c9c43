#!/usr/bin/env bash
# The benchmark in CI: bench/run.sh with one round and a time limit. It only
# reports; speed, size, a time-out or a failed run never fail CI.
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
exit 0
