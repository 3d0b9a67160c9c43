#include "mailread/kopfzeile.h"

#include <string_view>

#include "console/meldung.h"
#include "mailread/paarabgleich.h"
#include "include/text.h"
#include "mailread/inhaltswerte.h"
#include "mailread/lesezustand.h"
#include "include/gemeinsam.h"

namespace kolvenix {

namespace {

constexpr std::size_t npos = std::string_view::npos;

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

void anhaengen_bewertet(std::string_view wert) {
  if (!nur_blanks(BEWERTUNGSTEXT))
    anhaengen(BEWERTUNGSTEXT, " ", LAENGE_BEWERTUNGSTEXT);
  anhaengen(BEWERTUNGSTEXT, wert, LAENGE_BEWERTUNGSTEXT);
}

void UNTERSUCHEN_MAILKOPFZEILE(const std::string& zeile, std::string& boundary,
                               int32_t& RC) {
  mit_fehlerbehandlung(2998, [&] {
    RC = 0;
    spur_zeile(">>> Untersuchen_mailkopfzeile:");
    const spur_ausgang ausgang("<<< Untersuchen_mailkopfzeile:", RC);
    spur_mailtext("MAILKOPF<", zeile, ">");
    const std::string kopie = kleine_kopie(zeile);
    std::string_view z(zeile);
    const bool fortsetzung = !kopie.empty() && (kopie[0] == ' ' || kopie[0] == '\t');
    std::string_view bewerteter_wert;

    if (!fortsetzung) {
      std::size_t doppelpunkt = kopie.find(':');
      std::string_view name = std::string_view(kopie).substr(0, doppelpunkt);
      zuweisen(FELDNAME, ohne_randblanks(name), LAENGE_FELDNAME);
      std::size_t wertanfang = doppelpunkt == npos ? z.size() : doppelpunkt + 1;
      bewerteter_wert = ohne_randblanks(z.substr(wertanfang));
      const bool spamassassin = gleich(PARAMETER.FREMDFILTER, "spamassassin");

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

      if (LETZTES_FELD == FELD_SPAM_STATUS) {
        zuweisen(MAIL_SPAM_STATUS,
                 ohne_randblanks(std::string_view(kopie).substr(wertanfang)),
                 LAENGE_KOPFWERT);
      } else if (std::string* wert = feldwert(LETZTES_FELD)) {
        zuweisen(*wert, bewerteter_wert, LAENGE_KOPFWERT);
      } else if (LETZTES_FELD == FELD_CONTENT_TYPE) {
        UNTERSUCHEN_CONTENT_TYPE_START(zeile, kopie, boundary);
      } else if (LETZTES_FELD == FELD_TRANSFER_ENCODING) {
        UNTERSUCHEN_CONTENT_TRANSFER_START(zeile, kopie);
      }
    } else {
      bewerteter_wert = ohne_randblanks(z);
      std::size_t anfang = kopie.find_first_not_of(" \t:");
      if (anfang != npos) {
        if (std::string* wert = feldwert(LETZTES_FELD)) {
          // X-Spam-Status is kept in lower case, the others as received.
          std::string_view quelle =
              LETZTES_FELD == FELD_SPAM_STATUS ? std::string_view(kopie) : z;
          anhaengen(*wert, " ", LAENGE_KOPFWERT);
          anhaengen(*wert, quelle.substr(anfang), LAENGE_KOPFWERT);
        } else if (LETZTES_FELD == FELD_CONTENT_TYPE) {
          UNTERSUCHEN_CONTENT_TYPE_FORT(zeile, kopie, boundary);
        } else if (LETZTES_FELD == FELD_TRANSFER_ENCODING) {
          UNTERSUCHEN_CONTENT_TRANSFER_FORT(zeile, kopie);
        }
      }
    }

    ABGLEICHEN_BONUS_MALUS(kopie, FELDNAME);

    for (const std::string& bewertet : BEWERTETE_KOPFZEILEN)
      if (gleich(bewertet, FELDNAME)) anhaengen_bewertet(bewerteter_wert);
  });
}

}  // namespace kolvenix
