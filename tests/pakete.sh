# Sourced by the test and benchmark scripts: installs the Debian packages of
# a list that are missing, with one apt-get run after an update.
pakete_bereitstellen() {
  local fehlend=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || fehlend+=("$p")
  done
  if [ ${#fehlend[@]} -gt 0 ]; then
    echo "installing: ${fehlend[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${fehlend[@]}" >/dev/null
  fi
}
