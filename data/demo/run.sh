#!/usr/bin/env bash
# The program's whole job on its bundled sample mails, with no server: in a
# fresh folder it first trains the word base from the folder "spam" (every
# mail spam) and the folder "ok" (every mail good), then rates the mails of
# the folder "mail". All three runs are unattended (r=0); the daily log, the
# word base and the settings stay in the folder, which is named at the end.
set -euo pipefail
quelle="$(cd "$(dirname "$0")/../.." && pwd)"
if ! command -v cmake >/dev/null || ! command -v g++ >/dev/null || ! command -v ninja >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq g++ cmake ninja-build >/dev/null
fi
cmake -S "$quelle" -B "$quelle/build-demo" -G Ninja -DKOLVENIX_TESTS=OFF >/dev/null
cmake --build "$quelle/build-demo" >/dev/null
programm="$quelle/build-demo/kolvenix"

# The test command hands in a fresh folder of its own in KOLVENIX_DEMO_ORDNER,
# so that it can remove the folder whatever the demo did; the user's demo
# gets a new one that stays.
ordner="${KOLVENIX_DEMO_ORDNER:-}"
[ -n "$ordner" ] || ordner="$(mktemp -d /tmp/kolvenix-demo-XXXXXX)"
cp -r "$quelle/data/demo/spam" "$quelle/data/demo/ok" "$quelle/data/demo/mail" "$ordner/"
cp "$quelle/data/kolvenix.txt" "$quelle/data/liesmich.txt" "$quelle/data/readme.txt" "$ordner/"
# Simulation mode needs no server; server and user are only there because
# the settings ask for them, and the password is typed once below. z=0: no
# page prompts in between. A base this small would get the most careful
# thresholds (nothing decided without asking); a=30 and l=55 let the demo
# decide its four mails.
printf 's=pop.example.org\r\nk=demo\r\nr=0\r\nz=0\r\na=30\r\nl=55\r\nm=spam\r\n' > "$ordner/kolvenix.prm"
cd "$ordner"

lauf() {
  local modus=$1 eingabe=$2
  sed -i "s/^m=.*/m=$modus\r/" kolvenix.prm
  echo
  echo "== kolvenix, m=$modus"
  set +e
  printf "$eingabe" | "$programm"
  status=$?
  set -e
  echo "== exit status $status"
}
# The first start asks for the language (2: English) and, since the settings
# hold none, the password; both are stored for the next runs.
lauf spam '2\ndemo\n'
lauf ok ''
lauf mail ''

echo
echo "== the demo folder: $ordner"
echo "   settings:   $ordner/kolvenix.prm"
echo "   word base:  $ordner/kolvenix.bas (and its previous save kolvenix.alt)"
echo "   daily log:  $(ls "$ordner"/[0-9]*.log)"
