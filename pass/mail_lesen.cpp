#include "pass/mail_lesen.h"

#include <string>

#include "decision/klartext.h"
#include "include/records.h"
#include "include/text.h"
#include "mailread/lesezustand.h"
#include "mailread/mailkopf.h"
#include "mailread/rumpf.h"
#include "mailread/teile.h"

namespace kolvenix {

namespace {

void abschliessen_bewertungstext() {
  while (!CHARSET.empty() || !CONTENT_TRANSFER_ENCODING.empty() ||
         !CONTENT_TYPE.empty()) {
    if (!CHARSET.empty()) {
      ANHAENGEN(CHARSET_LISTE, CHARSET.back() + " ", LAENGE_KOPFWERT);
      CHARSET.pop_back();
    }
    if (!CONTENT_TRANSFER_ENCODING.empty()) {
      ANHAENGEN(ENCODING_LISTE, CONTENT_TRANSFER_ENCODING.back() + " ",
                LAENGE_KOPFWERT);
      CONTENT_TRANSFER_ENCODING.pop_back();
    }
    if (!CONTENT_TYPE.empty()) {
      ANHAENGEN(CONTENT_TYPE_LISTE, CONTENT_TYPE.back() + " ", LAENGE_KOPFWERT);
      CONTENT_TYPE.pop_back();
    }
  }
  for (const std::string* teil :
       {&MAIL_FROM, &MAIL_SUBJECT, &CHARSET_LISTE, &ENCODING_LISTE,
        &CONTENT_TYPE_LISTE}) {
    ANHAENGEN(BEWERTUNGSTEXT, " ", LAENGE_BEWERTUNGSTEXT);
    ANHAENGEN(BEWERTUNGSTEXT, *teil, LAENGE_BEWERTUNGSTEXT);
  }
}

}  // namespace

void LESEN_MAILINHALT(int32_t nummer, MAIL_LESEERGEBNIS& ergebnis) {
  ergebnis = MAIL_LESEERGEBNIS{};
  std::string boundary;
  LESEN_MAILKOPF(nummer, boundary, ergebnis.KOPF);
  if (ergebnis.KOPF == 0) {
    BOUNDARY_ZUSTAND zustand = BOUNDARY_ZUSTAND::KEINE_BOUNDARY_GEFUNDEN;
    if (!boundary.empty())
      LESEN_ALLE_TEILE(boundary, zustand, ergebnis.RUMPF);
    else
      LESEN_RUMPF(zustand, ergebnis.RUMPF);
    if (ergebnis.RUMPF == 0) ZUENDE_LESEN(ergebnis.REST);
  }
  // Encoded words are decoded before From and Subject go into the rating
  // text, so a word counts the same however the sender encoded it.
  MAIL_FROM = KLARTEXT(MAIL_FROM);
  MAIL_TO = KLARTEXT(MAIL_TO);
  MAIL_SUBJECT = KLARTEXT(MAIL_SUBJECT);
  abschliessen_bewertungstext();
}

void LESEN_MAIL(int32_t nummer, int32_t& RC) {
  int32_t rc = 0;
  ZURUECKSETZEN(rc);
  MAIL_LESEERGEBNIS ergebnis;
  LESEN_MAILINHALT(nummer, ergebnis);
  RC = ergebnis.KOPF != 0 ? ergebnis.KOPF
       : ergebnis.RUMPF != 0 ? ergebnis.RUMPF
                             : ergebnis.REST;
}

}  // namespace kolvenix
