/*
 * Takes one header line per call, splits it with teilen_kopfzeile and routes its value to a MAIL_
 * text or to the routines for the two content fields. FELDNAME and LETZTES_FELD carry the current
 * field from one call to the next, so lines must come in the order received. Whatever the field,
 * the line then goes through the pair lists and the rating text.
 */
#include "mailread/kopfzeile.h"

#include <string_view>

#include "console/meldung.h"
#include "mailread/paarabgleich.h"
#include "include/text.h"
#include "mailread/inhaltswerte.h"
#include "mailread/kopfzeilen.h"
#include "mailread/lesezustand.h"
#include "include/gemeinsam.h"

namespace kolvenix {

namespace {

// A null result sends the caller on to its next branches: the content fields have their own
// routines, and the value of a FELD_KEINES line is stored in no field.
std::string* feldwert(uint8_t feld) {
  switch (feld) {
    case FELD_FROM: return &MAIL_FROM;
    case FELD_SUBJECT: return &MAIL_SUBJECT;
    case FELD_DATE: return &MAIL_DATE;
    case FELD_TO: return &MAIL_TO;
    case FELD_SPAM_STATUS: return &MAIL_SPAM_STATUS;
    default: return nullptr;
  }
}

}  // namespace

void UNTERSUCHEN_MAILKOPFZEILE(const std::string& zeile, std::string& boundary,
                               int32_t& RC) {
  mit_fehlerbehandlung(2998, [&] {
    RC = 0;
    spur_zeile(">>> Untersuchen_mailkopfzeile:");
    const spur_ausgang ausgang("<<< Untersuchen_mailkopfzeile:", RC);
    spur_mailtext("MAILKOPF<", zeile, ">");
    const std::string kopie = kleine_kopie(zeile);
    const kopfzeilenteile teile =
        teilen_kopfzeile(zeile, kopie, wertbeginn::NACH_DOPPELPUNKT_DER_KOPIE);

    if (!teile.fortsetzung) {
      zuweisen(FELDNAME, teile.name, LAENGE_FELDNAME);
      const bool spamassassin = gleich(PARAMETER.FREMDFILTER, "spamassassin");

      // Any other name must set FELD_KEINES, or the continuation lines of an unknown field would
      // be added to the known field before it.
      if (gleich(FELDNAME, "from")) LETZTES_FELD = FELD_FROM;
      else if (gleich(FELDNAME, "subject")) LETZTES_FELD = FELD_SUBJECT;
      else if (gleich(FELDNAME, "content-transfer-encoding"))
        LETZTES_FELD = FELD_TRANSFER_ENCODING;
      else if (gleich(FELDNAME, "content-type")) LETZTES_FELD = FELD_CONTENT_TYPE;
      else if (gleich(FELDNAME, "date")) LETZTES_FELD = FELD_DATE;
      else if (gleich(FELDNAME, "to")) LETZTES_FELD = FELD_TO;
      else if (spamassassin && gleich(FELDNAME, "x-spam-status"))
        LETZTES_FELD = FELD_SPAM_STATUS;
      else LETZTES_FELD = FELD_KEINES;

      // Tested before feldwert, which has a target for this field too and would lead to the value
      // being stored as received instead of in lower case.
      if (LETZTES_FELD == FELD_SPAM_STATUS) {
        zuweisen(MAIL_SPAM_STATUS,
                 ohne_randblanks(std::string_view(kopie).substr(teile.anfang)),
                 LAENGE_KOPFWERT);
      } else if (std::string* wert = feldwert(LETZTES_FELD)) {
        zuweisen(*wert, teile.wert, LAENGE_KOPFWERT);
      } else if (LETZTES_FELD == FELD_CONTENT_TYPE) {
        UNTERSUCHEN_CONTENT_TYPE_START(zeile, kopie, boundary);
      } else if (LETZTES_FELD == FELD_TRANSFER_ENCODING) {
        UNTERSUCHEN_CONTENT_TRANSFER_START(zeile, kopie);
      }
    } else if (teile.anfang < zeile.size()) {
      if (std::string* wert = feldwert(LETZTES_FELD)) {
        // X-Spam-Status is kept in lower case, the others as received.
        std::string_view quelle =
            LETZTES_FELD == FELD_SPAM_STATUS ? std::string_view(kopie) : zeile;
        // One blank stands for the line break and the indentation, which `anfang` skips: "Subject:
        // Hello" followed by "   World" gives `anfang` 3 and the text "Hello World".
        anhaengen(*wert, " ", LAENGE_KOPFWERT);
        anhaengen(*wert, quelle.substr(teile.anfang), LAENGE_KOPFWERT);
      } else if (LETZTES_FELD == FELD_CONTENT_TYPE) {
        UNTERSUCHEN_CONTENT_TYPE_FORT(zeile, kopie, boundary);
      } else if (LETZTES_FELD == FELD_TRANSFER_ENCODING) {
        UNTERSUCHEN_CONTENT_TRANSFER_FORT(zeile, kopie);
      }
    }

    // Runs for continuation lines too, with FELDNAME still holding the name from the field line.
    // Each line is matched alone, so a list text split over two lines gives no hit.
    ABGLEICHEN_BONUS_MALUS(kopie, FELDNAME);
    bewerten_kopffeld(FELDNAME, teile.wert);
  });
}

}  // namespace kolvenix
