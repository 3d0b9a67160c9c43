#include "mailread/mailkopf.h"

namespace kolvenix {

void LESEN_MAILKOPF(int32_t, std::string&, int32_t& RC) { RC = 1; }
void SIMU_HOLEN_ZEILE(VERBINDUNG_SATZ&, std::string& zeile, int32_t& ergebnis) {
  zeile.clear();
  ergebnis = 3;
}
void SCHLIESSEN_SIMULATIONSDATEI() {}

}  // namespace kolvenix
