// The settings record and its defaults.
#include <algorithm>

#include "console/konsole.h"
#include "startup/parameter.h"

namespace kolvenix {

PARAMETER_SATZ PARAMETER;
bool SIMULATION = false;
std::vector<std::string> SIMULATIONSDATEIEN;
std::vector<std::string> BEWERTETE_KOPFZEILEN;
std::string RAHMENZEICHEN = "\xDA\xC4\xBF\xB3\xC0\xD9";
int32_t WORTDATEI_GROESSE = -1;

void SETZEN_VORGABEN() {
  PARAMETER = PARAMETER_SATZ{};
  SIMULATION = false;
  MODUSZEICHEN = ' ';
  SIMULATIONSDATEIEN.clear();
  BEWERTETE_KOPFZEILEN.clear();
  SEITENZEILEN = 24;
  RESTZEILEN = 24;
}

void SETZEN_GRENZEN() {
  int32_t kb = WORTDATEI_GROESSE > 0 ? WORTDATEI_GROESSE / 1024 : 0;
  if (PARAMETER.SCHALTER.A_BERECHNET)
    PARAMETER.GUT_SCHWELLE = static_cast<float>(std::min(kb / 300, 10)) / 100.0f;
  if (PARAMETER.SCHALTER.L_BERECHNET)
    PARAMETER.SPAM_SCHWELLE =
        static_cast<float>(std::max(100 - kb / 150, 80)) / 100.0f;
  if (PARAMETER.SCHALTER.O_BERECHNET) PARAMETER.OBERSCHWELLE = 5000;
  if (PARAMETER.SCHALTER.U_BERECHNET) PARAMETER.UNTERSCHWELLE = 3000;
}

}  // namespace kolvenix
