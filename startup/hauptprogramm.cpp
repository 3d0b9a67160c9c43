#include "startup/hauptprogramm.h"

#include <algorithm>

#include "console/dateien.h"
#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "console/protokoll.h"
#include "console/sprache.h"
#include "console/zeilenliste.h"
#include "decision/paarliste.h"
#include "include/dateinamen.h"
#include "include/gemeinsam.h"
#include "include/records.h"
#include "include/text.h"
#include "pass/aktion.h"
#include "platform/uhr.h"
#include "screens/kaesten.h"
#include "startup/liesmich.h"
#include "startup/parameter.h"
#include "startup/reste.h"
#include "startup/sperre.h"
#include "wordbase/wortbasis.h"

namespace kolvenix {

namespace {

constexpr int64_t LAENGSTE_WARTEZEIT_MS = 86340000;  // 1439 minutes

// "YYYY-MM-DD HH:MI" of a 17-character time stamp.
std::string datum_uhrzeit(const std::string& z) {
  if (z.size() < 12) return z;
  return z.substr(0, 4) + "-" + z.substr(4, 2) + "-" + z.substr(6, 2) + " " +
         z.substr(8, 2) + ":" + z.substr(10, 2);
}

void VORBEREITEN_MAILORDNER() {
  mit_fehlerbehandlung(538, [&] {
    ANLEGEN_ORDNER(PARAMETER.DATENVERZEICHNIS + "mail");
  });
}

// A cycle that stopped at a failed step has not filtered the mailbox (no
// word base, no session, or a session that failed once logged in). It must
// not end like an empty mailbox, whatever it counted before it failed;
// failures that have a code of their own keep it.
void fehlschlag_melden() {
  constexpr int32_t EIGENE_CODES = RC_SPRACHDATEI | RC_PROTOKOLLINDEX | RC_KEIN_SERVER |
                                   RC_ANMELDUNG | RC_FEHLSCHLAG | RC_GESPERRT;
  if ((PROGRAMM_RC & EIGENE_CODES) == 0) PROGRAMM_RC = RC_FEHLSCHLAG;
}

// Where a cycle goes once its steps stop: through its end (final prompt,
// trace exit, log end, see ende() below) to the repeat; straight to the
// repeat, without the end; out of the program after the readme; or out of
// the program at once with PROGRAMM_RC, for a start that may not touch its
// files (no final prompt either: a run from cron would wait at it).
enum class zyklusende { ZUM_ENDE, ZUR_WIEDERHOLUNG, NACH_LIESMICH, SOFORT };

// The steps of a cycle from the language texts to the parameter file.
zyklusende zyklus(const std::string& KOMMANDOZEILE, int32_t& RC) {
  bool PARAMETER_GEAENDERT = false;
  bool SICHERN = false;
  // A setting typed at a question in this cycle, not only one the reader
  // corrected: what the user asked to keep.
  bool EINGEGEBEN = false;

  EINLESEN_SPRACHDATEI(KOMMANDOZEILE, RC);
  if (RC == ERGEBNIS_VERSION) {
    AUSGEBEN_ZEILE(FARBE_MELDUNG, {TTT(1)}, true, false);
    PROGRAMM_RC = RC_SPRACHDATEI;
    return zyklusende::ZUM_ENDE;
  }
  if (RC != 0) {
    PROGRAMM_RC = RC_SPRACHDATEI;
    return zyklusende::ZUM_ENDE;
  }

  if (!KOMMANDOZEILE.empty() && KOMMANDOZEILE[0] == '-') {
    ZEIGEN_LIESMICH();
    return zyklusende::NACH_LIESMICH;
  }

  // Before anything is read or written: a name without a file of its own
  // would have the clean-up below take the folder's files for its leftovers.
  PRUEFEN_PARAMETERDATEI(KOMMANDOZEILE, RC);
  if (RC != 0) {
    PROGRAMM_RC = RC;
    return zyklusende::SOFORT;
  }

  VK_FREIGEBEN_LISTE(ROHZEILEN);
  VK_ANLEGEN_LISTE(ROHZEILEN, 10000);

  // The data folder is locked as soon as the settings name it and the
  // reader has found the settings file to be none of the program's files
  // there, before the reader renames older files in it; it stays locked
  // through the whole cycle, its final prompt and the wait for the repeat.
  EINLESEN_PARAMETER(KOMMANDOZEILE, PARAMETER_GEAENDERT, RC, SPERREN_DATENORDNER, &EINGEGEBEN);
  if (RC == RC_GESPERRT || RC == RC_FEHLSCHLAG) {
    PROGRAMM_RC = RC;
    return zyklusende::SOFORT;
  }
  // Under the lock no other run is writing, so every temporary file of the
  // program's is a leftover. Also with the simulation folder missing (RC 1).
  ENTFERNEN_RESTE(parameterdatei(KOMMANDOZEILE));
  if (RC != 0) return zyklusende::ZUR_WIEDERHOLUNG;
  VORBEREITEN_PROTOKOLL(RC);
  if (RC != 0) return zyklusende::ZUR_WIEDERHOLUNG;

  spur_zeile(">>> Hauptprogramm");
  if (protokoll_offen()) {
    protokoll_text(BANNER);
    protokoll_zeilenende();
    protokoll_text(TTT(3) + ": " + datum_uhrzeit(STARTZEIT));
    protokoll_zeilenende();
  }

  const struct {
    const char* code;
    PAARLISTE* liste;
  } listen[] = {{"bon", &BONUSLISTE},
                {"mal", &MALUSLISTE},
                {"min", &MINUSLISTE},
                {"plu", &PLUSLISTE}};
  for (const auto& l : listen) {
    EINLESEN_DATEI(l.code, *l.liste, RC);
    if (RC != 0) return zyklusende::ZUM_ENDE;
  }

  if (PARAMETER.SCHALTER.MAILS_ABLEGEN) {
    VORBEREITEN_MAILORDNER();
    if (RC != 0) return zyklusende::ZUM_ENDE;
  }

  if (!PARAMETER.SCHALTER.OHNE_RUECKFRAGE) {
    ZEIGEN_VORSPANN(RC);
    if (RC != 0) return zyklusende::ZUM_ENDE;
  }

  // The word base was missing when the settings were read: the backup of
  // the last save takes its place before it is opened. An empty file has
  // learned nothing and counts as missing here; kept, it would be rotated
  // over the backup at the save.
  const std::string& ordner = PARAMETER.DATENVERZEICHNIS;
  if (WORTDATEI_GROESSE <= 0 && DATEI_VORHANDEN(ordner + DATEI_ZWEITEXEMPLAR)) {
    if (WORTDATEI_GROESSE == 0) LOESCHEN_DATEI(ordner + DATEI_WORTBASIS);
    UMBENENNEN_DATEI(ordner, DATEI_ZWEITEXEMPLAR, DATEI_WORTBASIS);
    WORTDATEI_GROESSE = DATEIGROESSE(ordner + DATEI_WORTBASIS);
  }

  // A base left open by an earlier cycle that failed after opening it is
  // released unsaved, so failing cycles do not pile up bases.
  SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS_ZEIGER, RC);
  SPAM_OEFFNEN_DATENBESTAND(WORTBASIS_ZEIGER, ordner + DATEI_WORTBASIS,
                            PARAMETER.UNTERSCHWELLE, PARAMETER.OBERSCHWELLE,
                            PARAMETER.SCHALTER.OHNE_RUECKFRAGE, RC);
  if (RC != 0) return zyklusende::ZUM_ENDE;

  zaehler_nullsetzen();

  // A committed session has saved the word base itself, right before its
  // known-mail file; nothing after it may save again.
  // The session changes the settings only by what was typed at its log-in.
  bool IN_DER_SITZUNG_EINGEGEBEN = false;
  AKTION(SICHERN, IN_DER_SITZUNG_EINGEGEBEN, RC);
  if (IN_DER_SITZUNG_EINGEGEBEN) PARAMETER_GEAENDERT = EINGEGEBEN = true;
  if (RC != 0) return zyklusende::ZUM_ENDE;
  ZEIGEN_MENGEN(RC);
  if (RC != 0) return zyklusende::ZUM_ENDE;

  SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS_ZEIGER, RC);
  if (RC != 0) return zyklusende::ZUM_ENDE;

  if (PARAMETER_GEAENDERT) {
    SCHREIBEN_PARAMETER(KOMMANDOZEILE, RC);
    // Only corrections of the reader are lost: the next start makes them
    // again. A typed setting or password that is lost makes the next run
    // ask again, which an unattended one cannot answer.
    if (!EINGEGEBEN) RC = 0;
  }
  return zyklusende::ZUM_ENDE;
}

// The end of a cycle: the final prompt, the trace exit with its pause, the
// daily log closed.
void ende(int32_t RC) {
  if (!PARAMETER.SCHALTER.OHNE_RUECKFRAGE &&
      !PARAMETER.SCHALTER.OHNE_SCHLUSSFRAGE)
    EINLESEN_ANTWORT(FARBE_FRAGE, {TTT(4)}, frageform::GLEICHE_ZEILE, false,
                     true);
  if (SPUR) {
    spur_zeile_rc("<<< Hauptprogramm: ", RC);
    EINLESEN_ANTWORT(FARBE_OHNE, {}, frageform::GLEICHE_ZEILE, true, true);
  }
  NACHBEREITEN_PROTOKOLL();
}

}  // namespace

void HAUPTPROGRAMM(const std::string& KOMMANDOZEILE) {
  mit_fehlerbehandlung(228, [&] {
    for (;;) {
      AUSSTEHENDER_EXITCODE = EXITCODE_ABBRUCH;
      PROGRAMM_RC = 0;
      int32_t RC = 0;
      STARTZEIT = PLATTFORM_ZEITSTEMPEL();
      EMPFANGENE_BYTES = 0;

      AUSGEBEN_ZEILE(FARBE_HINWEIS, {BANNER}, true, false);

      const zyklusende wohin = zyklus(KOMMANDOZEILE, RC);
      if (wohin == zyklusende::NACH_LIESMICH) {
        AUSSTEHENDER_EXITCODE = 0;
        return;
      }
      if (wohin == zyklusende::SOFORT) {
        AUSSTEHENDER_EXITCODE = PROGRAMM_RC;
        return;
      }
      if (RC != 0) fehlschlag_melden();
      if (wohin == zyklusende::ZUM_ENDE) ende(RC);
      // A daily log that lost a line has lost the user's record of what
      // the cycle judged and deleted: the cycle failed, however it went.
      if (protokoll_unvollstaendig()) fehlschlag_melden();

      // The repeat.
      int32_t minuten = PARAMETER.WIEDERHOLUNG_MINUTEN;
      if (minuten <= 0) {
        AUSSTEHENDER_EXITCODE = PROGRAMM_RC;
        return;
      }
      STARTZEIT = PLATTFORM_ZEITSTEMPEL(static_cast<int64_t>(minuten) * 60);
      AUSGEBEN_ZEILE(FARBE_ANKUENDIGUNG,
                     {TTT(154), ": ", datum_uhrzeit(STARTZEIT)}, true, false);
      // A test build shortens the wait like the POP3 time-outs.
      PLATTFORM_WARTEN_MS(frist(static_cast<int32_t>(
          std::min<int64_t>(static_cast<int64_t>(minuten) * 60000, LAENGSTE_WARTEZEIT_MS))));
    }
  });
}

}  // namespace kolvenix
