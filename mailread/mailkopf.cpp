#include "mailread/mailkopf.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/protokoll.h"
#include "console/zeichensatz.h"
#include "include/text.h"
#include "mailread/boundary_stapel.h"
#include "mailread/kopfzeile.h"
#include "mailread/lesezustand.h"
#include "include/gemeinsam.h"

namespace kolvenix {

namespace {

// The saved-mail file of the current mail, read in blocks so that a file
// of any size or with lines of any length costs only the block.
struct SIMULATIONSDATEI {
  std::FILE* datei = nullptr;
  char puffer[65536];
  std::size_t pos = 0;
  std::size_t ende = 0;
  bool fehler = false;

  // True while bytes are left in the block, refilled when it is used up;
  // false at the end of the file (or on a read error).
  bool fuellen() {
    if (pos < ende) return true;
    if (datei == nullptr) return false;
    ende = std::fread(puffer, 1, sizeof puffer, datei);
    pos = 0;
    if (ende == 0) {
      if (std::ferror(datei)) fehler = true;
      return false;
    }
    return true;
  }

  void schliessen() {
    if (datei != nullptr) std::fclose(datei);
    datei = nullptr;
    pos = ende = 0;
    fehler = false;
  }
};

SIMULATIONSDATEI SIM;

void protokollzeile(std::string_view text) {
  if (!PROTOKOLL_OFFEN()) return;
  PROTOKOLL_TEXT(text);
  PROTOKOLL_ZEILENENDE();
}

}  // namespace

void SCHLIESSEN_SIMULATIONSDATEI() { SIM.schliessen(); }

void SIMU_HOLEN_ZEILE(VERBINDUNG_SATZ&, std::string& zeile, int32_t& ergebnis) {
  MIT_FEHLERBEHANDLUNG(5831, [&] {
    ergebnis = ERGEBNIS_OK;
    zeile.clear();
    bool gelesen = false;
    bool cr_behalten = false;  // the last byte kept is a CR
    while (SIM.fuellen()) {
      gelesen = true;
      const char* anfang = SIM.puffer + SIM.pos;
      const std::size_t rest = SIM.ende - SIM.pos;
      const char* lf = static_cast<const char*>(std::memchr(anfang, '\n', rest));
      const std::size_t n = lf != nullptr ? static_cast<std::size_t>(lf - anfang) : rest;
      // The rest of an over-long line is dropped up to its line end, so it
      // never turns up as a line of its own.
      const std::size_t platz = LAENGE_POP3_ZEILE - std::min(zeile.size(), LAENGE_POP3_ZEILE);
      const std::size_t genommen = std::min(n, platz);
      zeile.append(anfang, genommen);
      if (genommen < n)
        cr_behalten = false;
      else if (genommen > 0)
        cr_behalten = anfang[genommen - 1] == '\r';
      if (lf != nullptr) {
        SIM.pos += n + 1;
        // CR LF and LF both end a line; a CR elsewhere is text.
        if (cr_behalten) zeile.pop_back();
        return;
      }
      SIM.pos = SIM.ende;
    }
    // The last line may lack its line end; it is a line all the same.
    if (gelesen) return;
    ergebnis = SIM.fehler ? ERGEBNIS_FEHLER : ERGEBNIS_ENDE;
  });
}

void LESEN_MAILKOPF(int32_t nummer, std::string& boundary, int32_t& RC) {
  MIT_FEHLERBEHANDLUNG(2857, [&] {
    RC = 0;
    SPUR_ZEILE("\x10\x10\x10 Lesen_mailkopf:");
    ANLEGEN_KOPFEBENE();
    SPUR_ZEILE("CCC Mailkopf " + ZAHL(static_cast<int64_t>(CHARSET.size())) +
               " angelegt.");

    if (SIMULATION) {
      SIM.schliessen();
      if (SIMULATIONSDATEIEN.empty()) {
        RC = ERGEBNIS_FEHLER;
        SPUR_ZEILE_RC("<<< Lesen_mailkopf:", RC);
        return;
      }
      const char* ordner = MODUSZEICHEN == '+'   ? "ok"
                           : MODUSZEICHEN == '-' ? "spam"
                                                 : "mail";
      // A number outside the listing or a file that cannot be opened is the
      // error of this one mail, not of the program.
      if (nummer < 1 ||
          static_cast<std::size_t>(nummer) > SIMULATIONSDATEIEN.size()) {
        MELDUNG_ORT(53, 2857);
        RC = ERGEBNIS_FEHLER;
        SPUR_ZEILE_RC("<<< Lesen_mailkopf:", RC);
        return;
      }
      std::string name = PARAMETER.DATENVERZEICHNIS + ordner + "/" +
                         SIMULATIONSDATEIEN[static_cast<std::size_t>(nummer) - 1];
      SIM.datei = std::fopen(name.c_str(), "rb");
      if (SIM.datei == nullptr) {
        MELDUNG_ORT(53, 2857);
        RC = ERGEBNIS_FEHLER;
        SPUR_ZEILE_RC("<<< Lesen_mailkopf:", RC);
        return;
      }
      // The reader has its own block: a stream buffer would only be one
      // more copy (and one more allocation a mail).
      std::setvbuf(SIM.datei, nullptr, _IONBF, 0);
    } else {
      int32_t ergebnis = 0;
      POP3_ANFORDERN_KOPF(VERBINDUNG, nummer, 50, ergebnis);
      switch (ergebnis) {
        case ERGEBNIS_OK:
          break;
        case ERGEBNIS_FEHLER:
          RC = ERGEBNIS_FEHLER;
          SPUR_ZEILE_RC("<<< Lesen_mailkopf:", RC);
          return;
        case ERGEBNIS_GEKUERZT:
          // An over-long reply line to TOP is the server's fault: this mail
          // cannot be read, the program goes on.
          MELDUNG_ORT(53, 2915);
          RC = ERGEBNIS_FEHLER;
          SPUR_ZEILE_RC("<<< Lesen_mailkopf:", RC);
          return;
        case ERGEBNIS_ZEITABLAUF:
          MELDUNG_ORT(143, 2911);
          RC = ERGEBNIS_ZEITABLAUF;
          SPUR_ZEILE_RC("<<< Lesen_mailkopf:", RC);
          return;
        default:
          ABBRUCHFEHLER(2915);
      }
    }

    const bool protokoll = PARAMETER.SCHALTER.KOPF_PROTOKOLL;
    if (protokoll) protokollzeile("*** header: ***");

    std::string zeile;
    for (;;) {
      int32_t ergebnis = 0;
      HOLEN_MAILZEILE(zeile, ergebnis);
      if (ergebnis == ERGEBNIS_FEHLER) {
        RC = ERGEBNIS_FEHLER;
        SPUR_ZEILE_RC("<<< Lesen_mailkopf:", RC);
        return;
      }
      if (ergebnis == ERGEBNIS_GEKUERZT) {
        MELDUNG_ORT(147, 2947);
        RC = 0;
      } else if (ergebnis == ERGEBNIS_ENDE) {
        RC = ERGEBNIS_ENDE;
        break;
      } else if (ergebnis == ERGEBNIS_ZEITABLAUF) {
        MELDUNG_ORT(143, 2954);
        RC = ERGEBNIS_ZEITABLAUF;
        break;
      } else if (ergebnis != ERGEBNIS_OK) {
        ABBRUCHFEHLER(2958);
      }
      if (zeile.empty()) break;
      if (protokoll) protokollzeile(UMSETZEN_850(SICHTBAR(zeile)));
      int32_t rc = 0;
      UNTERSUCHEN_MAILKOPFZEILE(zeile, boundary, rc);
      if (rc != 0) {
        RC = rc;
        SPUR_ZEILE_RC("<<< Lesen_mailkopf:", RC);
        return;
      }
    }

    if (protokoll) protokollzeile("*** :header ***");
    if (!boundary.empty()) {
      int32_t rc = 0;
      // The stack is empty at the start of a mail, so one delimiter of at
      // most 1001 characters always fits.
      MERKEN_BOUNDARY(boundary, rc);
      if (rc != 0) boundary.clear();
    }
    SPUR_ZEILE_RC("<<< Lesen_mailkopf:", RC);
  });
}

}  // namespace kolvenix
