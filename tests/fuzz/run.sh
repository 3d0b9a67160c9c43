#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (in build-fuzz/) and runs
# each one for a while; a crash, an overrun, a leak or an exit of the program
# inside a reader ends this script with a non-zero status.
# libFuzzer is in the Debian package libclang-rt-14-dev (clang 14).
set -euo pipefail
cd "$(dirname "$0")/../.."
sekunden=${FUZZ_SEKUNDEN:-20}
# The program's version, as project() in CMakeLists.txt gives it; the cache
# tag is that text padded with blanks to 8 bytes.
version=$(sed -n 's/^project(kolvenix VERSION \([^ ]*\) .*/\1/p' CMakeLists.txt)
tag=$(printf '%-8s' "$version")

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz

korpus=build-fuzz/korpus
ziele=$(cd tests/fuzz && ls fuzz_*.cpp | sed "s/\.cpp$//")
for ziel in $ziele; do mkdir -p "$korpus/$ziel"; done
# Starting points: a small two-language file (after the byte that chooses
# the language) and the caches of an empty and a small store.
printf '\000%s\r\n1 Deutsch\r\n2 English\r\n#1\r\n1 Eins\r\n2 One\r\n#2\r\n \r\n1 Zwei\r\n' "$version" \
  > "$korpus/fuzz_sprachdatei/saat-zwei"
printf '%s\000\000\000\000' "$tag" > "$korpus/fuzz_sprachcache/saat-leer"
{
  printf '%s\001\000\000\000\144\000\000\000\001\003\000One\001\000\000' "$tag"
  head -c 98 /dev/zero
} > "$korpus/fuzz_sprachcache/saat-klein"

for ziel in $ziele; do
  echo "== $ziel, ${sekunden} s =="
  # The fuzzer's progress goes to a log; a crash shows its end.
  if ! "build-fuzz/tests/fuzz/$ziel" -max_total_time="$sekunden" -print_final_stats=1 \
      -artifact_prefix="build-fuzz/$ziel-" "$korpus/$ziel" > "build-fuzz/$ziel.log" 2>&1; then
    tail -n 40 "build-fuzz/$ziel.log"
    echo "$ziel: the fuzzer found a fault"
    exit 1
  fi
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "build-fuzz/$ziel.log" || true
done
