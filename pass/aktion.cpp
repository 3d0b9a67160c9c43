#include "pass/aktion.h"

#include <string>

#include "console/dateien.h"
#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "console/zeichensatz.h"
#include "include/dateinamen.h"
#include "include/gemeinsam.h"
#include "include/records.h"
#include "include/text.h"
#include "mailread/boundary_stapel.h"
#include "mailread/lesezustand.h"
#include "pass/anschauen.h"
#include "pass/fragment.h"
#include "pass/massnahme.h"
#include "platform/dateien.h"
#include "platform/prozess.h"
#include "platform/terminal.h"
#include "pop3/kennungen.h"
#include "pop3/pop3.h"
#include "pop3/sitzung.h"
#include "screens/kaesten.h"
#include "wordbase/wortbasis.h"

namespace kolvenix {

namespace {

// The answer as the retry questions take it: blanks at both ends removed.
std::string getrimmt() {
  return gekuerzt(ohne_randblanks(EINGABE), LAENGE_EINSTELLUNG);
}

void frage(int32_t nachricht) {
  EINLESEN_ANTWORT(FARBE_FRAGE, {TTT(nachricht)}, frageform::EIGENE_ZEILE, true);
}

// The last line of a menu; false for an over-long answer, after which the
// whole menu comes again.
bool menuefrage(int32_t nachricht, int32_t ort) {
  return einlesen_antwort_einmal(FARBE_FRAGE, {TTT(nachricht)}, frageform::EIGENE_ZEILE,
                                 true, ort);
}

void hinweis(std::initializer_list<std::string_view> texte) {
  AUSGEBEN_ZEILE(FARBE_HINWEIS, texte);
}

// Connects, with a new server name after each failure. False: given up.
bool verbinden(int32_t& RC) {
  for (;;) {
    STARTEN_SITZUNG(RC);
    if (RC == 0) return true;
    if (PARAMETER.SCHALTER.OHNE_RUECKFRAGE) EINGABE.clear();
    else frage(21);
    if (gleich(EINGABE, "")) {
      PROGRAMM_RC = RC_KEIN_SERVER;
      return false;
    }
    PARAMETER.SERVER = getrimmt();
  }
}

// Logs in on the open connection, with a new user name or password after
// each failure. False: given up.
bool anmelden(bool& PARAMETER_GEAENDERT, int32_t& RC) {
  for (;;) {
    ANMELDEN_NUTZER(RC);
    if (RC == 0) return true;
    // A reply that could not be read to its end gave the connection up: a
    // new user name or password would never reach the server.
    if (VERBINDUNG.unbrauchbar) {
      PROGRAMM_RC = RC_ANMELDUNG;
      return false;
    }
    for (;;) {
      if (PARAMETER.SCHALTER.OHNE_RUECKFRAGE) {
        EINGABE.clear();
      } else {
        for (int32_t nachricht = 22; nachricht <= 24; ++nachricht)
          AUSGEBEN_ZEILE(FARBE_FRAGE, {TTT(nachricht)});
        if (!menuefrage(25, 6301)) continue;
      }
      if (gleich(EINGABE, "")) {
        PROGRAMM_RC = RC_ANMELDUNG;
        return false;
      }
      if (gleich(EINGABE, "a")) {
        frage(27);
        if (gleich(EINGABE, "")) {
          PROGRAMM_RC = RC_ANMELDUNG;
          return false;
        }
        PARAMETER.NUTZER = getrimmt();
        PARAMETER_GEAENDERT = true;
        break;
      }
      if (gleich(EINGABE, "b")) {
        EINLESEN_ANTWORT(FARBE_FRAGE, {TTT(28)}, frageform::VERDECKT, true);
        if (gleich(EINGABE, "")) {
          PROGRAMM_RC = RC_ANMELDUNG;
          return false;
        }
        // The server gets the bytes of ISO 8859-1, as for the password typed
        // when the settings had none.
        PARAMETER.PASSWORT = umsetzen_iso(getrimmt());
        PARAMETER_GEAENDERT = true;
        break;
      }
    }
  }
}

// The simulation count lines end with the folder in quotes.
std::string ordnerzusatz() {
  return std::string(" \"") + std::string(simulationsordner(MODUSZEICHEN)) + "\"!";
}

void anzahl_zeigen(int32_t MAILANZAHL) {
  if (SIMULATION) {
    const std::string zusatz = ordnerzusatz();
    if (MAILANZAHL == 0) hinweis({TTT(29), zusatz});
    else if (MAILANZAHL == 1) hinweis({TTT(30), zusatz});
    else hinweis({dezimaltext(MAILANZAHL), " ", TTT(31), zusatz});
    return;
  }
  if (MAILANZAHL == 0) {
    // The empty mailbox is the last line before the session ends; it is not
    // to wait behind a page prompt.
    RESTZEILEN = SEITENZEILEN;
    hinweis({TTT(32)});
  } else if (MAILANZAHL == 1) {
    hinweis({TTT(33)});
  } else {
    hinweis({dezimaltext(MAILANZAHL), " ", TTT(34)});
  }
  if (MAILANZAHL >= 1 && PARAMETER.SCHALTER.SIGNALTON) PLATTFORM_SIGNALTON();
}

// Set when the server's id list could not be had: the session goes on
// without the known mails, but it has failed all the same.
bool kennungen_verloren = false;

void bekannte_mails(int32_t MAILANZAHL, int32_t& RC) {
  HOLEN_KENNUNGEN(MAILANZAHL, RC);
  if (RC != 0) {
    if (!SIMULATION) {
      hinweis({TTT(42), " ", TTT(43)});
      hinweis({TTT(44)});
      hinweis({TTT(45)});
      kennungen_verloren = true;
    }
    SRVDATEI_ERLAUBT = false;
    RC = 0;
    return;
  }
  // Mails beyond the table were not listed: they are new.
  int32_t neu = MAILANZAHL;
  for (const kennung_eintrag& mail : KENNUNGEN)
    if (mail.MARKE == MARKE_GUT || mail.MARKE == MARKE_SPAM) --neu;
  if (neu == 0) hinweis({TTT(35)});
  else if (neu == 1) hinweis({TTT(36)});
  else hinweis({dezimaltext(neu), " ", TTT(37)});
}

enum class startwahl { DURCHGANG, ALLE_ERFRAGEN, VERLASSEN };

startwahl startfrage() {
  for (;;) {
    for (int32_t nachricht = 38; nachricht <= 40; ++nachricht)
      AUSGEBEN_ZEILE(FARBE_FRAGE, {TTT(nachricht)});
    if (!menuefrage(41, 6302)) continue;
    if (gleich(EINGABE, "")) return startwahl::DURCHGANG;
    if (gleich(EINGABE, "a")) return startwahl::ALLE_ERFRAGEN;
    if (gleich(EINGABE, "b")) return startwahl::VERLASSEN;
  }
}

int32_t spamanzahl(int32_t MAILANZAHL) {
  int32_t anzahl = 0;
  for (int32_t k = 1; k <= MAILANZAHL && k <= static_cast<int32_t>(KENNUNGEN.size()); ++k)
    if (KENNUNGEN.at(static_cast<std::size_t>(k) - 1).MARKE == MARKE_SPAM) ++anzahl;
  return anzahl;
}

bool geloescht(int32_t MAILANZAHL) {
  for (int32_t k = 1; k <= MAILANZAHL && k <= static_cast<int32_t>(KENNUNGEN.size()); ++k)
    if (KENNUNGEN.at(static_cast<std::size_t>(k) - 1).MARKE == MARKE_GELOESCHT)
      return true;
  return false;
}

// The commit of a session: the word base is saved before the known-mail
// file names the session's mails as judged. A stop after that file (at the
// quantities box, or while a QUIT reply is awaited) then cannot leave mails
// marked as judged whose learning was never saved. It is the one save of the
// cycle, so the backup stays the base as it was before the session. When it
// fails, the session ends here: no known-mail file and no QUIT, so the next
// run reads and learns the same mails again. So does a rotation that could
// not keep the base before the session: the save could not be taken back if
// the known-mail file failed then, and the mails would be learned twice.
// The new base keeps the mode of the one it replaces, which the rotation has
// just moved aside.
void sichern_wortbasis(zweitexemplar& rotation, int32_t& RC) {
  const std::string bas = PARAMETER.DATENVERZEICHNIS + DATEI_WORTBASIS;
  const dateimodus modus = PLATTFORM_DATEIMODUS(bas, MODUS_PRIVAT_WENN_NEU);
  VORBEREITEN_ZWEITEXEMPLAR(RC, rotation);
  if (rotation == zweitexemplar::MISSLUNGEN) {
    meldung_ort(126, 6402);
    RC = 1;
    return;
  }
  SPAM_SPEICHERN_DATENBESTAND(WORTBASIS_ZEIGER, bas, RC, modus);
}

// The known-mail file could not be written after the base was saved: the
// session's mails are new again in the next run, so the base goes back to
// what it was before the session and they are learned once.
void wortbasis_zuruecklegen(zweitexemplar rotation) {
  int32_t rc = 0;
  ZURUECKLEGEN_WORTBASIS(rotation == zweitexemplar::ANGELEGT, rc);
}

// The steps of the session; a return before the logout sends no QUIT, so
// the server keeps every mail.
void sitzung(bool& SICHERN, bool& PARAMETER_GEAENDERT, int32_t& RC) {
  RC = 0;
  // One failed merge forbids the known-mail file for its own session only,
  // so that a later cycle whose merge succeeds remembers its mails again.
  SRVDATEI_ERLAUBT = true;
  if (!SIMULATION) {
    if (!verbinden(RC)) return;
    if (!anmelden(PARAMETER_GEAENDERT, RC)) return;
  }

  int32_t MAILANZAHL = 0;
  ERMITTELN_MAILANZAHL(MAILANZAHL, POSTFACHGROESSE_VORHER, RC);
  if (RC != 0) return;
  anzahl_zeigen(MAILANZAHL);
  if (MAILANZAHL > 0) bekannte_mails(MAILANZAHL, RC);

  bool ALLE_ERFRAGEN = false;
  bool NEU_BEWERTEN = false;
  bool srvdatei = false;  // the known-mail file was written
  startwahl wahl = startwahl::DURCHGANG;
  if (MAILANZAHL > 0 && !PARAMETER.SCHALTER.OHNE_RUECKFRAGE) wahl = startfrage();

  if (wahl == startwahl::VERLASSEN) {
    PROGRAMM_RC = RC_START_VERLASSEN;
  } else {
    ALLE_ERFRAGEN = wahl == startwahl::ALLE_ERFRAGEN;
    anlegen_boundary_stapel();
    NEU_BEWERTEN = false;
    if (MAILANZAHL > 0) {
      do {
        ANSCHAUEN_MAILS(MAILANZAHL, ALLE_ERFRAGEN, NEU_BEWERTEN, RC);
        if (RC != 0) return;
        ZEIGEN_STATISTIK(RC);
        if (RC != 0) return;
        const int32_t SPAMANZAHL = spamanzahl(MAILANZAHL);
        ERGREIFEN_MASSNAHME(MAILANZAHL, SPAMANZAHL, ALLE_ERFRAGEN, NEU_BEWERTEN,
                            SICHERN, RC);
        if (RC != 0) return;
      } while (ALLE_ERFRAGEN || NEU_BEWERTEN);
    }
    // The stop signals (a closed terminal, kill, a timer) are held back
    // from the base's save to the known-mail file's rename: a stop between
    // the two would leave a base that learned the session's mails beside a
    // file that still calls them new, and the next run would learn them a
    // second time. The stop takes effect when the hold ends, with both
    // files in place.
    const stopp_angehalten halt;
    zweitexemplar rotation = zweitexemplar::OHNE_BASIS;
    if (SICHERN) {
      sichern_wortbasis(rotation, RC);
      if (RC != 0) return;
    }
    srvdatei = SICHERN && MAILANZAHL > 0 && SRVDATEI_ERLAUBT && !SIMULATION;
    if (srvdatei) {
      ERZEUGEN_SRVDATEI(RC);
      if (RC != 0) {
        wortbasis_zuruecklegen(rotation);
        return;
      }
    }
  }

  int32_t nachher = 0;
  ERMITTELN_MAILANZAHL(nachher, POSTFACHGROESSE_NACHHER, RC);
  if (RC != 0) return;
  if (SIMULATION) return;
  ABMELDEN_NUTZER(RC);
  if (RC != 0) return;
  // The server removes the mails marked for deletion only now that it has
  // accepted the QUIT.
  if (geloescht(MAILANZAHL)) {
    PROGRAMM_RC |= RC_GELOESCHT;
    // The deleted mails are gone now; the file forgets them.
    // A failure here costs nothing: the file written before the QUIT names
    // the deleted mails as spam, and a merge drops groups of mails gone.
    int32_t rc = 0;
    if (srvdatei) ERZEUGEN_SRVDATEI(rc, geloeschte_mails::WEGLASSEN);
  }
  BEENDEN_SITZUNG(RC);
}

}  // namespace

void AKTION(bool& SICHERN, bool& PARAMETER_GEAENDERT, int32_t& RC) {
  mit_fehlerbehandlung(1375, [&] {
    spur_zeile(">>> Aktion:");
    const spur_ausgang ausgang("<<< Aktion:", RC);
    kennungen_verloren = false;
    const int32_t ablagen_vorher = fehlgeschlagene_ablagen();
    sitzung(SICHERN, PARAMETER_GEAENDERT, RC);
    // Without the id list every mail is read and judged as new, and the
    // known-mail file is not written: the next run fetches them all again.
    // A failure that a cron line must see, even though the pass ran; so is
    // a mail that n=1 was to keep and that was not kept.
    if (kennungen_verloren || fehlgeschlagene_ablagen() != ablagen_vorher)
      PROGRAMM_RC = RC_FEHLSCHLAG;
  });
}

}  // namespace kolvenix
