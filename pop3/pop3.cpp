#include "pop3/pop3.h"

namespace kolvenix {

VERBINDUNG_SATZ VERBINDUNG;
POP3_TEST_KOPF POP3_TESTKOPF = nullptr;
POP3_TEST_ZEILE POP3_TESTZEILE = nullptr;

// not built yet: the TCP transport and the POP3 commands come with the
// mailbox-access issue; until then there is no server to read from.
void POP3_ANFORDERN_KOPF(VERBINDUNG_SATZ&, int32_t nummer, int32_t zeilen,
                         int32_t& ergebnis) {
  if (POP3_TESTKOPF != nullptr) return POP3_TESTKOPF(nummer, zeilen, ergebnis);
  ergebnis = ERGEBNIS_FEHLER;
}

void POP3_HOLEN_ZEILE(VERBINDUNG_SATZ&, std::string& zeile, int32_t& ergebnis) {
  if (POP3_TESTZEILE != nullptr) return POP3_TESTZEILE(zeile, ergebnis);
  zeile.clear();
  ergebnis = ERGEBNIS_FEHLER;
}

void POP3_LOESCHEN_MITT(VERBINDUNG_SATZ&, int32_t, int32_t& ergebnis) {
  ergebnis = ERGEBNIS_FEHLER;
}

}  // namespace kolvenix
