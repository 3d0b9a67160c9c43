// The settings record, its defaults and the default limits.
#include <algorithm>

#include "console/konsole.h"
#include "console/meldung.h"
#include "include/text.h"
#include "startup/parameter.h"

namespace kolvenix {

void setzen_vorgaben() {
  PARAMETER = parameter_satz{};
  SIMULATION = false;
  MODUSZEICHEN = ' ';
  SIMULATIONSDATEIEN.clear();
  BEWERTETE_KOPFZEILEN.clear();
  SEITENZEILEN = 24;
  RESTZEILEN = 24;
}

void SETZEN_GRENZEN(int32_t& a, int32_t& l, int32_t& u, int32_t& o) {
  mit_fehlerbehandlung(4744, [&] {
    spur_zeile(">>> Setzen_grenzen:");
    const spur_ausgang ausgang("<<< Setzen_grenzen");
    // A bigger base has seen more mails, so its verdicts may be trusted
    // nearer to the middle.
    int32_t kb = WORTDATEI_GROESSE > 0 ? WORTDATEI_GROESSE / 1024 : 0;
    if (a == -1) a = std::min(kb / 300, 10);
    if (l == -1) l = std::max(100 - kb / 150, 80);
    if (u == -1) u = 3000;
    if (o == -1) o = 5000;
  });
}

std::string parameterdatei(const std::string& KOMMANDOZEILE) {
  if (gleich(KOMMANDOZEILE, "")) return "kolvenix.prm";
  return gekuerzt(ohne_anfuehrungszeichen(KOMMANDOZEILE), LAENGE_EINSTELLUNG);
}

}  // namespace kolvenix
