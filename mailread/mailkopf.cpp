#include "mailread/mailkopf.h"

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/protokoll.h"
#include "console/zeichensatz.h"
#include "include/gemeinsam.h"
#include "include/text.h"
#include "mailread/boundary_stapel.h"
#include "mailread/kopfzeile.h"
#include "mailread/kopfzeilen.h"
#include "mailread/lesezustand.h"
#include "mailread/simulationsdatei.h"
#include "pop3/pop3.h"

namespace kolvenix {

void LESEN_MAILKOPF(int32_t nummer, std::string& boundary, int32_t& RC) {
  mit_fehlerbehandlung(2857, [&] {
    RC = 0;
    spur_zeile("\x10\x10\x10 Lesen_mailkopf:");
    const spur_ausgang ausgang("<<< Lesen_mailkopf:", RC);
    anlegen_kopfebene();
    spur_zeile("CCC Mailkopf " + dezimaltext(static_cast<int64_t>(CHARSET.size())) +
               " angelegt.");

    if (SIMULATION) {
      schliessen_simulationsdatei();
      if (SIMULATIONSDATEIEN.empty()) {
        RC = ERGEBNIS_FEHLER;
        return;
      }
      // A number outside the listing or a file that cannot be opened is the
      // error of this one mail, not of the program.
      const bool gelistet =
          nummer >= 1 && static_cast<std::size_t>(nummer) <= SIMULATIONSDATEIEN.size();
      if (!gelistet ||
          !oeffnen_simulationsdatei(
              PARAMETER.DATENVERZEICHNIS + std::string(simulationsordner(MODUSZEICHEN)) +
              "/" + SIMULATIONSDATEIEN[static_cast<std::size_t>(nummer) - 1])) {
        meldung_ort(53, 2862);
        RC = ERGEBNIS_FEHLER;
        return;
      }
    } else {
      int32_t ergebnis = 0;
      POP3_ANFORDERN_KOPF(VERBINDUNG, nummer, 50, ergebnis);
      switch (ergebnis) {
        case ERGEBNIS_OK:
          break;
        case ERGEBNIS_FEHLER:
          RC = ERGEBNIS_FEHLER;
          return;
        case ERGEBNIS_GEKUERZT:
          // An over-long reply line to TOP is the server's fault: this mail
          // cannot be read, the program goes on.
          meldung_ort(53, 2918);
          RC = ERGEBNIS_FEHLER;
          return;
        case ERGEBNIS_ZEITABLAUF:
          meldung_ort(zeitablauf_meldung(VERBINDUNG), 2911);
          RC = ERGEBNIS_ZEITABLAUF;
          return;
        default:
          ABBRUCHFEHLER(2915);
      }
    }

    const bool protokoll = PARAMETER.SCHALTER.KOPF_PROTOKOLL;
    if (protokoll) protokoll_zeile("*** header: ***");

    lesen_kopfzeilen(
        2947, 2954, 2958,
        [&](const std::string& zeile) {
          if (protokoll) protokoll_zeile(UMSETZEN_850(ohne_steuerzeichen(zeile)));
          int32_t rc = 0;  // always 0
          UNTERSUCHEN_MAILKOPFZEILE(zeile, boundary, rc);
        },
        RC);
    // A header that could not be read gets no closing log line and no push;
    // after the end (3) or a time-out (7) it does.
    if (RC == ERGEBNIS_FEHLER) return;

    if (protokoll) protokoll_zeile("*** :header ***");
    if (!boundary.empty()) {
      int32_t rc = 0;
      // The stack is empty at the start of a mail, so one delimiter of at
      // most 1001 characters always fits.
      MERKEN_BOUNDARY(boundary, rc);
      if (rc != 0) boundary.clear();
    }
  });
}

}  // namespace kolvenix
