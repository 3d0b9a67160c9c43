#include "pop3/pop3.h"

namespace kolvenix {

VERBINDUNG_SATZ VERBINDUNG;
std::vector<KENNUNG_EINTRAG> KENNUNGEN;
bool SRVDATEI_ERLAUBT = true;

// not built yet: the TCP transport and the POP3 commands come with the
// mailbox-access issue; until then there is no server to read from.
void POP3_ANFORDERN_KOPF(VERBINDUNG_SATZ&, int32_t, int32_t, int32_t& ergebnis) {
  ergebnis = ERGEBNIS_FEHLER;
}

void POP3_HOLEN_ZEILE(VERBINDUNG_SATZ&, std::string& zeile, int32_t& ergebnis) {
  zeile.clear();
  ergebnis = ERGEBNIS_FEHLER;
}

}  // namespace kolvenix
