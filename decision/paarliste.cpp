#include "decision/paarliste.h"

#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "console/zeichensatz.h"
#include "include/dateinamen.h"
#include "include/text.h"
#include "platform/dateien.h"
#include "include/gemeinsam.h"

namespace kolvenix {

namespace {

constexpr std::size_t LAENGE_LISTENZEILE = 100;

}  // namespace

void EINLESEN_DATEI(const std::string& code, PAARLISTE& liste, int32_t& RC) {
  mit_fehlerbehandlung(4931, [&] {
    RC = 0;
    spur_zeile(">>> Einlesen_datei:");
    const spur_ausgang ausgang("<<< Einlesen_datei:", RC);
    std::vector<listenpaar> paare;
    std::string inhalt;
    // A missing file is an empty list, without a message: the lists are
    // optional.
    if (PLATTFORM_DATEI_LESEN(PARAMETER.DATENVERZEICHNIS + PAARLISTE_VOR_CODE + code,
                              inhalt)) {
      std::string_view rest(inhalt);
      int64_t zeilennummer = 0;
      while (!rest.empty()) {
        std::string_view zeile = naechste_zeile(rest).substr(0, LAENGE_LISTENZEILE);
        ++zeilennummer;
        // Empty lines and lines that begin with a blank are comments.
        if (zeile.empty() || zeile[0] == ' ') continue;
        std::size_t doppelpunkt = zeile.find(':');
        std::string_view name = zeile.substr(0, doppelpunkt);
        std::string_view text = doppelpunkt == std::string_view::npos
                                    ? std::string_view()
                                    : zeile.substr(doppelpunkt + 1);
        if (nur_blanks(name) || nur_blanks(text)) {
          MELDUNG(TTT(110) + " " + PAARLISTE_VOR_CODE + code + ": " + TTT(111) +
                  dezimaltext(zeilennummer) + " " + TTT(112) + ortsangabe(4955));
          continue;
        }
        // Neither part is trimmed: blanks belong to what is looked for.
        paare.push_back(listenpaar{KLEIN(umsetzen_iso(name)), KLEIN(umsetzen_iso(text))});
      }
    }
    liste.paare = std::move(paare);
  });
}

}  // namespace kolvenix
