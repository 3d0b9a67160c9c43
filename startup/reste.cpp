#include "startup/reste.h"

#include <string_view>
#include <vector>

#include "console/meldung.h"
#include "include/dateinamen.h"
#include "include/gemeinsam.h"
#include "pass/fragment.h"
#include "platform/dateien.h"
#include "platform/pfade.h"

namespace kolvenix {

namespace {

// The temporary files of `datei` (a name without its folder) in `ordner`
// ("" the current one, else ending with "/"). An empty name would match
// every name that is not of the temporary form, so it matches nothing.
void reste_von(const std::string& ordner, std::string_view datei) {
  if (datei.empty()) return;
  std::vector<std::string> namen;
  if (!PLATTFORM_ORDNER_LISTEN(ordner, namen)) return;
  for (const std::string& name : namen)
    if (PLATTFORM_ZIEL_DER_VORLAEUFIGEN(name) == datei) PLATTFORM_VORLAEUFIGE_LOESCHEN(ordner + name);
}

// The same for a file named with its folder.
void reste_der_datei(const std::string& pfad) {
  reste_von(std::string(ordner_von(pfad)), name_von(pfad));
}

}  // namespace

void ENTFERNEN_RESTE(const std::string& einstellungsdatei) {
  mit_fehlerbehandlung(6110, [&] {
    const std::string& ordner = PARAMETER.DATENVERZEICHNIS;
    for (const char* datei : NEU_GESCHRIEBEN_IM_DATENORDNER) reste_von(ordner, datei);
    reste_der_datei(einstellungsdatei);
    // A settings file behind a link is written beside the link's target.
    std::string ziel;
    if (PLATTFORM_LINKZIEL(einstellungsdatei, ziel) && ziel != einstellungsdatei)
      reste_der_datei(ziel);
    reste_von("", DATEI_SPRACHCACHE);
    std::vector<std::string> namen;
    if (PLATTFORM_ORDNER_LISTEN(ordner + "mail", namen))
      for (const std::string& name : namen)
        if (abgelegter_mailname(PLATTFORM_ZIEL_DER_VORLAEUFIGEN(name)))
          PLATTFORM_VORLAEUFIGE_LOESCHEN(ordner + "mail/" + name);
  });
}

}  // namespace kolvenix
