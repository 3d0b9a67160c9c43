#include "console/sprache.h"

#include <vector>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "include/dateinamen.h"
#include "include/records.h"
#include "include/text.h"

namespace kolvenix {

namespace {

const std::string SPRACHDATEI = DATEI_SPRACHE;
const std::string BINAERDATEI = DATEI_SPRACHCACHE;

std::vector<std::string> SPRACHNAMEN;

// An answer as a number: blanks around it allowed, otherwise only digits;
// anything else, the empty answer included, counts as 0.
int32_t antwort_als_zahl(std::string_view antwort) {
  antwort = ohne_randblanks(antwort);
  int64_t wert = 0;
  if (antwort.size() > 9 || !ziffernwert(antwort, INT32_MAX, wert)) return 0;
  return static_cast<int32_t>(wert);
}

// Shows the languages until one of them is chosen; "/*" and the end of the
// input end the program inside the answer reader.
int32_t sprachmenue() {
  const auto anzahl = static_cast<int32_t>(SPRACHNAMEN.size());
  for (;;) {
    for (int32_t i = 1; i <= anzahl; ++i)
      AUSGEBEN_ZEILE(FARBE_FRAGE,
                     {dezimaltext(i), ": ", SPRACHNAMEN[static_cast<std::size_t>(i - 1)]},
                     true, false);
    // No language is chosen yet: the message for an over-long answer shows
    // as "???" with its location, like the menu's own prompt.
    if (!einlesen_antwort_einmal(FARBE_FRAGE, {"???"}, frageform::GLEICHE_ZEILE, false, 6303))
      continue;
    int32_t wahl = antwort_als_zahl(EINGABE);
    if (wahl >= 1 && wahl <= anzahl) return wahl;
  }
}

}  // namespace

void EINLESEN_SPRACHDATEI(const std::string&, int32_t& RC) {
  mit_fehlerbehandlung(681, [&] {
    // Everything here reaches the screen only: the daily log is opened later
    // in the cycle.
    spur_zeile(">>> Einlesen_sprachdatei:");
    spur_ausgang ausgang("<<< Einlesen_sprachdatei: ", RC);
    MULTI_EINLESEN_BINAERDATEI(BINAERDATEI, RC);
    if (RC != ERGEBNIS_OK) {
      SPRACHNAMEN.clear();
      MULTI_ERMITTELN_SPRACHEN(SPRACHDATEI, SPRACHNAMEN, RC);
      if (RC != ERGEBNIS_OK && RC != ERGEBNIS_VERSION) {
        AUSGEBEN_ZEILE(FARBE_MELDUNG,
                       {"Textdatei \"kolvenix.txt\" fehlerhaft (1)!"}, true, false);
        // The two failures of the texts themselves leave without an exit
        // line.
        ausgang.weglassen();
        return;
      }
      int32_t SPRACHWAHL = SPRACHNAMEN.size() > 1 ? sprachmenue() : 1;
      MULTI_EINLESEN_TEXTDATEI(SPRACHDATEI, SPRACHWAHL, RC);
      if (RC == ERGEBNIS_VERSION) {
        // The texts of another version are loaded only to show message 1;
        // neither the cache nor the page prompt takes them.
        return;
      }
      if (RC != ERGEBNIS_OK) {
        AUSGEBEN_ZEILE(FARBE_MELDUNG,
                       {"Textdatei \"kolvenix.txt\" fehlerhaft (2)!"}, true, false);
        ausgang.weglassen();
        return;
      }
      MULTI_AUSGEBEN_BINAERDATEI(BINAERDATEI, RC);
      if (RC != ERGEBNIS_OK)
        AUSGEBEN_ZEILE(FARBE_HINWEIS,
                       {"Fehler beim Ausgeben der Bin\x84rdatei \"kolvenix.spr\"!"},
                       true, false);
    }
    std::string text = TTT(141);
    text.resize(LAENGE_WEITER_TEXT, ' ');
    WEITER_TEXT = text;
  });
}

}  // namespace kolvenix
