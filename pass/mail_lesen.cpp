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

void ABSCHLIESSEN_BEWERTUNGSTEXT() {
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

void LESEN_MAIL(int32_t nummer, int32_t& RC) {
  int32_t rc = 0;
  ZURUECKSETZEN(rc);
  std::string boundary;
  LESEN_MAILKOPF(nummer, boundary, RC);
  if (RC == 0) {
    BOUNDARY_ZUSTAND zustand = BOUNDARY_ZUSTAND::KEINE_BOUNDARY_GEFUNDEN;
    if (!boundary.empty())
      LESEN_ALLE_TEILE(boundary, zustand, RC);
    else
      LESEN_RUMPF(zustand, RC);
    if (RC == 0) ZUENDE_LESEN(RC);
  }
  // Encoded words are decoded before From and Subject go into the rating
  // text, so a word counts the same however the sender encoded it.
  MAIL_FROM = KLARTEXT(MAIL_FROM);
  MAIL_TO = KLARTEXT(MAIL_TO);
  MAIL_SUBJECT = KLARTEXT(MAIL_SUBJECT);
  ABSCHLIESSEN_BEWERTUNGSTEXT();
}

}  // namespace kolvenix
