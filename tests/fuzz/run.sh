#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (in build-fuzz/) and runs
# each one for a while; a crash, an overrun, a leak or an exit of the program
# inside a reader ends this script with a non-zero status.
# libFuzzer is in the Debian package libclang-rt-14-dev (clang 14).
set -euo pipefail
cd "$(dirname "$0")/../.."
sekunden=${FUZZ_SEKUNDEN:-20}

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz

korpus=build-fuzz/korpus
ziele=$(cd tests/fuzz && ls fuzz_*.cpp | sed "s/\.cpp$//")
# The committed inputs of each target (tests/fuzz/<target>/: seeds saat-*,
# and fund-* for every input that once found a fault) join the working
# corpus, so each run starts from them and checks them again.
for ziel in $ziele; do
  mkdir -p "$korpus/$ziel"
  if [ -d "tests/fuzz/$ziel" ]; then cp tests/fuzz/"$ziel"/* "$korpus/$ziel/"; fi
done

for ziel in $ziele; do
  echo "== $ziel, ${sekunden} s =="
  # The fuzzer's progress goes to a log; a crash shows its end.
  # A reader that ends the process may do so with status 0; only a run that
  # reached its end says "Done".
  if ! "build-fuzz/tests/fuzz/$ziel" -max_total_time="$sekunden" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/$ziel-" "$korpus/$ziel" > "build-fuzz/$ziel.log" 2>&1 ||
      ! grep -q '^Done [0-9]* runs' "build-fuzz/$ziel.log"; then
    tail -n 40 "build-fuzz/$ziel.log"
    echo "$ziel: the fuzzer found a fault; keep its input (build-fuzz/$ziel-*) as"
    echo "tests/fuzz/$ziel/fund-<what it shows> once the fault is mended"
    exit 1
  fi
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "build-fuzz/$ziel.log" || true
done
