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
      anhaengen(CHARSET_LISTE, CHARSET.back() + " ", LAENGE_KOPFWERT);
      CHARSET.pop_back();
    }
    if (!CONTENT_TRANSFER_ENCODING.empty()) {
      anhaengen(ENCODING_LISTE, CONTENT_TRANSFER_ENCODING.back() + " ",
                LAENGE_KOPFWERT);
      CONTENT_TRANSFER_ENCODING.pop_back();
    }
    if (!CONTENT_TYPE.empty()) {
      anhaengen(CONTENT_TYPE_LISTE, CONTENT_TYPE.back() + " ", LAENGE_KOPFWERT);
      CONTENT_TYPE.pop_back();
    }
  }
  for (const std::string* teil :
       {&MAIL_FROM, &MAIL_SUBJECT, &CHARSET_LISTE, &ENCODING_LISTE,
        &CONTENT_TYPE_LISTE}) {
    anhaengen(BEWERTUNGSTEXT, " ", LAENGE_BEWERTUNGSTEXT);
    anhaengen(BEWERTUNGSTEXT, *teil, LAENGE_BEWERTUNGSTEXT);
  }
  // A blank ends the last word of each part, since the splitter takes no
  // word that the text's end cuts off: the mail's own text then gives the
  // same words whether values follow or not, and the last value counts.
  // Values that the cut shortened get none, so that the piece of a word
  // they end with is no word.
  anhaengen(BEWERTUNGSTEXT, " ", LAENGE_BEWERTUNGSTEXT);
  laenge_eigener_text = BEWERTUNGSTEXT.size();
  if (bewertete_kopfwerte.empty()) return;
  anhaengen(BEWERTUNGSTEXT, bewertete_kopfwerte, LAENGE_BEWERTUNGSTEXT);
  if (BEWERTUNGSTEXT.size() - laenge_eigener_text == bewertete_kopfwerte.size())
    anhaengen(BEWERTUNGSTEXT, " ", LAENGE_BEWERTUNGSTEXT);
}

}  // namespace

void lesen_mailinhalt(int32_t nummer, mail_leseergebnis& ergebnis) {
  ergebnis = mail_leseergebnis{};
  std::string boundary;
  LESEN_MAILKOPF(nummer, boundary, ergebnis.kopf);
  if (ergebnis.kopf == 0) {
    BOUNDARY_ZUSTAND zustand = BOUNDARY_ZUSTAND::KEINE_BOUNDARY_GEFUNDEN;
    if (!boundary.empty())
      LESEN_ALLE_TEILE(boundary, zustand, ergebnis.rumpf);
    else
      LESEN_RUMPF(zustand, ergebnis.rumpf);
    if (ergebnis.rumpf == 0) ZUENDE_LESEN(ergebnis.rest);
  }
  // Encoded words are decoded before From and Subject go into the rating
  // text, so a word counts the same however the sender encoded it.
  MAIL_FROM = KLARTEXT(MAIL_FROM);
  MAIL_TO = KLARTEXT(MAIL_TO);
  MAIL_SUBJECT = KLARTEXT(MAIL_SUBJECT);
  abschliessen_bewertungstext();
}

void lesen_mail(int32_t nummer, int32_t& RC) {
  int32_t rc = 0;
  ZURUECKSETZEN(rc);
  mail_leseergebnis ergebnis;
  lesen_mailinhalt(nummer, ergebnis);
  // A mail read to its normal end gives 0, 0, 3 and so RC 3, not 0. The header or body reader can
  // also give 3; only lesen_mailinhalt tells them apart.
  RC = ergebnis.kopf != 0 ? ergebnis.kopf
       : ergebnis.rumpf != 0 ? ergebnis.rumpf
                             : ergebnis.rest;
}

}  // namespace kolvenix
