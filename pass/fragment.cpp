#include "pass/fragment.h"

#include <string>
#include <string_view>
#include <vector>

#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "console/zeilenliste.h"
#include "include/dateinamen.h"
#include "include/gemeinsam.h"
#include "include/text.h"
#include "platform/dateien.h"
#include "platform/uhr.h"

namespace kolvenix {

namespace {

constexpr std::size_t LAENGE_DATUM = 8;
constexpr std::size_t LAENGE_ZAEHLERZEILE = 100;
constexpr std::size_t HOECHSTE_ZAEHLERZIFFERN = 7;
// Line 1 takes at most seven digits; a counter beyond them could not be read
// back, so the search for a free name stops there.
constexpr int64_t HOECHSTER_ZAEHLER = 9999999;

bool ziffern(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int32_t zahl_von(std::string_view text) {
  int32_t wert = 0;
  for (char c : text) wert = wert * 10 + (c - '0');
  return wert;
}

// The day number of a valid date "YYYYMMDD"; false for anything else.
bool datum_lesen(std::string_view datum, int64_t& tag_nr) {
  if (datum.size() != LAENGE_DATUM || !ziffern(datum)) return false;
  const int32_t jahr = zahl_von(datum.substr(0, 4));
  const int32_t monat = zahl_von(datum.substr(4, 2));
  const int32_t tag = zahl_von(datum.substr(6, 2));
  if (!gueltiger_tag(jahr, monat, tag)) return false;
  tag_nr = tagnummer(jahr, monat, tag);
  return true;
}

std::string dateiname(const std::string& datum, int64_t zaehler) {
  std::string name = "mail/" + datum;
  if (zaehler < 1000) {
    std::string drei = dezimaltext(zaehler);
    while (drei.size() < 3) drei.insert(drei.begin(), '0');
    return name + "." + drei;
  }
  return name + "._" + dezimaltext(zaehler);
}

int32_t fehlschlaege = 0;

// A mail the user asked to keep that is not kept is a failure of the run,
// not only a message.
void schreibfehler(const std::string& name, int32_t ort) {
  MELDUNG(TTT(78) + " \"" + name + "\"!" + ortsangabe(ort));
  ++fehlschlaege;
}

// The saved mail under a name that nobody else holds: written whole under a
// temporary name first, then renamed without replacing anything.
enum class anlageergebnis { ANGELEGT, VERGEBEN, FEHLER };
anlageergebnis anlegen(const std::string& pfad, std::string_view inhalt) {
  // A saved mail is the user's mail: readable by its owner only.
  switch (PLATTFORM_DATEI_NEU_ANLEGEN(pfad, inhalt, MODUS_PRIVAT_WENN_NEU)) {
    case ersetzung::ERSETZT:
      return anlageergebnis::ANGELEGT;
    case ersetzung::UNVOLLSTAENDIG:
      return anlageergebnis::FEHLER;
    case ersetzung::NICHT_ANGELEGT:
      break;
  }
  return PLATTFORM_DATEI_FEHLT(pfad) ? anlageergebnis::FEHLER : anlageergebnis::VERGEBEN;
}

}  // namespace

int32_t fehlgeschlagene_ablagen() { return fehlschlaege; }

bool abgelegter_mailname(std::string_view name) {
  if (name.size() <= LAENGE_DATUM + 1 || !ziffern(name.substr(0, LAENGE_DATUM)) ||
      name[LAENGE_DATUM] != '.')
    return false;
  const std::string_view zaehler = name.substr(LAENGE_DATUM + 1);
  if (zaehler.size() == 3) return ziffern(zaehler);
  return zaehler.size() > 1 && zaehler[0] == '_' && ziffern(zaehler.substr(1));
}

void ABSPEICHERN_FRAGMENT(int32_t&) {
  mit_fehlerbehandlung(574, [&] {
    const std::string& ordner = PARAMETER.DATENVERZEICHNIS;
    const std::string heute = STARTZEIT.substr(0, LAENGE_DATUM);
    int64_t heute_nr = 0;
    if (!datum_lesen(heute, heute_nr)) throw laufzeitfehler(FEHLER_UNBEKANNT);

    // 1. The counter file; one that cannot be read counts as empty.
    int64_t zaehler = 0;
    std::vector<std::string> behalten;
    std::vector<std::string> abgelaufen;
    std::string inhalt;
    if (PLATTFORM_DATEI_LESEN(ordner + DATEI_MAILZAEHLER, inhalt)) {
      std::string_view rest = inhalt;
      int32_t gelesen = 0;
      if (!rest.empty()) {
        std::string_view erste = naechste_zeile(rest).substr(0, LAENGE_ZAEHLERZEILE);
        if (!erste.empty() && erste.size() <= HOECHSTE_ZAEHLERZIFFERN && ziffern(erste))
          gelesen = zahl_von(erste);
      }
      while (!rest.empty()) {
        std::string datum(naechste_zeile(rest).substr(0, LAENGE_DATUM));
        datum.resize(LAENGE_DATUM, ' ');
        int64_t tag_nr = 0;
        if (!datum_lesen(datum, tag_nr)) continue;
        if (heute_nr - tag_nr > PARAMETER.AUFBEWAHRUNG_TAGE)
          abgelaufen.push_back(datum);
        else if (datum == heute)
          // The counter of the last save goes on only on the same day; the
          // date itself is written last.
          zaehler = gelesen;
        else
          behalten.push_back(datum);
      }
    }

    std::string zeilen;
    VK_ELEMENT* element = nullptr;
    int32_t anzahl = 0;
    VK_ERFRAGEN_ANFANG(ROHZEILEN, element, anzahl);
    for (; element != nullptr; element = element->naechstes) {
      zeilen += element->text;
      zeilen += "\r\n";
    }

    // 2. The next number, and past every name that is already taken.
    ++zaehler;
    const std::string mailordner = ordner + "mail/";
    anlageergebnis anlage = anlageergebnis::VERGEBEN;
    std::string name;
    bool zaehler_geschrieben = true;
    bool abgelaufene_geloescht = false;
    while (anlage == anlageergebnis::VERGEBEN) {
      while (zaehler < HOECHSTER_ZAEHLER &&
             !PLATTFORM_DATEI_FEHLT(ordner + dateiname(heute, zaehler)))
        ++zaehler;
      name = dateiname(heute, zaehler);

      // 3. The counter file, newest kept date first, today's last.
      std::string neu = dezimaltext(zaehler) + "\r\n";
      for (auto d = behalten.rbegin(); d != behalten.rend(); ++d) neu += *d + "\r\n";
      neu += heute + "\r\n";
      zaehler_geschrieben = PLATTFORM_DATEI_ERSETZEN(ordner + DATEI_MAILZAEHLER, neu);

      // 4. The saved mails of the expired days.
      if (!abgelaufene_geloescht) {
        abgelaufene_geloescht = true;
        std::vector<std::string> namen;
        if (!abgelaufen.empty() && PLATTFORM_ORDNER_LISTEN(mailordner, namen))
          for (auto d = abgelaufen.rbegin(); d != abgelaufen.rend(); ++d)
            for (const std::string& n : namen)
              if (n.size() > LAENGE_DATUM && n.compare(0, LAENGE_DATUM, *d) == 0 &&
                  n[LAENGE_DATUM] == '.')
                PLATTFORM_LOESCHEN(mailordner + n);
      }

      // 5. The mail itself.
      anlage = zaehler < HOECHSTER_ZAEHLER ? anlegen(ordner + name, zeilen)
                                           : anlageergebnis::FEHLER;
      if (anlage == anlageergebnis::VERGEBEN) ++zaehler;
    }
    if (!zaehler_geschrieben) schreibfehler(DATEI_MAILZAEHLER, 575);
    if (anlage == anlageergebnis::FEHLER) schreibfehler(name, 576);
  });
}

}  // namespace kolvenix
