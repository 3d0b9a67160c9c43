#include "mailread/mailzeile.h"

#include <limits>

#include "console/meldung.h"
#include "console/zeilenliste.h"
#include "include/gemeinsam.h"
#include "mailread/simulationsdatei.h"
#include "pop3/pop3.h"

namespace kolvenix {

void holen_mailzeile(std::string& zeile, int32_t ort_gekuerzt,
                     int32_t ort_zeitablauf, int32_t ort_unbekannt,
                     int32_t& ergebnis) {
  if (SIMULATION) {
    SIMU_HOLEN_ZEILE(zeile, ergebnis);
  } else {
    POP3_HOLEN_ZEILE(VERBINDUNG, zeile, ergebnis);
    // Kept before the result is looked at, so the saved raw mail ends with
    // the "." of the reply and holds every piece of a cut line.
    if (PARAMETER.SCHALTER.MAILS_ABLEGEN && ROHZEILEN != nullptr)
      VK_ANHAENGEN_ELEMENT(ROHZEILEN, zeile);
  }
  // The count belongs to the whole cycle; it stops at its largest value
  // rather than wrap round.
  constexpr int64_t grenze = std::numeric_limits<int32_t>::max();
  int64_t summe = static_cast<int64_t>(EMPFANGENE_BYTES) +
                  static_cast<int64_t>(zeile.size());
  EMPFANGENE_BYTES = static_cast<int32_t>(summe > grenze ? grenze : summe);
  ergebnis = pruefen_zeilenergebnis(ergebnis, ort_gekuerzt, ort_zeitablauf, ort_unbekannt,
                                    SIMULATION ? 143 : zeitablauf_meldung(VERBINDUNG));
}

}  // namespace kolvenix
