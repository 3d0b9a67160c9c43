#include "pop3/sitzung.h"

#include <cmath>
#include <string>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "include/gemeinsam.h"
#include "include/records.h"
#include "include/text.h"
#include "platform/uhr.h"
#include "pop3/pop3.h"
#include "pop3/tcp.h"

namespace kolvenix {

namespace {

// The most mails a count may report before it is taken for a broken answer;
// the per-mail table is sized from it.
constexpr int32_t HOECHSTE_MAILANZAHL = 1000000;

void schrittzeile(std::initializer_list<std::string_view> texte) {
  AUSGEBEN_ZEILE(FARBE_SCHRITT, texte, true, true);
}

// 'Message "value" ...'
void ankuendigung(int32_t nummer, const std::string& wert) {
  schrittzeile({TTT(nummer), " \"", wert, "\" ..."});
}

void fehlerzeile(int32_t nummer, int32_t ort) { MELDUNG(TTT(nummer) + ortsangabe(ort)); }

// A step that ended in a time-out: the server did not answer in time, or its
// reply was given up for its size or its waiting time.
void zeitablauf_zeile(int32_t ort) { fehlerzeile(zeitablauf_meldung(VERBINDUNG), ort); }

int64_t ziffern(const std::string& text, std::size_t ab, std::size_t anzahl) {
  int64_t wert = 0;
  for (std::size_t i = ab; i < ab + anzahl && i < text.size(); ++i)
    wert = wert * 10 + (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : 0);
  return wert;
}

// The clock as seconds since a fixed day, to the millisecond.
double sekunden_jetzt() {
  const std::string t = PLATTFORM_ZEITSTEMPEL();  // YYYYMMDDHHMISS999
  const int64_t tage = tagnummer(ziffern(t, 0, 4), ziffern(t, 4, 2), ziffern(t, 6, 2));
  return static_cast<double>(tage) * 86400.0 + static_cast<double>(ziffern(t, 8, 2)) * 3600.0 +
         static_cast<double>(ziffern(t, 10, 2)) * 60.0 + static_cast<double>(ziffern(t, 12, 2)) +
         static_cast<double>(ziffern(t, 14, 3)) / 1000.0;
}

// "Message: 3 s." with the whole seconds between the two readings, cut
// toward zero.
void zeitzeile(int32_t nummer, double anfang, double ende) {
  const int64_t sekunden = static_cast<int64_t>(std::trunc(ende - anfang));
  schrittzeile({TTT(nummer), ": ", dezimaltext(sekunden), " s."});
}

}  // namespace

void STARTEN_SITZUNG(int32_t& RC) {
  mit_fehlerbehandlung(1671, [&] {
    RC = 0;
    spur_zeile(">>> Starten_sitzung:");
    const spur_ausgang ausgang("<<< Starten_sitzung:", RC);
    // A connection that a session left open when it ended early is not
    // used again; it is closed so that repeated cycles do not pile up
    // sockets, and nothing of it (a give-up, a bound) reaches this one.
    verbindung_leeren(VERBINDUNG);

    ankuendigung(46, PARAMETER.SERVER);
    const double anfang = sekunden_jetzt();
    POP3_STARTEN_SITZUNG(PARAMETER.SERVER, VERBINDUNG, RC);
    if (RC == 0) {
      const double ende = sekunden_jetzt();
      zeitzeile(48, anfang, ende);
    } else if (RC == ERGEBNIS_ZEITABLAUF) {
      zeitablauf_zeile(1690);
    } else {
      fehlerzeile(47, 1695);
    }
  });
}

void ANMELDEN_NUTZER(int32_t& RC) {
  mit_fehlerbehandlung(1722, [&] {
    RC = 0;
    spur_zeile(">>> Anmelden_nutzer:");
    const spur_ausgang ausgang("<<< Anmelden_nutzer:", RC);
    // The user name is shown; the password goes to the log-in command only.
    ankuendigung(49, PARAMETER.NUTZER);
    const double anfang = sekunden_jetzt();
    POP3_ANMELDEN_NUTZER(VERBINDUNG, PARAMETER.NUTZER, PARAMETER.PASSWORT, RC);
    if (RC == 0) {
      schrittzeile({TTT(51)});
      // Taken after the line, so a page prompt at it counts in the time.
      const double ende = sekunden_jetzt();
      zeitzeile(52, anfang, ende);
    } else if (RC == ERGEBNIS_ZEITABLAUF) {
      fehlerzeile(143, 1738);
    } else if (VERBINDUNG.grenze.ueberschritten) {
      // An over-long reply line given up while its rest was read comes back
      // as cut, not as a time-out; the server is still sending, so the
      // connection was not lost: the message says that the reply had no end.
      zeitablauf_zeile(1738);
    } else if (VERBINDUNG.unbrauchbar) {
      // The server closed the connection: not a refusal of the user name or
      // the password, which a new one would not mend.
      fehlerzeile(161, 6304);
    } else {
      fehlerzeile(50, 1743);
    }
  });
}

void ERMITTELN_MAILANZAHL(int32_t& anzahl, int32_t& oktette, int32_t& RC) {
  mit_fehlerbehandlung(1770, [&] {
    RC = 0;
    spur_zeile(">>> Ermitteln_mailanzahl:");
    const spur_ausgang ausgang("<<< Ermitteln_mailanzahl:", RC);
    if (SIMULATION) {
      anzahl = static_cast<int32_t>(SIMULATIONSDATEIEN.size());
      oktette = 0;
      return;
    }
    spur_zeile("Erfragen Status ...");
    POP3_ERFRAGEN_STATUS(VERBINDUNG, anzahl, oktette, RC);
    if (RC == ERGEBNIS_ZEITABLAUF) {
      zeitablauf_zeile(1793);
    } else if (RC != 0) {
      fehlerzeile(53, 1798);
    } else if (anzahl < 0 || anzahl > HOECHSTE_MAILANZAHL) {
      // No mailbox holds that many; a table sized from it could not be
      // made, so the answer counts as a failed count.
      anzahl = 0;
      oktette = 0;
      RC = ERGEBNIS_FEHLER;
      fehlerzeile(53, 1798);
    }
  });
}

void ABMELDEN_NUTZER(int32_t& RC) {
  mit_fehlerbehandlung(2706, [&] {
    RC = 0;
    spur_zeile(">>> Abmelden_nutzer:");
    const spur_ausgang ausgang("<<< Abmelden_nutzer:", RC);
    ankuendigung(80, PARAMETER.NUTZER);
    POP3_ABMELDEN_NUTZER(VERBINDUNG, RC);
    if (RC == 0)
      schrittzeile({TTT(81)});
    else if (RC == ERGEBNIS_ZEITABLAUF)
      zeitablauf_zeile(2720);
    else
      fehlerzeile(82, 2728);
  });
}

void BEENDEN_SITZUNG(int32_t& RC) {
  mit_fehlerbehandlung(2748, [&] {
    RC = 0;
    spur_zeile(">>> Beenden_sitzung:");
    const spur_ausgang ausgang("<<< Beenden_sitzung:", RC);
    ankuendigung(83, PARAMETER.SERVER);
    POP3_STOPPEN_SITZUNG(VERBINDUNG, RC);
    if (RC == 0)
      schrittzeile({TTT(84)});
    else
      fehlerzeile(53, 2770);
  });
}

}  // namespace kolvenix
