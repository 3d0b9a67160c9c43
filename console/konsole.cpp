#include "console/konsole.h"

#include "console/meldung.h"
#include "console/protokoll.h"
#include "console/zeichensatz.h"
#include "include/text.h"
#include "platform/terminal.h"

namespace kolvenix {

char MODUSZEICHEN = ' ';
int32_t CODEPAGE = 850;
std::string WEITER_TEXT = std::string("Weiter?") + std::string(59, ' ') +
                          "Eingabetaste!";
bool ZEILE_OFFEN = true;
int32_t SEITENZEILEN = 24;
int32_t RESTZEILEN = 24;
std::string TASTATURPUFFER;
std::string EINGABE;
bool ABBRUCH_GEWUENSCHT = false;

namespace {

constexpr std::size_t LAENGE_BILDSCHIRMZEILE = 300;

void bildschirm(std::string bytes) {
  if (CODEPAGE == 1004) {
    bytes = umsetzen_iso(bytes);
    PLATTFORM_ZEICHENSATZ_SETZEN(zeichensatz::ISO8859_1);
  } else {
    PLATTFORM_ZEICHENSATZ_SETZEN(zeichensatz::CP850);
  }
  PLATTFORM_AUSGEBEN(bytes);
}

// The log copy of a screen text, in the character set the screen uses.
void protokoll_umgesetzt(std::string_view text) {
  protokoll_text(CODEPAGE == 1004 ? umsetzen_iso(text) : std::string(text));
}

void seitenpruefung() {
  // A count at 0 or below never reaches 0 again (z=0: no page prompts), so
  // it is left as it is rather than run past the lowest number.
  if (ZEILE_OFFEN || RESTZEILEN <= 0) return;
  RESTZEILEN = RESTZEILEN - 1;
  if (RESTZEILEN != 0) return;
  RESTZEILEN = SEITENZEILEN;
  std::string frage(FARBE_SEITENFRAGE);
  frage += gekuerzt(WEITER_TEXT, LAENGE_WEITER_TEXT);
  frage += FARBE_RESET;
  bildschirm(frage);
  std::string antwort;
  // Any answer will do; the rest of an over-long line goes with it rather
  // than becoming the answer to the next question.
  if (PLATTFORM_LESEN_ZEILE(antwort, LAENGE_TASTATURPUFFER, true) &&
      !antwort.empty() && antwort[0] == 'x')
    ABBRUCH_GEWUENSCHT = true;
}

std::string zusammensetzen(std::string_view farbe,
                           std::initializer_list<std::string_view> texte,
                           bool zeilenende) {
  std::string zeile(farbe.substr(0, LAENGE_BILDSCHIRMZEILE));
  for (std::string_view t : texte) anhaengen(zeile, t, LAENGE_BILDSCHIRMZEILE);
  // A plain line carries no sequences at all.
  if (!farbe.empty()) zeile += FARBE_RESET;
  if (zeilenende) zeile += "\r\n";
  return zeile;
}

}  // namespace

void AUSGEBEN_ZEILE(std::string_view farbe,
                    std::initializer_list<std::string_view> texte,
                    bool zeilenende, bool protokoll) {
  seitenpruefung();
  ZEILE_OFFEN = !zeilenende;
  if (protokoll && protokoll_offen()) {
    for (std::string_view t : texte) protokoll_umgesetzt(t);
    if (zeilenende) protokoll_zeilenende();
  }
  bildschirm(zusammensetzen(farbe, texte, zeilenende));
  // Not inside a box: the next line after it says so.
  if (zeilenende && farbe != FARBE_KASTEN) protokoll_verlust_zeigen();
}

namespace {

// Where the message for an over-long answer stands when the question has no
// place of its own for it.
constexpr int32_t ORT_ANTWORT_ZU_LANG = 6300;

// One question and one read. The rest of a line longer than one read is
// always dropped: kept, it would become the answer to the next question.
// False for an answer longer than EINGABE keeps, where one is asked for
// (not where any answer will do): its message is shown with location `ort`,
// since a cut there could change what the answer means ("=" for "-", blanks
// for a number).
bool lesen(std::string_view farbe, std::initializer_list<std::string_view> texte,
           frageform form, bool protokoll, bool ende_als_enter, int32_t ort) {
  bool frage_protokolliert = protokoll && protokoll_offen();
  if (form == frageform::EIGENE_ZEILE) {
    AUSGEBEN_ZEILE(farbe, texte, true, protokoll);
  } else {
    seitenpruefung();
    ZEILE_OFFEN = true;
    if (frage_protokolliert)
      for (std::string_view t : texte) protokoll_umgesetzt(t);
    bildschirm(zusammensetzen(farbe, texte, false));
    if (form == frageform::VERDECKT) {
      // Echo goes off before the hidden colour is shown, so nothing typed
      // once the prompt is complete can be echoed.
      PLATTFORM_ECHO_AUS();
      bildschirm(std::string(FARBE_VERDECKT));
    }
  }

  std::string antwort;
  bool gelesen = PLATTFORM_LESEN_ZEILE(antwort, LAENGE_TASTATURPUFFER, true);
  if (form == frageform::VERDECKT) PLATTFORM_ECHO_EIN();
  TASTATURPUFFER = antwort;
  RESTZEILEN = SEITENZEILEN;
  if (form == frageform::VERDECKT) {
    bildschirm(std::string(FARBE_VERDECKT) + "\r" + std::string(FARBE_RESET));
  }
  // End of input at a question ends the program as "/*" does, since no
  // answer can ever come; where nothing follows, it counts as Enter.
  if (!gelesen && !ende_als_enter) STOPPEN();
  if (antwort.size() >= 2 && antwort[0] == '/' && antwort[1] == '*') STOPPEN();

  zuweisen(EINGABE, antwort, LAENGE_EINSTELLUNG);
  if (form == frageform::VERDECKT) {
    // A password never reaches the log; only the question's line is closed.
    if (frage_protokolliert) protokoll_zeilenende();
  } else if (protokoll && protokoll_offen()) {
    protokoll_umgesetzt(EINGABE);
    protokoll_zeilenende();
  }
  ZEILE_OFFEN = form != frageform::EIGENE_ZEILE;
  protokoll_verlust_zeigen();
  if (ende_als_enter || antwort.size() <= LAENGE_EINSTELLUNG) return true;
  EINGABE.clear();
  meldung_ort(160, ort);
  return false;
}

}  // namespace

void EINLESEN_ANTWORT(std::string_view farbe,
                      std::initializer_list<std::string_view> texte,
                      frageform form, bool protokoll, bool ende_als_enter) {
  while (!lesen(farbe, texte, form, protokoll, ende_als_enter, ORT_ANTWORT_ZU_LANG)) {
  }
}

bool einlesen_antwort_einmal(std::string_view farbe,
                             std::initializer_list<std::string_view> texte,
                             frageform form, bool protokoll, int32_t ort) {
  return lesen(farbe, texte, form, protokoll, false, ort);
}

}  // namespace kolvenix
