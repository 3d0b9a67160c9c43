#include "mailread/kopfzeilen.h"

#include "include/gemeinsam.h"
#include "include/records.h"
#include "include/text.h"
#include "mailread/lesezustand.h"
#include "mailread/mailzeile.h"

namespace kolvenix {

void lesen_kopfzeilen(int32_t ort_gekuerzt, int32_t ort_zeitablauf,
                      int32_t ort_unbekannt,
                      const std::function<void(const std::string&)>& nehmen,
                      int32_t& ergebnis) {
  std::string zeile;
  for (;;) {
    holen_mailzeile(zeile, ort_gekuerzt, ort_zeitablauf, ort_unbekannt, ergebnis);
    // The result is tested first, so whatever text comes with an error, the end or a time-out is
    // not handed on.
    if (ergebnis != ERGEBNIS_OK || zeile.empty()) return;
    nehmen(zeile);
  }
}

kopfzeilenteile teilen_kopfzeile(std::string_view zeile, std::string_view kopie,
                                 wertbeginn beginn) {
  constexpr std::size_t npos = std::string_view::npos;
  kopfzeilenteile teile;
  teile.fortsetzung = !kopie.empty() && (kopie[0] == ' ' || kopie[0] == '\t');
  if (teile.fortsetzung) {
    // For a TAB followed by ": abc" this finds position 3, the "a".
    std::size_t inhalt = kopie.find_first_not_of(" \t:");
    teile.anfang = inhalt == npos ? zeile.size() : inhalt;
    teile.wert = ohne_randblanks(zeile);
    return teile;
  }
  const std::size_t doppelpunkt = kopie.find(':');
  teile.name = ohne_randblanks(kopie.substr(0, doppelpunkt));
  // With the only ":" at position 305 of a 320-character line, the copy has blanks there: the mail
  // header gets `anfang` 320 and an empty value, a part header gets 306.
  const std::size_t vor_wert =
      beginn == wertbeginn::NACH_DOPPELPUNKT_DER_KOPIE ? doppelpunkt : zeile.find(':');
  teile.anfang = vor_wert == npos ? zeile.size() : vor_wert + 1;
  teile.wert = ohne_randblanks(zeile.substr(teile.anfang));
  return teile;
}

void bewerten_kopffeld(std::string_view feldname, std::string_view wert) {
  for (const std::string& bewertet : BEWERTETE_KOPFZEILEN) {
    if (!gleich(bewertet, feldname)) continue;
    if (!nur_blanks(bewertete_kopfwerte))
      anhaengen(bewertete_kopfwerte, " ", LAENGE_BEWERTUNGSTEXT);
    anhaengen(bewertete_kopfwerte, wert, LAENGE_BEWERTUNGSTEXT);
  }
}

}  // namespace kolvenix
