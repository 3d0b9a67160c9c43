// The parameter file reader: defaults, the file's lines, the questions for
// what is missing, the corrections, and the values derived from them.
#include <string>
#include <string_view>
#include <vector>

#include "console/dateien.h"
#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "console/zeichensatz.h"
#include "include/dateinamen.h"
#include "include/records.h"
#include "include/text.h"
#include "pass/fragment.h"
#include "platform/dateien.h"
#include "startup/chiffre.h"
#include "startup/parameter.h"

namespace kolvenix {

namespace {

constexpr std::size_t LAENGE_ORDNER = 300;

// Everything the reader shows goes to the screen only: it runs before the
// daily log is opened, and a typed password must never reach a log.
void meldung(std::string_view farbe, std::initializer_list<std::string_view> texte) {
  AUSGEBEN_ZEILE(farbe, texte, true, false);
}

// A whole decimal number with an optional sign and blanks around it; blanks
// only read as 0. Fractions, exponents and values beyond 32 bits are no
// number.
bool als_zahl(std::string_view text, int32_t& wert) {
  text = ohne_randblanks(text);
  if (text.empty()) {
    wert = 0;
    return true;
  }
  const bool negativ = text[0] == '-';
  if (text[0] == '+' || negativ) text.remove_prefix(1);
  int64_t zahl = 0;
  if (!ziffernwert(text, int64_t{INT32_MAX} + (negativ ? 1 : 0), zahl)) return false;
  wert = static_cast<int32_t>(negativ ? -zahl : zahl);
  return true;
}

// The limits as the file gives them; -1 is a limit without value.
struct grenzwerte {
  int32_t a = -1, l = -1, u = -1, o = -1;
};

struct lesestand {
  grenzwerte grenzen;
  std::string ordner;  // the last v value, uncut, for the check of its length
  std::string filter;
  std::vector<std::string> kopfzeilen;  // in the order of the file
};

void zahl_lesen(char schluessel, std::string_view wert, int32_t& ziel) {
  int32_t zahl = 0;
  if (als_zahl(wert, zahl))
    ziel = zahl;
  else
    meldung(FARBE_MELDUNG, {TTT(92), " ", std::string_view(&schluessel, 1), "!"});
}

void zeile_auswerten(std::string_view zeile, lesestand& stand) {
  // A line that begins with a blank, and an empty one, is a comment.
  if (zeile.empty() || zeile[0] == ' ') return;
  if (zeile.size() <= 2) {
    meldung(FARBE_MELDUNG, {TTT(92), " ", zeile, "!"});
    return;
  }
  if (zeile[1] != '=') {
    meldung(FARBE_MELDUNG, {TTT(93), " (", zeile.substr(0, 1), ")!"});
    return;
  }
  const char schluessel = zeile[0];
  const std::string_view wert = zeile.substr(2);
  schalter_satz& schalter = PARAMETER.SCHALTER;
  switch (schluessel) {
    case 's': zuweisen(PARAMETER.SERVER, wert, LAENGE_EINSTELLUNG); break;
    case 'k': zuweisen(PARAMETER.NUTZER, wert, LAENGE_EINSTELLUNG); break;
    case 'p': zuweisen(PARAMETER.PASSWORT, wert, LAENGE_EINSTELLUNG); break;
    case 'o': zahl_lesen(schluessel, wert, stand.grenzen.o); break;
    case 'u': zahl_lesen(schluessel, wert, stand.grenzen.u); break;
    case 'l': zahl_lesen(schluessel, wert, stand.grenzen.l); break;
    case 'a': zahl_lesen(schluessel, wert, stand.grenzen.a); break;
    case 't': zahl_lesen(schluessel, wert, PARAMETER.SPUR_AB); break;
    case 'e': zahl_lesen(schluessel, wert, PARAMETER.WIEDERHOLUNG_MINUTEN); break;
    case 'b': zahl_lesen(schluessel, wert, PARAMETER.AUFBEWAHRUNG_TAGE); break;
    case 'z':
      zahl_lesen(schluessel, wert, SEITENZEILEN);
      RESTZEILEN = SEITENZEILEN;
      break;
    case 'v':
      stand.ordner = ohne_anfuehrungszeichen(wert);
      zuweisen(PARAMETER.DATENVERZEICHNIS, stand.ordner, LAENGE_ORDNER);
      break;
    case 'x': zuweisen(stand.filter, ohne_randblanks(wert), LAENGE_EINSTELLUNG); break;
    // The switches can only be switched on; a later line cannot undo them.
    case 'r': if (gleich(wert, "0")) schalter.OHNE_RUECKFRAGE = true; break;
    case 'd': if (gleich(wert, "0")) schalter.NICHT_LOESCHEN = true; break;
    case 'f': if (gleich(wert, "0")) schalter.OHNE_SCHLUSSFRAGE = true; break;
    case 'w': if (gleich(wert, "0")) schalter.W_SCHALTER = true; break;
    case 'h': if (gleich(wert, "1")) schalter.KOPF_PROTOKOLL = true; break;
    case 'i': if (gleich(wert, "1")) schalter.SIGNALTON = true; break;
    case 'n': if (gleich(wert, "1")) schalter.MAILS_ABLEGEN = true; break;
    case 'q': if (gleich(wert, "1")) schalter.LEISE = true; break;
    case 'g': if (gleich(wert, "1")) schalter.KENNUNG_KUERZEN = true; break;
    case 'c': if (gleich(wert, "iso")) PARAMETER.CODEPAGE_WAHL = 1004; break;
    case 'm':
      if (gleich(wert, "mail")) {
        SIMULATION = true;
        MODUSZEICHEN = ' ';
      } else if (gleich(wert, "spam")) {
        SIMULATION = true;
        MODUSZEICHEN = '-';
      } else if (gleich(wert, "ok")) {
        SIMULATION = true;
        MODUSZEICHEN = '+';
      } else {
        meldung(FARBE_MELDUNG, {TTT(92), " ", zeile, "!"});
      }
      break;
    case 'y': {
      std::string name = gekuerzt(klein_voll(ohne_randblanks(wert)), LAENGE_EINSTELLUNG);
      if (!name.empty()) stand.kopfzeilen.push_back(name);
      break;
    }
    default:
      meldung(FARBE_MELDUNG, {TTT(93), " (", zeile.substr(0, 1), ")!"});
      break;
  }
}

void datei_lesen(const std::string& name, lesestand& stand) {
  std::string inhalt;
  if (!PLATTFORM_DATEI_LESEN(name, inhalt)) {
    meldung(FARBE_HINWEIS, {TTT(91)});
    return;
  }
  // Lines are taken whole, however long, so that the rest of a long line is
  // never read as a line of its own. CR LF and LF both end a line.
  std::string_view rest = inhalt;
  while (!rest.empty()) {
    std::string_view zeile = naechste_zeile(rest);
    zeile_auswerten(zeile, stand);
  }
}

void aeltere_namen() {
  const std::string& ordner = PARAMETER.DATENVERZEICHNIS;
  if (!DATEI_VORHANDEN(ordner + DATEI_ALTE_WORTBASIS)) return;
  meldung(FARBE_MELDUNG, {TTT(2)});
  UMBENENNEN_DATEI(ordner, DATEI_ALTE_WORTBASIS, DATEI_WORTBASIS);
  if (DATEI_VORHANDEN(ordner + DATEI_ALTES_ZWEITEXEMPLAR))
    UMBENENNEN_DATEI(ordner, DATEI_ALTES_ZWEITEXEMPLAR, DATEI_ZWEITEXEMPLAR);
  meldung(FARBE_MELDUNG, {TTT(145)});
  meldung(FARBE_MELDUNG, {TTT(146)});
}

// A data folder whose name, with the "/" that ends it, is longer than the
// program keeps: cut, it would name another folder, and a cut right after
// its last "/" would put the program's files beside the folder instead.
bool ordner_zu_lang(const std::string& ordner) {
  return ordner.size() > LAENGE_ORDNER ||
         (ordner.size() == LAENGE_ORDNER && ordner.back() != '/');
}

void fragen(bool& PARAMETER_GEAENDERT) {
  // Asked with r=0 too: without them no session can run at all.
  while (gleich(PARAMETER.SERVER, "")) {
    EINLESEN_ANTWORT(FARBE_FRAGE, {TTT(94)}, frageform::GLEICHE_ZEILE, false);
    PARAMETER.SERVER = EINGABE;
    PARAMETER_GEAENDERT = true;
  }
  while (gleich(PARAMETER.NUTZER, "")) {
    EINLESEN_ANTWORT(FARBE_FRAGE, {TTT(95)}, frageform::GLEICHE_ZEILE, false);
    PARAMETER.NUTZER = EINGABE.substr(0, EINGABE.find('@'));
    PARAMETER_GEAENDERT = true;
  }
  while (gleich(PARAMETER.PASSWORT, "")) {
    EINLESEN_ANTWORT(FARBE_FRAGE, {TTT(96)}, frageform::VERDECKT, false);
    // The server gets the bytes of ISO 8859-1, whatever the console shows.
    PARAMETER.PASSWORT = umsetzen_iso(EINGABE);
    PARAMETER_GEAENDERT = true;
  }
}

void pruefen(grenzwerte& g, bool& PARAMETER_GEAENDERT) {
  // Each check sees the values as the checks before it left them.
  if (g.o < 500) {
    meldung(FARBE_MELDUNG, {TTT(97)});
    g.o = 500;
    PARAMETER_GEAENDERT = true;
  }
  if (g.u < 100) {
    meldung(FARBE_MELDUNG, {TTT(98)});
    g.u = 100;
    PARAMETER_GEAENDERT = true;
  }
  if (g.u > g.o) {
    meldung(FARBE_MELDUNG, {TTT(99)});
    std::swap(g.u, g.o);
    PARAMETER_GEAENDERT = true;
  }
  if (g.l < 50) {
    meldung(FARBE_MELDUNG, {TTT(100)});
    g.l = -1;
  }
  if (g.l > 100) {
    meldung(FARBE_MELDUNG, {TTT(101)});
    g.l = -1;
  }
  if (g.a > 50) {
    meldung(FARBE_MELDUNG, {TTT(102)});
    g.a = -1;
  }
  if (g.a < 0) {
    meldung(FARBE_MELDUNG, {TTT(103)});
    g.a = -1;
  }
  if (g.l < g.a) {
    meldung(FARBE_MELDUNG, {TTT(104)});
    g.a = -1;
    g.l = -1;
  }
  SETZEN_GRENZEN(g.a, g.l, g.u, g.o);
}

void simulationsordner_listen(int32_t& RC) {
  int32_t ergebnis = 0;
  DS_ERFRAGEN_VERZEICHNIS(
      PARAMETER.DATENVERZEICHNIS + std::string(simulationsordner(MODUSZEICHEN)),
      SIMULATIONSDATEIEN, ergebnis);
  // A saved mail that a stop left under its temporary name is no mail.
  std::erase_if(SIMULATIONSDATEIEN, [](const std::string& name) {
    return abgelegter_mailname(PLATTFORM_ZIEL_DER_VORLAEUFIGEN(name));
  });
  if (ergebnis != 0) {
    SIMULATIONSDATEIEN.clear();
    // Each folder has its own message.
    const int32_t nummer = MODUSZEICHEN == '+' ? 106 : MODUSZEICHEN == '-' ? 107 : 108;
    meldung(FARBE_MELDUNG, {TTT(nummer)});
    RC = 1;
  }
}

}  // namespace

void EINLESEN_PARAMETER(const std::string& KOMMANDOZEILE, bool& PARAMETER_GEAENDERT,
                        int32_t& RC, void (*ordner_nehmen)(int32_t& RC), bool* eingegeben) {
  mit_fehlerbehandlung(4290, [&] {
    RC = 0;
    spur_zeile_rc(">>> Einlesen_parameter:", RC);
    const spur_ausgang ausgang("<<< Einlesen_parameter:", RC);
    PARAMETER_GEAENDERT = false;
    setzen_vorgaben();

    lesestand stand;
    datei_lesen(parameterdatei(KOMMANDOZEILE), stand);
    // The last y line of the file is the first element.
    BEWERTETE_KOPFZEILEN.assign(stand.kopfzeilen.rbegin(), stand.kopfzeilen.rend());

    if (!gleich(PARAMETER.PASSWORT, ""))
      PARAMETER.PASSWORT = DECRYPT(PARAMETER.PASSWORT, SCHLUESSEL);
    // A name that would be cut names another folder; so does one with a
    // NUL byte, where every file name of the program would end.
    const bool zu_lang = ordner_zu_lang(stand.ordner);
    if (zu_lang || stand.ordner.find('\0') != std::string::npos) {
      meldung(FARBE_MELDUNG, {TTT(zu_lang ? 164 : 165), " \"",
                              ohne_steuerzeichen(gekuerzt(stand.ordner, 200)), "\"",
                              ortsangabe(zu_lang ? 6104 : 6105)});
      RC = RC_FEHLSCHLAG;
      return;
    }
    std::string& ordner = PARAMETER.DATENVERZEICHNIS;
    if (!ordner.empty() && ordner.back() != '/') ordner += '/';
    PRUEFEN_EIGENE_DATEIEN(KOMMANDOZEILE, RC);
    if (RC != 0) return;

    if (ordner_nehmen != nullptr) {
      ordner_nehmen(RC);
      if (RC != 0) return;
    }
    aeltere_namen();

    WORTDATEI_GROESSE = DATEIGROESSE(ordner + DATEI_WORTBASIS);
    grenzwerte& g = stand.grenzen;
    schalter_satz& schalter = PARAMETER.SCHALTER;
    schalter.A_BERECHNET = g.a == -1;
    schalter.L_BERECHNET = g.l == -1;
    schalter.U_BERECHNET = g.u == -1;
    schalter.O_BERECHNET = g.o == -1;
    SETZEN_GRENZEN(g.a, g.l, g.u, g.o);

    bool gefragt = false;
    fragen(gefragt);
    if (eingegeben != nullptr) *eingegeben = gefragt;
    if (gefragt) PARAMETER_GEAENDERT = true;
    pruefen(g, PARAMETER_GEAENDERT);

    std::string filter = klein_voll(stand.filter);
    if (!filter.empty() && filter != "spamassassin") {
      meldung(FARBE_MELDUNG, {TTT(105)});
      filter.clear();
      PARAMETER_GEAENDERT = true;
    }
    PARAMETER.FREMDFILTER = filter;

    if (SEITENZEILEN < 0) {
      meldung(FARBE_MELDUNG, {TTT(142)});
      SEITENZEILEN = 24;
      RESTZEILEN = 24;
    }

    PARAMETER.UNTERSCHWELLE = g.u;
    PARAMETER.OBERSCHWELLE = g.o;
    PARAMETER.SPAM_SCHWELLE = static_cast<float>(static_cast<double>(g.l) / 100.0);
    PARAMETER.GUT_SCHWELLE = static_cast<float>(static_cast<double>(g.a) / 100.0);

    if (SIMULATION) simulationsordner_listen(RC);

    if (PARAMETER.CODEPAGE_WAHL == 850) {
      CODEPAGE = 850;
      RAHMENZEICHEN = "\xDA\xC4\xBF\xB3\xC0\xD9";
    } else {
      CODEPAGE = 1004;
      RAHMENZEICHEN = std::string(6, ' ');
    }
  });
}

}  // namespace kolvenix
