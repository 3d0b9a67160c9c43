#include "pop3/sitzung.h"

#include "include/gemeinsam.h"
#include "include/records.h"
#include "pop3/kennungen.h"

namespace kolvenix {

// not built yet: the session steps and the unique-id table come with the
// mailbox-access issue. Until then no server is reached, and in simulation
// mode the count is that of the listed files.
void STARTEN_SITZUNG(int32_t& RC) { RC = ERGEBNIS_FEHLER; }
void ANMELDEN_NUTZER(int32_t& RC) { RC = ERGEBNIS_FEHLER; }
void ERMITTELN_MAILANZAHL(int32_t& anzahl, int32_t& oktette, int32_t& RC) {
  RC = 0;
  anzahl = 0;
  oktette = 0;
  if (SIMULATION)
    anzahl = static_cast<int32_t>(SIMULATIONSDATEIEN.size());
  else
    RC = ERGEBNIS_FEHLER;
}
void ABMELDEN_NUTZER(int32_t& RC) { RC = ERGEBNIS_FEHLER; }
void BEENDEN_SITZUNG(int32_t& RC) { RC = ERGEBNIS_FEHLER; }

void HOLEN_KENNUNGEN(int32_t anzahl, int32_t& RC) {
  KENNUNGEN.assign(static_cast<std::size_t>(anzahl > 0 ? anzahl : 0), KENNUNG_EINTRAG{});
  RC = ERGEBNIS_FEHLER;
}
void ERZEUGEN_SRVDATEI(int32_t&) {}

}  // namespace kolvenix
