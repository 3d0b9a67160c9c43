// The settings record, its defaults and the default limits.
#include <algorithm>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "include/records.h"
#include "include/text.h"
#include "platform/dateien.h"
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

void PRUEFEN_PARAMETERDATEI(const std::string& KOMMANDOZEILE, int32_t& RC) {
  mit_fehlerbehandlung(6112, [&] {
    RC = 0;
    if (gleich(KOMMANDOZEILE, "")) return;
    const std::string_view name = ohne_anfuehrungszeichen(KOMMANDOZEILE);
    const std::size_t schnitt = name.rfind('/');
    const std::string_view datei = name.substr(schnitt == std::string_view::npos ? 0 : schnitt + 1);
    // A name the program would cut, or one without a file's own name, would
    // have the settings read from, rewritten as and cleaned up around
    // another name than the user gave, or none at all.
    if (name.size() <= LAENGE_EINSTELLUNG && !gleich(datei, "") && datei != "." &&
        datei != ".." && !PLATTFORM_KEINE_DATEI(std::string(name)))
      return;
    // On the screen only: nothing is open yet, and nothing may be written.
    AUSGEBEN_ZEILE(FARBE_MELDUNG,
                   {TTT(155), " \"", ohne_steuerzeichen(gekuerzt(name, 200)), "\"",
                    ortsangabe(6100)},
                   true, false);
    RC = RC_FEHLSCHLAG;
  });
}

}  // namespace kolvenix
