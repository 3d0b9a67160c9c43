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
#include "include/gemeinsam.h"
#include "include/records.h"
#include "include/text.h"
#include "pass/aktion.h"
#include "platform/plattform.h"
#include "screens/kaesten.h"
#include "startup/liesmich.h"
#include "startup/parameter.h"
#include "wordbase/wortbasis.h"

namespace kolvenix {

namespace {

constexpr int64_t LAENGSTE_WARTEZEIT_MS = 86340000;  // 1439 minutes

// The word base of a committed session, its previous file kept as backup.
void speichern(const std::string& ordner, int32_t& RC) {
  VORBEREITEN_ZWEITEXEMPLAR(RC);
  RC = 0;  // the rotation's result is not looked at
  SPAM_SPEICHERN_DATENBESTAND(WORTBASIS_ZEIGER, ordner + "kolvenix.bas", RC);
}

// The steps between START and END; false means: straight to REPEAT.
bool zyklus(const std::string& KOMMANDOZEILE, int32_t& RC, bool& ende_erreicht,
            bool& liesmich) {
  bool PARAMETER_GEAENDERT = false;
  bool SICHERN = false;
  ende_erreicht = false;

  EINLESEN_SPRACHDATEI(KOMMANDOZEILE, RC);
  if (RC == ERGEBNIS_VERSION) {
    AUSGEBEN_ZEILE(FARBE_MELDUNG, {TTT(1)}, true, false);
    PROGRAMM_RC = RC_SPRACHDATEI;
    return true;
  }
  if (RC != 0) {
    PROGRAMM_RC = RC_SPRACHDATEI;
    return true;
  }

  if (!KOMMANDOZEILE.empty() && KOMMANDOZEILE[0] == '-') {
    ZEIGEN_LIESMICH();
    liesmich = true;
    return false;
  }

  VK_FREIGEBEN_LISTE(ROHZEILEN);
  VK_ANLEGEN_LISTE(ROHZEILEN, 10000);

  EINLESEN_PARAMETER(KOMMANDOZEILE, PARAMETER_GEAENDERT, RC);
  if (RC != 0) return false;
  VORBEREITEN_PROTOKOLL(RC);
  if (RC != 0) return false;

  SPUR_ZEILE(">>> Hauptprogramm");
  if (PROTOKOLL_OFFEN()) {
    PROTOKOLL_TEXT(BANNER);
    PROTOKOLL_ZEILENENDE();
    PROTOKOLL_TEXT(TTT(3) + ": " + DATUM_UHRZEIT(STARTZEIT));
    PROTOKOLL_ZEILENENDE();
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
    if (RC != 0) return true;
  }

  if (PARAMETER.SCHALTER.MAILS_ABLEGEN) {
    VORBEREITEN_MAILORDNER();
    if (RC != 0) return true;
  }

  if (!PARAMETER.SCHALTER.OHNE_RUECKFRAGE) {
    ZEIGEN_VORSPANN(RC);
    if (RC != 0) return true;
  }

  // The word base was missing when the settings were read: the backup of
  // the last save takes its place before it is opened.
  const std::string& ordner = PARAMETER.DATENVERZEICHNIS;
  if (WORTDATEI_GROESSE < 0 && DATEI_VORHANDEN(ordner + "kolvenix.alt")) {
    UMBENENNEN_DATEI(ordner, "kolvenix.alt", "kolvenix.bas");
    WORTDATEI_GROESSE = DATEIGROESSE(ordner + "kolvenix.bas");
  }

  // A base left open by an earlier cycle that failed after opening it is
  // released unsaved, so failing cycles do not pile up bases.
  SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS_ZEIGER, RC);
  SPAM_OEFFNEN_DATENBESTAND(WORTBASIS_ZEIGER, ordner + "kolvenix.bas",
                            PARAMETER.UNTERSCHWELLE, PARAMETER.OBERSCHWELLE,
                            PARAMETER.SCHALTER.OHNE_RUECKFRAGE, RC);
  if (RC != 0) return true;

  ZAEHLER_NULLSETZEN();

  AKTION(SICHERN, PARAMETER_GEAENDERT, RC);
  if (RC != 0) {
    // A session is committed only after its last action menu, and the
    // known-mail file is written right after it: a step that fails later
    // (the second count, the logout, the close) must not leave that file
    // naming mails as judged whose learning was never saved.
    if (SICHERN) {
      int32_t rc = 0;
      speichern(ordner, rc);
    }
    return true;
  }
  ZEIGEN_MENGEN(RC);
  if (RC != 0) return true;

  if (SICHERN) {
    speichern(ordner, RC);
    if (RC != 0) return true;
  }
  SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS_ZEIGER, RC);
  if (RC != 0) return true;

  if (PARAMETER_GEAENDERT) SCHREIBEN_PARAMETER(KOMMANDOZEILE, RC);
  ende_erreicht = true;
  return true;
}

void ende(int32_t RC) {
  if (!PARAMETER.SCHALTER.OHNE_RUECKFRAGE &&
      !PARAMETER.SCHALTER.OHNE_SCHLUSSFRAGE)
    EINLESEN_ANTWORT(FARBE_FRAGE, {TTT(4)}, FRAGEFORM::GLEICHE_ZEILE, false,
                     true);
  if (SPUR) {
    SPUR_ZEILE_RC("<<< Hauptprogramm: ", RC);
    EINLESEN_ANTWORT(FARBE_OHNE, {}, FRAGEFORM::GLEICHE_ZEILE, true, true);
  }
  NACHBEREITEN_PROTOKOLL();
}

}  // namespace

std::string DATUM_UHRZEIT(const std::string& z) {
  if (z.size() < 12) return z;
  return z.substr(0, 4) + "-" + z.substr(4, 2) + "-" + z.substr(6, 2) + " " +
         z.substr(8, 2) + ":" + z.substr(10, 2);
}

void VORBEREITEN_MAILORDNER() {
  MIT_FEHLERBEHANDLUNG(538, [&] {
    ANLEGEN_ORDNER(PARAMETER.DATENVERZEICHNIS + "mail");
  });
}

void HAUPTPROGRAMM(const std::string& KOMMANDOZEILE) {
  MIT_FEHLERBEHANDLUNG(228, [&] {
    for (;;) {
      AUSSTEHENDER_EXITCODE = EXITCODE_ABBRUCH;
      PROGRAMM_RC = 0;
      int32_t RC = 0;
      STARTZEIT = PLATTFORM_ZEITSTEMPEL();
      EMPFANGENE_BYTES = 0;

      AUSGEBEN_ZEILE(FARBE_HINWEIS, {BANNER}, true, false);

      bool ende_erreicht = false;
      bool liesmich = false;
      if (zyklus(KOMMANDOZEILE, RC, ende_erreicht, liesmich)) ende(RC);
      if (liesmich) {
        AUSSTEHENDER_EXITCODE = 0;
        return;
      }

      // REPEAT
      int32_t minuten = PARAMETER.WIEDERHOLUNG_MINUTEN;
      if (minuten <= 0) {
        AUSSTEHENDER_EXITCODE = PROGRAMM_RC;
        return;
      }
      STARTZEIT = PLATTFORM_ZEITSTEMPEL(static_cast<int64_t>(minuten) * 60);
      AUSGEBEN_ZEILE(FARBE_ANKUENDIGUNG,
                     {TTT(154), ": ", DATUM_UHRZEIT(STARTZEIT)}, true, false);
      PLATTFORM_WARTEN_MS(std::min<int64_t>(static_cast<int64_t>(minuten) * 60000,
                                            LAENGSTE_WARTEZEIT_MS));
    }
  });
}

}  // namespace kolvenix
