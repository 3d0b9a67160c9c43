/*
 * Turns the outcome of the platform's lock call into a return code and, for either failure, one
 * screen line that names what could not be locked.
 */
#include "startup/sperre.h"

#include <string>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "include/dateinamen.h"
#include "include/gemeinsam.h"
#include "include/records.h"
#include "include/text.h"
#include "platform/dateien.h"

namespace kolvenix {

namespace {

// Screen only: the daily log lies in the folder that is not this run's to
// write.
void meldung_mit_name(int32_t nummer, const std::string& name, int32_t ort) {
  AUSGEBEN_ZEILE(FARBE_MELDUNG,
                 {TTT(nummer), " \"", ohne_steuerzeichen(name), "\"", ortsangabe(ort)}, true,
                 false);
}

}  // namespace

void SPERREN_DATENORDNER(int32_t& RC) {
  mit_fehlerbehandlung(6111, [&] {
    // Set before the switch because the success case returns without touching it.
    RC = 0;
    const std::string& ordner = PARAMETER.DATENVERZEICHNIS;
    // Joined without a separator, so a non-empty folder must already end in "/"; an empty one puts
    // the lock file in the current folder.
    const std::string datei = ordner + DATEI_SPERRE;
    switch (PLATTFORM_SPERREN(datei)) {
      case sperrung::GEHALTEN:
        return;
      case sperrung::BESETZT:
        // An empty folder is shown as ".", or the message would quote nothing.
        meldung_mit_name(156, ordner.empty() ? "." : ordner, 6101);
        RC = RC_GESPERRT;
        return;
      case sperrung::UNMOEGLICH:
        meldung_mit_name(157, datei, 6102);
        RC = RC_FEHLSCHLAG;
        return;
    }
  });
}

}  // namespace kolvenix
