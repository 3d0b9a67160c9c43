#include "mailread/lesezustand.h"

#include <limits>

#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "console/zeichensatz.h"
#include "console/zeilenliste.h"
#include "include/text.h"
#include "mailread/boundary_stapel.h"
#include "mailread/mailkopf.h"
#include "pop3/pop3.h"
#include "include/gemeinsam.h"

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
bool TREFFER_BONUS = false;
bool TREFFER_MALUS = false;
bool TREFFER_MINUS = false;
bool TREFFER_PLUS = false;

void ZURUECKSETZEN(int32_t& RC) {
  MIT_FEHLERBEHANDLUNG(2308, [&] {
    RC = 0;
    SPUR_ZEILE(">>> Zur\x81" "cksetzen:");
    TREFFER_BONUS = TREFFER_MALUS = TREFFER_MINUS = TREFFER_PLUS = false;
    LETZTES_FELD = FELD_KEINES;
    CHARSET.clear();
    CONTENT_TRANSFER_ENCODING.clear();
    CONTENT_TYPE.clear();
    LEEREN_BOUNDARY_STAPEL();
    CHARSET_LISTE.clear();
    ENCODING_LISTE.clear();
    CONTENT_TYPE_LISTE.clear();
    MAIL_FROM.clear();
    MAIL_SUBJECT.clear();
    MAIL_DATE.clear();
    MAIL_TO.clear();
    MAIL_SPAM_STATUS.clear();
    BEWERTUNGSTEXT.clear();
    SPUR_ZEILE_RC("<<< Zur\x81" "cksetzen:", RC);
  });
}

void ANLEGEN_KOPFEBENE() {
  CHARSET.emplace_back("us-ascii");
  CONTENT_TRANSFER_ENCODING.emplace_back("7bit");
  CONTENT_TYPE.emplace_back("text/plain");
}

void HOLEN_MAILZEILE(std::string& zeile, int32_t& ergebnis) {
  if (SIMULATION) {
    SIMU_HOLEN_ZEILE(VERBINDUNG, zeile, ergebnis);
  } else {
    POP3_HOLEN_ZEILE(VERBINDUNG, zeile, ergebnis);
    // Kept before the result is looked at, so the saved raw mail ends with
    // the "." of the reply and holds every piece of a cut line.
    if (PARAMETER.SCHALTER.MAILS_ABLEGEN && ROHZEILEN != nullptr)
      VK_ANHAENGEN_ELEMENT(ROHZEILEN, zeile);
  }
  // The count belongs to the whole cycle; it stops at its largest value
  // rather than wrap round.
  constexpr int64_t grenze = std::numeric_limits<int32_t>::max();
  int64_t summe = static_cast<int64_t>(EMPFANGENE_BYTES) +
                  static_cast<int64_t>(zeile.size());
  EMPFANGENE_BYTES = static_cast<int32_t>(summe > grenze ? grenze : summe);
}

std::string KLEINE_KOPIE(std::string_view zeile) {
  std::string kopie = KLEIN(zeile);
  kopie.resize(zeile.size(), ' ');
  return kopie;
}

std::string_view OHNE_RANDBLANKS(std::string_view text) {
  std::size_t anfang = text.find_first_not_of(' ');
  if (anfang == std::string_view::npos) return {};
  std::size_t ende = text.find_last_not_of(' ');
  return text.substr(anfang, ende - anfang + 1);
}

void MELDUNG_ORT(int32_t nummer, int32_t ort) {
  MELDUNG(TTT(nummer) + ORT(ort));
}

void SPUR_MAILTEXT(std::string_view text, std::string_view mailtext,
                   std::string_view ende) {
  if (!SPUR) return;
  std::string zeile(text);
  zeile += SICHTBAR(mailtext.substr(0, LAENGE_ZEILE));
  zeile += ende;
  SPUR_ZEILE(zeile);
}

}  // namespace kolvenix
