#!/usr/bin/env bash
# Follows the install lines of README.md ("## Build and install") as a user
# types them, with their build folder build/ replaced by BUILD and the
# install going to PREFIX:
#   tests/installieren.sh BUILD PREFIX
# BUILD is first configured the way the test builds are (test-time hooks on)
# without building anything, as a checkout that once ran the tests leaves
# it; the README's lines must still install a binary without those hooks.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { echo "usage: tests/installieren.sh BUILD PREFIX" >&2; exit 2; }
bau=$1
ziel=$2

# The indented cmake lines of the section, up to the next heading.
mapfile -t zeilen < <(sed -n '/^## Build and install/,/^## /p' README.md |
  sed -n 's/^    \(cmake .*\)$/\1/p' | sed 's/[[:space:]]*#.*$//')
[ "${#zeilen[@]}" -eq 3 ] || {
  echo "installieren: README.md's install section should hold three cmake lines, found ${#zeilen[@]}"
  exit 1
}

cmake -S . -B "$bau" -G Ninja -DKOLVENIX_TESTZEITEN=ON -DKOLVENIX_TESTS=OFF >/dev/null

for zeile in "${zeilen[@]}"; do
  read -r -a wort <<<"$zeile"
  befehl=()
  for w in "${wort[@]}"; do
    if [ "$w" = build ]; then befehl+=("$bau"); else befehl+=("$w"); fi
  done
  [ "${befehl[1]}" = --install ] && befehl+=(--prefix "$ziel")
  echo "+ ${befehl[*]}"
  "${befehl[@]}" >/dev/null
done
