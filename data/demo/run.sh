#!/usr/bin/env bash
# Builds the program and runs one cycle in simulation mode on the bundled
# sample mails, in a fresh temporary folder; the folder is kept to look at.
set -euo pipefail
quelle="$(cd "$(dirname "$0")/../.." && pwd)"
if ! command -v cmake >/dev/null || ! command -v g++ >/dev/null || ! command -v ninja >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq g++ cmake ninja-build >/dev/null
fi
cmake -S "$quelle" -B "$quelle/build-demo" -G Ninja -DKOLVENIX_TESTS=OFF >/dev/null
cmake --build "$quelle/build-demo" >/dev/null
ordner="$(mktemp -d /tmp/kolvenix-demo-XXXXXX)"
cp -r "$quelle/data/demo/mail" "$ordner/"
cp "$quelle/data/kolvenix.txt" "$ordner/" 2>/dev/null || true
cp "$quelle/data/liesmich.txt" "$quelle/data/readme.txt" "$ordner/" 2>/dev/null || true
# Simulation mode reads the folder "mail"; server and user are only asked
# for because the settings need them, the password is typed below.
printf 'm=mail\r\nr=0\r\ns=localhost\r\nk=demo\r\n' > "$ordner/kolvenix.prm"
cd "$ordner"
echo "== kolvenix in $ordner (language 2: English; password: demo)"
set +e
printf '2\ndemo\n' | "$quelle/build-demo/kolvenix"
status=$?
set -e
echo
echo "== exit status $status; files left in $ordner:"
ls -l "$ordner"
