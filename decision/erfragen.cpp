#include "decision/erfragen.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "console/protokoll.h"
#include "console/zeichensatz.h"
#include "decision/klartext.h"
#include "include/gemeinsam.h"
#include "include/text.h"
#include "mailread/lesezustand.h"

namespace kolvenix {

namespace {

constexpr std::size_t npos = std::string_view::npos;

constexpr std::size_t LAENGE_SCHEIBE = 72;        // rating text per line
constexpr std::size_t LAENGE_SCHEIBENZEILE = 80;  // "..." and the slice
constexpr std::size_t LAENGE_FREMDWERT = 10;      // verdict, score, threshold
constexpr std::size_t LAENGE_FREMDTEXT = 20;

// Up to here good is proposed, above it spam, whatever a= and l= say.
constexpr float VORSCHLAGSGRENZE = 0.5f;

constexpr std::string_view BALKEN_GUT = " ++++++++++ ";
constexpr std::string_view BALKEN_SPAM = " ---------- ";
constexpr std::string_view BALKEN_UNENTSCHIEDEN = " ================ ";

// ---- what the decision shows and logs ------------------------------------

// A probability in four characters: one digit, the point and two decimals,
// rounded half up. The product of a float and 100 is exact in a double, so
// a value such as 0.125 really is a half and goes up.
std::string vierstellig(float wert) {
  const double hundertstel = std::floor(static_cast<double>(wert) * 100.0 + 0.5);
  char feld[32];
  if (hundertstel >= 0.0 && hundertstel <= 999.0) {
    const int n = static_cast<int>(hundertstel);
    std::snprintf(feld, sizeof feld, "%d.%02d", n / 100, n % 100);
  } else {
    // No probability the rating gives; shown as it is rather than cut to
    // something that looks like one.
    std::snprintf(feld, sizeof feld, "%4.2f", static_cast<double>(wert));
  }
  return feld;
}

// The words the rating used, with their probabilities, then an empty line;
// the log keeps them in code page 850 whatever the console's code page.
void protokollieren_wortliste(const wort_wahrsch_feld& wahrsch,
                              const wort_liste_feld& liste) {
  for (std::size_t i = 0; i < liste.size(); ++i) {
    if (liste[i].empty()) continue;
    protokoll_zeile(UMSETZEN_850(vierstellig(wahrsch[i]) + ":" + ohne_steuerzeichen(liste[i])));
  }
  protokoll_zeile("");
}

// From, To and Subject in their one-line forms; the Date only in the log,
// with its control bytes as blanks like every other mail text.
void zeigen_kopfzeilen() {
  AUSGEBEN_ZEILE(FARBE_OHNE, {"<<<<<: ", UMSETZEN_850(X(MAIL_FROM))});
  AUSGEBEN_ZEILE(FARBE_OHNE, {">>>>>: ", UMSETZEN_850(X(MAIL_TO))});
  protokoll_zeile(TTT(113) + ": " + ohne_steuerzeichen(MAIL_DATE));
  AUSGEBEN_ZEILE(FARBE_OHNE, {"====>: ", UMSETZEN_850(X(MAIL_SUBJECT))});
}

// The slice of the rating text from `anfang`, as one line of its listing.
std::string scheibe(std::size_t anfang) {
  std::string_view text(BEWERTUNGSTEXT);
  return gekuerzt("..." + UMSETZEN_850(X(text.substr(anfang, LAENGE_SCHEIBE))),
                  LAENGE_SCHEIBENZEILE);
}

void protokollieren_bewertungstext() {
  for (std::size_t anfang = 0; anfang < BEWERTUNGSTEXT.size(); anfang += LAENGE_SCHEIBE)
    protokoll_zeile(scheibe(anfang));
}

// The listing asked for with "?": screen only, and a stop typed at a page
// prompt does not cut it short.
void zeigen_bewertungstext() {
  for (std::size_t anfang = 0; anfang < BEWERTUNGSTEXT.size(); anfang += LAENGE_SCHEIBE)
    AUSGEBEN_ZEILE(FARBE_OHNE, {scheibe(anfang)}, true, false);
}

// ---- the outside filter's verdict ---------------------------------------

// The value after `schluessel` in the X-Spam-Status text: blanks after the
// "=" skipped, up to the next blank, at most 10 characters.
std::string fremdwert(std::string_view status, std::string_view schluessel) {
  std::size_t anfang = status.find(schluessel);
  if (anfang == npos) return "";
  anfang = status.find_first_not_of(' ', anfang + schluessel.size());
  if (anfang == npos) return "";
  const std::size_t ende = status.find(' ', anfang);
  return gekuerzt(status.substr(anfang, ende == npos ? npos : ende - anfang),
                  LAENGE_FREMDWERT);
}

struct fremdfilter_ergebnis {
  std::string FREMDURTEIL;  // "YES", "NO", another word, or empty
  std::string FREMDTEXT;    // as shown in the rating line
};

fremdfilter_ergebnis bestimmen_fremdurteil() {
  fremdfilter_ergebnis e;
  if (!gleich(PARAMETER.FREMDFILTER, "spamassassin")) return e;
  std::string_view status(MAIL_SPAM_STATUS);
  // A mail the filter has not seen counts as one it did not call spam.
  if (status.find_first_not_of(' ') == npos) {
    e.FREMDTEXT = " []";
    e.FREMDURTEIL = "NO";
    return e;
  }
  std::string urteil(status.substr(0, status.find(',')));
  for (char& c : urteil)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  e.FREMDURTEIL = std::string(ohne_randblanks(gekuerzt(urteil, LAENGE_FREMDWERT)));
  // The score and threshold are searched in the value as stored.
  std::string text = " [" + fremdwert(status, "hits=") + " / " + fremdwert(status, "required=");
  text = gekuerzt(text, LAENGE_FREMDTEXT);
  if (text.size() < LAENGE_FREMDTEXT) text += "]";
  e.FREMDTEXT = ohne_steuerzeichen(text);
  return e;
}

// ---- the decision -------------------------------------------------------

enum class entscheidungszweig {
  SIMULATION_GUT,   // m=ok
  SIMULATION_SPAM,  // m=spam
  SPAM_AUTO,
  GUT_AUTO,
  UNENTSCHIEDEN,    // r=0 only
  FRAGE_GUT,
  FRAGE_SPAM,
};

// The first row of the decision table that matches. Every comparison is in
// single precision, as the thresholds are stored.
entscheidungszweig waehlen_zweig(float WAHRSCH, bool urteil_ja, bool urteil_nein, bool nachfragen) {
  if (MODUSZEICHEN == '+') return entscheidungszweig::SIMULATION_GUT;
  if (MODUSZEICHEN == '-') return entscheidungszweig::SIMULATION_SPAM;
  const float a = PARAMETER.GUT_SCHWELLE;
  const float l = PARAMETER.SPAM_SCHWELLE;
  // A malus hit or the filter's yes keeps a mail from being good by itself,
  // a bonus hit or the filter's no from being spam by itself.
  const bool gut_allein = WAHRSCH <= a && !urteil_ja && !TREFFER_MALUS;
  const bool spam_erlaubt = !urteil_nein && !TREFFER_BONUS;
  if (PARAMETER.SCHALTER.OHNE_RUECKFRAGE) {
    // Unattended, a mail exactly at l= is not spam: nobody can correct it.
    if (WAHRSCH > l && spam_erlaubt) return entscheidungszweig::SPAM_AUTO;
    if (gut_allein) return entscheidungszweig::GUT_AUTO;
    return entscheidungszweig::UNENTSCHIEDEN;
  }
  if (nachfragen)
    return WAHRSCH <= VORSCHLAGSGRENZE ? entscheidungszweig::FRAGE_GUT
                                       : entscheidungszweig::FRAGE_SPAM;
  if (gut_allein) return entscheidungszweig::GUT_AUTO;
  if (WAHRSCH <= VORSCHLAGSGRENZE) return entscheidungszweig::FRAGE_GUT;
  if (WAHRSCH >= l && spam_erlaubt) return entscheidungszweig::SPAM_AUTO;
  return entscheidungszweig::FRAGE_SPAM;
}

struct zeilenfarben {
  std::string_view wahrsch, fremd, liste;
};

// With both a bonus and a malus hit the tag reads " <Malus>", so it takes
// the malus colour of the branch: the colour never contradicts the text.
zeilenfarben farben_der_zeile(entscheidungszweig zweig, bool urteil_ja) {
  const std::string_view fremd_frage = urteil_ja ? FARBE_ROT : FARBE_GRUEN;
  const std::string_view liste_frage = TREFFER_MALUS ? FARBE_ROT : FARBE_GRUEN;
  switch (zweig) {
    case entscheidungszweig::SPAM_AUTO:
      return {FARBE_SPAM, urteil_ja ? FARBE_SPAM : FARBE_GRUEN_AUF_SPAM, FARBE_SPAM};
    case entscheidungszweig::GUT_AUTO:
      return {FARBE_GUT, FARBE_GUT, FARBE_GUT};
    case entscheidungszweig::UNENTSCHIEDEN:
      return {FARBE_UNENTSCHIEDEN, FARBE_UNENTSCHIEDEN,
              TREFFER_MALUS ? FARBE_ROT_AUF_UNENTSCHIEDEN : FARBE_GRUEN_AUF_UNENTSCHIEDEN};
    case entscheidungszweig::FRAGE_GUT:
      return {FARBE_GRUEN, fremd_frage, liste_frage};
    default:
      return {FARBE_ROT, fremd_frage, liste_frage};
  }
}

void verbuchen(kennung_eintrag& eintrag, uint8_t status) {
  eintrag.MERKER = status;
  ++*zaehler_fuer_status(status);
}

struct anzeigewerte {
  std::string WAHRSCH_TEXT;
  fremdfilter_ergebnis fremd;
  std::string LISTENTEXT;
};

// One pass of the decision loop: the rating line and then the decision or
// the question. True when EINGABE holds "+", "-" or "=".
bool durchlaufen(entscheidungszweig zweig, const anzeigewerte& anzeige, bool urteil_ja,
                 kennung_eintrag& eintrag) {
  if (zweig != entscheidungszweig::SIMULATION_GUT && zweig != entscheidungszweig::SIMULATION_SPAM) {
    const zeilenfarben f = farben_der_zeile(zweig, urteil_ja);
    AUSGEBEN_ZEILE(f.wahrsch, {anzeige.WAHRSCH_TEXT}, false);
    AUSGEBEN_ZEILE(f.fremd, {anzeige.fremd.FREMDTEXT}, false);
    if (!anzeige.LISTENTEXT.empty()) AUSGEBEN_ZEILE(f.liste, {anzeige.LISTENTEXT}, false);
  }
  switch (zweig) {
    case entscheidungszweig::SIMULATION_GUT:
      AUSGEBEN_ZEILE(FARBE_GUT, {BALKEN_GUT, TTT(114)});
      EINGABE = "+";
      verbuchen(eintrag, STATUS_GUT_AUTO);
      return true;
    case entscheidungszweig::SIMULATION_SPAM:
      AUSGEBEN_ZEILE(FARBE_SPAM, {BALKEN_SPAM, TTT(115)});
      EINGABE = "-";
      verbuchen(eintrag, STATUS_SPAM_AUTO);
      return true;
    case entscheidungszweig::SPAM_AUTO:
      AUSGEBEN_ZEILE(FARBE_SPAM, {BALKEN_SPAM, TTT(119)});
      EINGABE = "-";
      verbuchen(eintrag, STATUS_SPAM_AUTO);
      return true;
    case entscheidungszweig::GUT_AUTO:
      AUSGEBEN_ZEILE(FARBE_GUT, {BALKEN_GUT, TTT(118)});
      EINGABE = "+";
      verbuchen(eintrag, STATUS_GUT_AUTO);
      return true;
    case entscheidungszweig::UNENTSCHIEDEN:
      AUSGEBEN_ZEILE(FARBE_UNENTSCHIEDEN, {BALKEN_UNENTSCHIEDEN, TTT(148)});
      EINGABE = "=";
      return true;
    case entscheidungszweig::FRAGE_GUT:
    case entscheidungszweig::FRAGE_SPAM:
      break;
  }

  const bool gut = zweig == entscheidungszweig::FRAGE_GUT;
  if (gut)
    EINLESEN_ANTWORT(FARBE_GRUEN, {BALKEN_GUT, TTT(116), " (?/=/-)"},
                     frageform::GLEICHE_ZEILE, true);
  else
    EINLESEN_ANTWORT(FARBE_ROT, {BALKEN_SPAM, TTT(117), " (?/=/+)"},
                     frageform::GLEICHE_ZEILE, true);
  // Enter takes the proposal; blanks count as nothing typed.
  if (gleich(EINGABE, "")) EINGABE = gut ? "+" : "-";
  if (gleich(EINGABE, "+")) {
    verbuchen(eintrag, gut ? STATUS_GUT_BESTAETIGT : STATUS_GUT_KORRIGIERT);
    return true;
  }
  if (gleich(EINGABE, "-")) {
    verbuchen(eintrag, gut ? STATUS_SPAM_KORRIGIERT : STATUS_SPAM_BESTAETIGT);
    return true;
  }
  if (gleich(EINGABE, "=")) return true;
  if (gleich(EINGABE, "?")) {
    zeigen_bewertungstext();
    return false;
  }
  MELDUNG(TTT(120) + ortsangabe(5445));
  return false;
}

}  // namespace

void ERFRAGEN(int32_t nummer, const wort_wahrsch_feld& WORT_WAHRSCH,
              const wort_liste_feld& WORT_LISTE, float SPAMWAHRSCH, float,
              bool ALLE_ERFRAGEN, bool NEU_BEWERTEN, ENTSCHEIDUNG& entscheidung,
              int32_t& RC) {
  mit_fehlerbehandlung(5037, [&] {
    RC = 0;
    float WAHRSCH = SPAMWAHRSCH;
    spur_zeile(">>> Erfragen:");
    const spur_ausgang ausgang("<<< Erfragen:", RC);
    // Looked up first, so a number outside the table shows nothing of a
    // mail before the program ends on it.
    kennung_eintrag& eintrag = KENNUNGEN.at(static_cast<std::size_t>(nummer) - 1);

    protokollieren_wortliste(WORT_WAHRSCH, WORT_LISTE);

    // A list decides at once, unless the user wants to judge the mail: then
    // the list only sets the probability the proposal starts from.
    const bool nachfragen = ALLE_ERFRAGEN || NEU_BEWERTEN;
    if (TREFFER_MINUS) {
      if (!nachfragen) {
        entscheidung = ENTSCHEIDUNG_SPAM_LISTE;
        verbuchen(eintrag, STATUS_SPAM_AUTO);
        return;
      }
      WAHRSCH = 1.0f;
    }
    if (TREFFER_PLUS) {
      if (!nachfragen) {
        entscheidung = ENTSCHEIDUNG_GUT_LISTE;
        verbuchen(eintrag, STATUS_GUT_AUTO);
        return;
      }
      WAHRSCH = 0.0f;
    }

    zeigen_kopfzeilen();
    protokollieren_bewertungstext();

    anzeigewerte anzeige;
    anzeige.WAHRSCH_TEXT = vierstellig(WAHRSCH);
    anzeige.fremd = bestimmen_fremdurteil();
    if (TREFFER_BONUS) anzeige.LISTENTEXT = " <Bonus>";
    if (TREFFER_MALUS) anzeige.LISTENTEXT = " <Malus>";
    const bool urteil_ja = gleich(anzeige.fremd.FREMDURTEIL, "YES");
    const bool urteil_nein = gleich(anzeige.fremd.FREMDURTEIL, "NO");

    // Only "?" and an answer that is none of the choices come round again;
    // the branch is chosen anew from the same values, so the same proposal
    // returns.
    while (!durchlaufen(waehlen_zweig(WAHRSCH, urteil_ja, urteil_nein, nachfragen),
                        anzeige, urteil_ja, eintrag)) {
    }

    if (gleich(EINGABE, "=")) {
      entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN;
      verbuchen(eintrag, STATUS_UNENTSCHIEDEN);
    } else if (gleich(EINGABE, "+")) {
      entscheidung = ENTSCHEIDUNG_GUT;
    } else {
      entscheidung = ENTSCHEIDUNG_SPAM;
    }
  });
}

}  // namespace kolvenix
