#include "console/dateien.h"

#include <limits>

#include "console/meldung.h"
#include "platform/plattform.h"

namespace kolvenix {

int32_t DATEIGROESSE(const std::string& name) {
  return MIT_FEHLERBEHANDLUNG(1285, [&] {
    int64_t groesse = PLATTFORM_DATEIGROESSE(name);
    if (groesse > std::numeric_limits<int32_t>::max())
      throw LAUFZEITFEHLER(FEHLER_UEBERLAUF);
    return static_cast<int32_t>(groesse);
  });
}

bool DATEI_VORHANDEN(const std::string& name) {
  return MIT_FEHLERBEHANDLUNG(1262, [&] { return PLATTFORM_DATEI_LESBAR(name); });
}

void UMBENENNEN_DATEI(const std::string& ordner, const std::string& alt,
                      const std::string& neu) {
  MIT_FEHLERBEHANDLUNG(1309, [&] {
    PLATTFORM_UMBENENNEN_OHNE_ERSETZEN(ordner + alt, ordner + neu);
  });
}

void LOESCHEN_DATEI(const std::string& pfad) {
  MIT_FEHLERBEHANDLUNG(1227, [&] { PLATTFORM_LOESCHEN(pfad); });
}

void ANLEGEN_ORDNER(const std::string& pfad) {
  MIT_FEHLERBEHANDLUNG(1171, [&] { PLATTFORM_ORDNER_ANLEGEN(pfad); });
}

void DS_ERFRAGEN_VERZEICHNIS(const std::string& ordner,
                             std::vector<std::string>& namen, int32_t& RC) {
  if (!PLATTFORM_ORDNER_LISTEN(ordner, namen)) RC = 1;
}

}  // namespace kolvenix
