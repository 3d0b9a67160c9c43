#include "pass/massnahme.h"

#include <algorithm>
#include <string>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "include/gemeinsam.h"
#include "include/records.h"
#include "include/text.h"
#include "mailread/lesezustand.h"
#include "pass/nummern.h"
#include "pop3/pop3.h"
#include "wordbase/wortbasis.h"

namespace kolvenix {

namespace {

// The three bits say what the counts of the statistics box say now. A mail
// judged again since the last pass has moved from one count to another, so
// the bit of a count that has become 0 is cleared, not kept from before.
void ausgeben_bits() {
  PROGRAMM_RC &= ~(RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_UNENTSCHIEDEN_GEZAEHLT);
  if (ZAEHLER_SPAM_AUTO > 0 || ZAEHLER_SPAM_BESTAETIGT > 0 ||
      ZAEHLER_SPAM_KORRIGIERT > 0)
    PROGRAMM_RC |= RC_SPAM_GEZAEHLT;
  if (ZAEHLER_GUT_AUTO > 0 || ZAEHLER_GUT_BESTAETIGT > 0 ||
      ZAEHLER_GUT_KORRIGIERT > 0)
    PROGRAMM_RC |= RC_GUT_GEZAEHLT;
  if (ZAEHLER_UNENTSCHIEDEN > 0) PROGRAMM_RC |= RC_UNENTSCHIEDEN_GEZAEHLT;
}

// Deletes the mails marked spam. False when a deletion failed; RC then holds
// its result and the mails after it are left alone.
bool loeschen(int32_t MAILANZAHL, int32_t& RC) {
  const bool nur_zeigen = SIMULATION || PARAMETER.SCHALTER.NICHT_LOESCHEN;
  // Mails beyond the table were never reached, so none of them is spam.
  const int32_t letzte = std::min(MAILANZAHL, static_cast<int32_t>(KENNUNGEN.size()));
  for (int32_t k = 1; k <= letzte; ++k) {
    kennung_eintrag& mail = KENNUNGEN.at(static_cast<std::size_t>(k) - 1);
    if (mail.MARKE != MARKE_SPAM) continue;
    if (nur_zeigen) {
      AUSGEBEN_ZEILE(FARBE_SPUR, {"### ", dezimaltext(k)});
      continue;
    }
    POP3_LOESCHEN_MITT(VERBINDUNG, k, RC);
    if (RC == ERGEBNIS_ZEITABLAUF) meldung_ort(zeitablauf_meldung(VERBINDUNG), 2541);
    if (RC != 0) {
      meldung_ort(72, 2551);
      return false;
    }
    AUSGEBEN_ZEILE(FARBE_SCHRITT, {TTT(71), ": ", dezimaltext(k)});
    mail.MARKE = MARKE_GELOESCHT;
  }
  return true;
}

}  // namespace

void ERGREIFEN_MASSNAHME(int32_t MAILANZAHL, int32_t SPAMANZAHL,
                         bool& ALLE_ERFRAGEN, bool& NEU_BEWERTEN, bool& SICHERN,
                         int32_t& RC) {
  mit_fehlerbehandlung(2477, [&] {
    RC = 0;
    spur_zeile(">>> Ergreifen_ma$nahme:");
    const spur_ausgang ausgang("<<< Ergreifen_ma$nahme:", RC);
    ausgeben_bits();
    ALLE_ERFRAGEN = false;
    NEU_BEWERTEN = false;

    if (SPAMANZAHL == 0)
      AUSGEBEN_ZEILE(FARBE_HINWEIS, {TTT(63)});
    else if (SPAMANZAHL == 1)
      AUSGEBEN_ZEILE(FARBE_HINWEIS, {TTT(64)});
    else
      AUSGEBEN_ZEILE(FARBE_HINWEIS, {dezimaltext(SPAMANZAHL), " ", TTT(65)});

    std::string antwort;
    if (PARAMETER.SCHALTER.OHNE_RUECKFRAGE) {
      EINGABE.clear();
    } else {
      for (;;) {
        for (int32_t nachricht = 66; nachricht <= 69; ++nachricht)
          AUSGEBEN_ZEILE(FARBE_FRAGE, {TTT(nachricht)});
        // An answer keeps 100 characters: one cut there may end inside a
        // number and name a mail that was never typed. So it is refused
        // whole, and the menu comes again.
        if (!einlesen_antwort_einmal(FARBE_FRAGE, {TTT(70)}, frageform::EIGENE_ZEILE, true,
                                     2615))
          continue;
        antwort = ohne_randblanks(EINGABE);
        if (antwort.empty() || antwort == "a" || antwort == "b") break;
        if (GUELTIGE_NUMMERN(antwort, MAILANZAHL)) break;
      }
    }

    if (antwort.empty()) {
      SICHERN = false;
      if (SPAMANZAHL > 0 && !loeschen(MAILANZAHL, RC)) return;
      SICHERN = true;
    } else if (antwort == "a") {
      SICHERN = true;
    } else if (antwort == "b") {
      SICHERN = false;
      SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS_ZEIGER, RC);
      if (RC != 0)
        MELDUNG("FEHLER: Wortbasis konnte nicht geschlossen werden! (2568)");
    } else {
      NEU_BEWERTEN = true;
    }
  });
}

}  // namespace kolvenix
