#include "console/protokoll.h"

#include <limits>
#include <string>
#include <vector>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "include/dateinamen.h"
#include "include/gemeinsam.h"
#include "include/text.h"
#include "platform/dateien.h"
#include "platform/uhr.h"

namespace kolvenix {

namespace {

int protokolldatei = -1;
std::string offene_zeile;
// A line of this cycle's log that could not be written, and whether the
// screen has said so.
bool zeile_verloren = false;
bool verlust_gezeigt = false;

constexpr std::size_t DATUMSLAENGE = 8;

// The number that the digits at von .. von + laenge - 1 of a date give; the
// caller has made sure they are digits.
int64_t datumsteil(std::string_view d, std::size_t von, std::size_t laenge) {
  int64_t wert = 0;
  ziffernwert(d.substr(von, laenge), std::numeric_limits<int64_t>::max(), wert);
  return wert;
}

// A date of the form YYYYMMDD that names a real day (years 1 to 9999, the
// Gregorian leap years). Only such dates ever become part of a file name.
bool gueltiges_datum(std::string_view d) {
  if (d.size() != DATUMSLAENGE) return false;
  for (char c : d)
    if (c < '0' || c > '9') return false;
  return gueltiger_tag(datumsteil(d, 0, 4), datumsteil(d, 4, 2), datumsteil(d, 6, 2));
}

// The number of the day of a valid date.
int64_t tagesnummer(std::string_view d) {
  return tagnummer(datumsteil(d, 0, 4), datumsteil(d, 4, 2), datumsteil(d, 6, 2));
}

// Writes the index anew; true when it was written. Asks and tries again
// while e= is 0 (false only with e= not 0).
bool index_schreiben(const std::string& pfad, const std::string& inhalt) {
  for (;;) {
    if (PLATTFORM_DATEI_ERSETZEN(pfad, inhalt)) return true;
    AUSGEBEN_ZEILE(FARBE_FRAGE, {TTT(19)}, true, false);
    if (PARAMETER.WIEDERHOLUNG_MINUTEN != 0) return false;
    // Nothing is logged here: the daily log is not open. End of input
    // stops the program like "/*", since no answer can ever come.
    EINLESEN_ANTWORT(FARBE_ANKUENDIGUNG, {TTT(141)}, frageform::EIGENE_ZEILE, false);
  }
}

}  // namespace

void VORBEREITEN_PROTOKOLL(int32_t& RC) {
  mit_fehlerbehandlung(931, [&] {
    RC = 0;
    // A log left open by an earlier cycle that did not reach its end is
    // closed first, so nothing of this set-up is written into it.
    protokoll_schliessen();
    zeile_verloren = verlust_gezeigt = false;
    // The set-up's trace lines reach the screen alone, whether the log is
    // open by then or not.
    spur_zeile(">>> Vorbereiten_protokoll:", false);
    spur_ausgang ausgang("<<< Vorbereiten_protokoll: ", RC);
    ausgang.nur_bildschirm();

    const std::string& ordner = PARAMETER.DATENVERZEICHNIS;
    const std::string indexpfad = ordner + DATEI_PROTOKOLLINDEX;
    const std::string heute = STARTZEIT.substr(0, DATUMSLAENGE);
    if (!gueltiges_datum(heute)) throw laufzeitfehler(FEHLER_UEBERLAUF);
    const int64_t heute_nummer = tagesnummer(heute);

    bool neu_schreiben = true;
    bool heute_fehlt = true;
    std::vector<std::string> behalten, abgelaufen;
    std::string alt;
    if (PLATTFORM_DATEI_LESEN(indexpfad, alt)) {
      neu_schreiben = false;
      // Consecutive groups of 8 characters; line ends do not count.
      std::string zeichen;
      for (char c : alt)
        if (c != '\r' && c != '\n') zeichen.push_back(c);
      for (std::size_t i = 0; i < zeichen.size(); i += DATUMSLAENGE) {
        std::string datum = zeichen.substr(i, DATUMSLAENGE);
        if (!gueltiges_datum(datum)) {
          neu_schreiben = true;
          continue;
        }
        int64_t alter = heute_nummer - tagesnummer(datum);
        if (alter > PARAMETER.AUFBEWAHRUNG_TAGE) {
          abgelaufen.push_back(datum);
          neu_schreiben = true;
        } else {
          if (datum == heute) heute_fehlt = false;
          behalten.push_back(datum);
        }
      }
    }

    // The index is never changed in place: it is written whole and renamed
    // over the old one, so a failed write leaves the old index readable.
    std::string inhalt;
    if (neu_schreiben) {
      for (auto it = behalten.rbegin(); it != behalten.rend(); ++it)
        inhalt += *it + "\r\n";
    } else {
      inhalt = alt;
      if (!inhalt.empty() && inhalt.back() != '\n') inhalt += "\r\n";
    }
    if (heute_fehlt) inhalt += heute + "\r\n";
    behalten.clear();
    if ((neu_schreiben || heute_fehlt) && !index_schreiben(indexpfad, inhalt)) {
      // No old log is deleted in a cycle whose index was not written.
      PROGRAMM_RC = RC_PROTOKOLLINDEX;
      RC = 1;
      return;
    }

    for (const std::string& datum : abgelaufen)
      PLATTFORM_LOESCHEN(ordner + datum + ".log");
    abgelaufen.clear();

    // The daily log holds the header lines and rated text of every mail: a
    // new one is readable by its owner only.
    protokolldatei = PLATTFORM_ANHAENGEN_OEFFNEN(ordner + heute + ".log", 0600);
    if (protokolldatei < 0) {
      MELDUNG(TTT(20) + ortsangabe(1070));
      RC = 1;
    }
  });
}

void NACHBEREITEN_PROTOKOLL() {
  mit_fehlerbehandlung(1111, [&] {
    spur_zeile(">>> Nachbereiten_protokoll:");
    // Written after the close below: the exit line reaches the screen alone.
    const spur_ausgang ausgang("<<< Nachbereiten_protokoll");
    // The index is written whole by the set-up and never held open; only
    // the daily log is left to close.
    protokoll_schliessen();
    // The last lines may be the ones lost.
    protokoll_verlust_zeigen();
  });
}

bool protokoll_offen() { return protokolldatei >= 0; }

bool protokoll_unvollstaendig() { return zeile_verloren; }

void protokoll_verlust_zeigen() {
  if (!zeile_verloren || verlust_gezeigt) return;
  // Before the line, so that it is not shown again from inside it.
  verlust_gezeigt = true;
  AUSGEBEN_ZEILE(FARBE_MELDUNG, {TTT(167), ortsangabe(1071)}, true, false);
}

void protokoll_text(std::string_view text) {
  if (protokolldatei >= 0) offene_zeile.append(text);
}

void protokoll_zeilenende() {
  if (protokolldatei < 0) return;
  offene_zeile += "\r\n";
  // The session goes on without the line; the cycle's end says it failed.
  if (!PLATTFORM_ANHAENGEN(protokolldatei, offene_zeile)) zeile_verloren = true;
  offene_zeile.clear();
}

void protokoll_zeile(std::string_view text) {
  protokoll_text(text);
  protokoll_zeilenende();
}

void protokoll_schliessen() {
  if (protokolldatei < 0) {
    offene_zeile.clear();
    return;
  }
  if (!offene_zeile.empty()) protokoll_zeilenende();
  PLATTFORM_SCHLIESSEN(protokolldatei);
  protokolldatei = -1;
}

}  // namespace kolvenix

namespace kolvenix {

void protokoll_notfall_schreiben() {
  if (protokolldatei < 0 || offene_zeile.empty()) return;
  PLATTFORM_ANHAENGEN(protokolldatei, offene_zeile);
  PLATTFORM_ANHAENGEN(protokolldatei, "\r\n");
}

}  // namespace kolvenix
