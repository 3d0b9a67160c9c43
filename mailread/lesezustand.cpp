#include "mailread/lesezustand.h"

#include "console/meldung.h"
#include "console/zeichensatz.h"
#include "include/text.h"
#include "mailread/boundary_stapel.h"

namespace kolvenix {

std::string MAIL_FROM;
std::string MAIL_TO;
std::string MAIL_SUBJECT;
std::string MAIL_DATE;
std::string MAIL_SPAM_STATUS;
std::string FELDNAME;
std::string TEILFELDNAME;
uint8_t LETZTES_FELD = FELD_KEINES;
std::vector<std::string> CONTENT_TYPE;
std::vector<std::string> CHARSET;
std::vector<std::string> CONTENT_TRANSFER_ENCODING;
std::string CHARSET_LISTE;
std::string ENCODING_LISTE;
std::string CONTENT_TYPE_LISTE;
std::string BEWERTUNGSTEXT;
std::string bewertete_kopfwerte;
std::size_t laenge_eigener_text = 0;
bool TREFFER_BONUS = false;
bool TREFFER_MALUS = false;
bool TREFFER_MINUS = false;
bool TREFFER_PLUS = false;

void ZURUECKSETZEN(int32_t& RC) {
  mit_fehlerbehandlung(2308, [&] {
    RC = 0;
    spur_zeile(">>> Zur\x81" "cksetzen:");
    const spur_ausgang ausgang("<<< Zur\x81" "cksetzen:", RC);
    TREFFER_BONUS = TREFFER_MALUS = TREFFER_MINUS = TREFFER_PLUS = false;
    LETZTES_FELD = FELD_KEINES;
    CHARSET.clear();
    CONTENT_TRANSFER_ENCODING.clear();
    CONTENT_TYPE.clear();
    leeren_boundary_stapel();
    CHARSET_LISTE.clear();
    ENCODING_LISTE.clear();
    CONTENT_TYPE_LISTE.clear();
    MAIL_FROM.clear();
    MAIL_SUBJECT.clear();
    MAIL_DATE.clear();
    MAIL_TO.clear();
    MAIL_SPAM_STATUS.clear();
    BEWERTUNGSTEXT.clear();
    bewertete_kopfwerte.clear();
    laenge_eigener_text = 0;
  });
}

void anlegen_kopfebene() {
  CHARSET.emplace_back(VORGABE_CHARSET);
  CONTENT_TRANSFER_ENCODING.emplace_back(VORGABE_TRANSFER_ENCODING);
  CONTENT_TYPE.emplace_back(VORGABE_CONTENT_TYPE);
}

std::string kleine_kopie(std::string_view zeile) {
  std::string kopie = KLEIN(zeile);
  // A line of 340 characters gets 40 blanks at the end. Without them a position valid in the line
  // could lie past the copy's end, where substr throws.
  kopie.resize(zeile.size(), ' ');
  return kopie;
}

void spur_mailtext(std::string_view text, std::string_view mailtext,
                   std::string_view ende) {
  if (!SPUR) return;
  std::string zeile(text);
  zeile += ohne_steuerzeichen(mailtext.substr(0, LAENGE_ZEILE));
  zeile += ende;
  spur_zeile(zeile);
}

}  // namespace kolvenix
