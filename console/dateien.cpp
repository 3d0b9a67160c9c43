#include "console/dateien.h"

#include <limits>

#include "console/meldung.h"
#include "platform/dateien.h"

namespace kolvenix {

int32_t DATEIGROESSE(const std::string& name) {
  return mit_fehlerbehandlung(1285, [&] {
    // Only a regular file that can be read has a size; a folder gives -1.
    int64_t groesse = PLATTFORM_DATEIGROESSE(name);
    // A file too large for the 32-bit size is no reason to stop: it gets the
    // largest size, which no word base can have, so its reader rejects it.
    if (groesse > std::numeric_limits<int32_t>::max())
      return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(groesse);
  });
}

bool DATEI_VORHANDEN(const std::string& name) {
  return mit_fehlerbehandlung(1262, [&] { return PLATTFORM_DATEI_LESBAR(name); });
}

bool UMBENENNEN_DATEI(const std::string& ordner, const std::string& alt,
                      const std::string& neu) {
  return mit_fehlerbehandlung(1309, [&] {
    spur_zeile(">>> Umbenennen_datei:");
    const spur_ausgang ausgang("<<< Umbenennen_datei");
    return PLATTFORM_UMBENENNEN_OHNE_ERSETZEN(ordner + alt, ordner + neu);
  });
}

void LOESCHEN_DATEI(const std::string& pfad) {
  mit_fehlerbehandlung(1227, [&] {
    spur_zeile(">>> L\x94schen_datei:");
    const spur_ausgang ausgang("<<< L\x94schen_datei");
    PLATTFORM_LOESCHEN(pfad);
  });
}

void ANLEGEN_ORDNER(const std::string& pfad) {
  mit_fehlerbehandlung(1171, [&] {
    spur_zeile(">>> Anlegen_ordner:");
    const spur_ausgang ausgang("<<< Anlegen_ordner");
    PLATTFORM_ORDNER_ANLEGEN(pfad);
  });
}

void DS_ERFRAGEN_VERZEICHNIS(const std::string& ordner,
                             std::vector<std::string>& namen, int32_t& RC) {
  mit_fehlerbehandlung(39, [&] {
    std::vector<std::string> gefunden;
    if (!PLATTFORM_ORDNER_LISTEN(ordner, gefunden)) {
      RC = 1;
      return;
    }
    // A folder without files leaves the list as the caller had it.
    if (!gefunden.empty()) namen = std::move(gefunden);
  });
}

}  // namespace kolvenix
