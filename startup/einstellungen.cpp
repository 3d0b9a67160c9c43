// The settings record, its defaults and the default limits.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "include/dateinamen.h"
#include "include/records.h"
#include "include/text.h"
#include "pass/fragment.h"
#include "platform/dateien.h"
#include "platform/pfade.h"
#include "startup/parameter.h"

namespace kolvenix {

void setzen_vorgaben() {
  PARAMETER = parameter_satz{};
  SIMULATION = false;
  MODUSZEICHEN = ' ';
  SIMULATIONSDATEIEN.clear();
  BEWERTETE_KOPFZEILEN.clear();
  SEITENZEILEN = 24;
  RESTZEILEN = 24;
}

void SETZEN_GRENZEN(int32_t& a, int32_t& l, int32_t& u, int32_t& o) {
  mit_fehlerbehandlung(4744, [&] {
    spur_zeile(">>> Setzen_grenzen:");
    const spur_ausgang ausgang("<<< Setzen_grenzen");
    // A bigger base has seen more mails, so its verdicts may be trusted
    // nearer to the middle.
    int32_t kb = WORTDATEI_GROESSE > 0 ? WORTDATEI_GROESSE / 1024 : 0;
    if (a == -1) a = std::min(kb / 300, 10);
    if (l == -1) l = std::max(100 - kb / 150, 80);
    if (u == -1) u = 3000;
    if (o == -1) o = 5000;
  });
}

std::string parameterdatei(const std::string& KOMMANDOZEILE) {
  if (gleich(KOMMANDOZEILE, "")) return DATEI_EINSTELLUNGEN;
  return gekuerzt(ohne_anfuehrungszeichen(KOMMANDOZEILE), LAENGE_EINSTELLUNG);
}

namespace {

// Screen only: nothing is open yet, and nothing may be written.
void name_zurueckweisen(int32_t nummer, std::string_view name, int32_t ort) {
  AUSGEBEN_ZEILE(FARBE_MELDUNG,
                 {TTT(nummer), " \"", ohne_steuerzeichen(gekuerzt(name, 200)), "\"",
                  ortsangabe(ort)},
                 true, false);
}

// The file a rewrite of the settings replaces: a link's target, or the name
// itself where its links lead nowhere (no rewrite is made then).
dateikennung einstellungskennung(const std::string& datei) {
  std::string ziel;
  return PLATTFORM_DATEIKENNUNG(PLATTFORM_LINKZIEL(datei, ziel) ? ziel : datei);
}

// Whether the settings file is the program's own file `eigene`: itself, or
// what a link of that name leads to, which is what the program reads there.
bool ist_eigene(const dateikennung& einstellungen, const std::string& eigene) {
  if (PLATTFORM_DIESELBE_DATEI(einstellungen, PLATTFORM_DATEIKENNUNG(eigene))) return true;
  std::string ziel;
  return PLATTFORM_LINKZIEL(eigene, ziel) && ziel != eigene &&
         PLATTFORM_DIESELBE_DATEI(einstellungen, PLATTFORM_DATEIKENNUNG(ziel));
}

// A daily log's name: its date as eight digits, then ".log".
bool tageslogname(std::string_view name) {
  if (name.size() != 12 || !name.ends_with(".log")) return false;
  for (char c : name.substr(0, 8))
    if (c < '0' || c > '9') return false;
  return true;
}

// Whether the settings file is one of the program's files in the data
// folder `ordner`, or the language file or its cache.
bool eine_eigene_datei(const dateikennung& kennung, const std::string& ordner) {
  // Every file the program reads or writes in the data folder, the older
  // names of the word base that the reader takes over included.
  for (const std::string& eigene : dateien_im_datenordner())
    if (ist_eigene(kennung, ordner + eigene)) return true;
  // Any name of a daily log's form: the log of another day is deleted
  // once it is old, and today's is appended to.
  const std::string name(name_von(kennung.pfad));
  if (tageslogname(name) && ist_eigene(kennung, ordner + name)) return true;
  // A mail that n=1 kept, to be rated or learned from later.
  if (abgelegter_mailname(name) && ist_eigene(kennung, ordner + "mail/" + name)) return true;
  // The same files under a second name of theirs (a hard link), which only
  // the file itself tells: every daily log and every kept mail there is.
  if (kennung.vorhanden) {
    std::vector<std::string> namen;
    if (PLATTFORM_ORDNER_LISTEN(ordner, namen))
      for (const std::string& n : namen)
        if (tageslogname(n) && ist_eigene(kennung, ordner + n)) return true;
    if (PLATTFORM_ORDNER_LISTEN(ordner + "mail", namen))
      for (const std::string& n : namen)
        if (abgelegter_mailname(n) && ist_eigene(kennung, ordner + "mail/" + n)) return true;
  }
  // The language files, read from the current folder (once more after the
  // reading, for a link that was changed to lead there meanwhile).
  for (const char* eigene : {DATEI_SPRACHE, DATEI_SPRACHCACHE})
    if (ist_eigene(kennung, eigene)) return true;
  return false;
}

// Refuses the settings file `datei` when it is one of those files.
void eigene_dateien(const std::string& datei, const std::string& ordner, int32_t& RC) {
  if (!eine_eigene_datei(einstellungskennung(datei), ordner)) return;
  name_zurueckweisen(163, datei, 6103);
  RC = RC_FEHLSCHLAG;
}

}  // namespace

void PRUEFEN_PARAMETERDATEI(const std::string& KOMMANDOZEILE, int32_t& RC) {
  mit_fehlerbehandlung(6112, [&] {
    RC = 0;
    const std::string datei = parameterdatei(KOMMANDOZEILE);
    const std::string_view name =
        gleich(KOMMANDOZEILE, "") ? std::string_view(datei) : ohne_anfuehrungszeichen(KOMMANDOZEILE);
    // What a rewrite replaces: the end of the name's links, the name itself
    // when it is none. A loop leads to no file, and nothing is written there.
    std::string ziel;
    if (!PLATTFORM_LINKZIEL(datei, ziel)) ziel.clear();
    // A name the program would cut, or one without a file's own name,
    // would have the settings read from, rewritten as and cleaned up
    // around another name than the user gave, or none at all. A name of a
    // rewrite's temporary form, as given or where its links lead, is what a
    // later start removes as the leftover of a stop, the password with it.
    // A FIFO, a device or a socket, or a link to one, is no settings file:
    // it would hang the reading, and the rewrite would replace it
    // (/dev/null itself, for root) with a file of the password.
    const std::string_view eigener = name_von(name);
    if (name.size() > LAENGE_EINSTELLUNG || gleich(eigener, "") || eigener == "." ||
        eigener == ".." || !PLATTFORM_ZIEL_DER_VORLAEUFIGEN(eigener).empty() ||
        !PLATTFORM_ZIEL_DER_VORLAEUFIGEN(name_von(ziel)).empty() ||
        PLATTFORM_KEINE_DATEI(datei)) {
      name_zurueckweisen(155, name, 6100);
      RC = RC_FEHLSCHLAG;
      return;
    }
    // Checked once before the reading too, against the data folder of the
    // default v= (the current folder): a word base or a daily log read as
    // settings text would fill the screen with a message for every line
    // before the check that waits for v= could refuse it. The data folder a
    // v= names is checked once the file is read (PRUEFEN_EIGENE_DATEIEN).
    eigene_dateien(datei, "", RC);
  });
}

void PRUEFEN_EIGENE_DATEIEN(const std::string& KOMMANDOZEILE, int32_t& RC) {
  mit_fehlerbehandlung(6113, [&] {
    RC = 0;
    eigene_dateien(parameterdatei(KOMMANDOZEILE), PARAMETER.DATENVERZEICHNIS, RC);
  });
}

bool einstellungsdatei_ist_eigene(const std::string& KOMMANDOZEILE) {
  const dateikennung kennung = einstellungskennung(parameterdatei(KOMMANDOZEILE));
  return eine_eigene_datei(kennung, "") || eine_eigene_datei(kennung, PARAMETER.DATENVERZEICHNIS);
}

}  // namespace kolvenix
