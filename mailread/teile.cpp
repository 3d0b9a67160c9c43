#include "mailread/teile.h"

#include <string_view>

#include "console/meldung.h"
#include "include/text.h"
#include "mailread/boundary_stapel.h"
#include "mailread/inhaltswerte.h"
#include "mailread/kopfzeile.h"
#include "mailread/lesezustand.h"
#include "mailread/rumpf.h"
#include "include/gemeinsam.h"

namespace kolvenix {

namespace {

using Z = BOUNDARY_ZUSTAND;

bool endet_ebene(Z z) {
  return z == Z::ENDBOUNDARY_GEFUNDEN || z == Z::BOUNDARY_UEBERSCHLAGEN;
}

// The walk proper; the public procedure wraps it with its handler once.
void alle_teile(const std::string& boundary, Z& zustand, int32_t& RC) {
  RC = 0;
  SPUR_MAILTEXT("\x10\x10\x10 Lesen_alle_teile:", boundary, "!");
  auto ende = [&](int32_t rc) {
    RC = rc;
    SPUR_ZEILE_RC("<<< Lesen_alle_teile:", RC);
  };
  int32_t rc = 0;

  // The preamble.
  LESEN_BOUNDARY(zustand, rc);
  if (rc == ERGEBNIS_FEHLER || rc == ERGEBNIS_ENDE) return ende(rc);
  if (rc == ERGEBNIS_ZEITABLAUF) {
    MELDUNG_ORT(143, 3431);
    return ende(rc);
  }
  if (rc != 0) ABBRUCHFEHLER(3435);
  if (endet_ebene(zustand)) return ende(0);
  if (zustand != Z::BOUNDARY_GEFUNDEN) ABBRUCHFEHLER(3419);

  std::string teilboundary;
  for (;;) {
    teilboundary.clear();
    LESEN_TEILKOPF(teilboundary, rc);
    if (rc == ERGEBNIS_FEHLER || rc == ERGEBNIS_ENDE) return ende(rc);
    if (rc == ERGEBNIS_ZEITABLAUF) {
      MELDUNG_ORT(143, 3454);
      return ende(rc);
    }
    if (rc != 0) ABBRUCHFEHLER(3458);

    if (teilboundary.empty()) {
      LESEN_RUMPF(zustand, rc);
      if (rc == ERGEBNIS_FEHLER || rc == ERGEBNIS_ENDE) return ende(rc);
      if (rc == ERGEBNIS_ZEITABLAUF) {
        MELDUNG_ORT(143, 3558);
        return ende(rc);
      }
      if (rc != 0) ABBRUCHFEHLER(3562);
      if (zustand == Z::BOUNDARY_GEFUNDEN) continue;
      if (endet_ebene(zustand)) return ende(0);
      ABBRUCHFEHLER(3544);
    }

    alle_teile(teilboundary, zustand, rc);
    if (rc == ERGEBNIS_FEHLER || rc == ERGEBNIS_ENDE) return ende(rc);
    if (rc == ERGEBNIS_ZEITABLAUF) {
      MELDUNG_ORT(143, 3485);
      return ende(rc);
    }
    if (rc != 0) ABBRUCHFEHLER(3489);
    if (!endet_ebene(zustand)) ABBRUCHFEHLER(3472);

    if (zustand == Z::BOUNDARY_UEBERSCHLAGEN) {
      // The line that ended the nested walk is classified again, now that
      // the nested level is gone: it opens this level's next part, or it
      // belongs further out and ends this level too.
      VERGLEICHEN_LETZTE_BOUNDARY(zustand, rc);
      if (zustand == Z::BOUNDARY_GEFUNDEN) continue;
      if (zustand == Z::BOUNDARY_UEBERSCHLAGEN) return ende(0);
      // Nothing else can come of it; should it, the rest is taken as the
      // epilogue of the nested multipart, as after its end line.
    }

    // The nested multipart has closed: its epilogue is skipped.
    LESEN_BOUNDARY(zustand, rc);
    if (rc == ERGEBNIS_FEHLER || rc == ERGEBNIS_ENDE) return ende(rc);
    if (rc == ERGEBNIS_ZEITABLAUF) {
      MELDUNG_ORT(143, 3527);
      return ende(rc);
    }
    if (rc != 0) ABBRUCHFEHLER(3531);
    if (zustand == Z::BOUNDARY_GEFUNDEN) continue;
    if (endet_ebene(zustand)) return ende(0);
    ABBRUCHFEHLER(3512);
  }
}

}  // namespace

void LESEN_ALLE_TEILE(const std::string& boundary, BOUNDARY_ZUSTAND& zustand,
                      int32_t& RC) {
  MIT_FEHLERBEHANDLUNG(3401, [&] { alle_teile(boundary, zustand, RC); });
}

void LESEN_BOUNDARY(BOUNDARY_ZUSTAND& zustand, int32_t& RC) {
  MIT_FEHLERBEHANDLUNG(3588, [&] {
    RC = 0;
    SPUR_ZEILE(">>> Lesen_boundary:");
    std::string zeile;
    for (;;) {
      int32_t ergebnis = 0;
      HOLEN_MAILZEILE(zeile, ergebnis);
      if (ergebnis == ERGEBNIS_GEKUERZT) {
        MELDUNG_ORT(147, 3621);
        ergebnis = 0;
      }
      if (ergebnis == ERGEBNIS_FEHLER || ergebnis == ERGEBNIS_ENDE) {
        RC = ergebnis;
        break;
      }
      if (ergebnis == ERGEBNIS_ZEITABLAUF) {
        MELDUNG_ORT(143, 3628);
        RC = ergebnis;
        break;
      }
      if (ergebnis != 0) ABBRUCHFEHLER(3632);
      SPUR_MAILTEXT("# gefunden: <", zeile, ">");
      if (zeile.size() >= 2 && zeile[0] == '-' && zeile[1] == '-') {
        int32_t rc = 0;
        VERGLEICHEN_BOUNDARY(zeile, zustand, rc);
        if (zustand != BOUNDARY_ZUSTAND::KEINE_BOUNDARY_GEFUNDEN) break;
      }
    }
    SPUR_ZEILE_RC("<<< Lesen_boundary:", RC);
  });
}

void LESEN_TEILKOPF(std::string& teilboundary, int32_t& RC) {
  MIT_FEHLERBEHANDLUNG(3776, [&] {
    RC = 0;
    SPUR_ZEILE("\x10\x10\x10 Lesen_teilkopf:");
    ANLEGEN_KOPFEBENE();
    SPUR_ZEILE("CCC Teilkopf " + ZAHL(static_cast<int64_t>(CHARSET.size())) +
               " angelegt.");
    std::string zeile;
    for (;;) {
      int32_t ergebnis = 0;
      HOLEN_MAILZEILE(zeile, ergebnis);
      if (ergebnis == ERGEBNIS_GEKUERZT) {
        MELDUNG_ORT(147, 3817);
        ergebnis = 0;
      }
      if (ergebnis == ERGEBNIS_FEHLER) {
        RC = ergebnis;
        SPUR_ZEILE_RC("<<< Lesen_teilkopf:", RC);
        return;
      }
      if (ergebnis == ERGEBNIS_ENDE) {
        RC = ergebnis;
        break;
      }
      if (ergebnis == ERGEBNIS_ZEITABLAUF) {
        MELDUNG_ORT(143, 3824);
        RC = ergebnis;
        break;
      }
      if (ergebnis != 0) ABBRUCHFEHLER(3828);
      if (zeile.empty()) break;
      int32_t rc = 0;
      UNTERSUCHEN_TEILKOPFZEILE(zeile, teilboundary, rc);
    }
    if (!teilboundary.empty()) {
      // Past the nesting limit, or when the stack cannot take the delimiter,
      // the part is read as a part without a boundary: its own media type
      // (multipart) keeps its text out of the rating, and its delimiters are
      // body lines that the outer levels do not know.
      if (BOUNDARY_TIEFE() >= HOECHSTE_VERSCHACHTELUNG) {
        teilboundary.clear();
      } else {
        int32_t rc = 0;
        MERKEN_BOUNDARY(teilboundary, rc);
        if (rc != 0) {
          MELDUNG_ORT(53, 3686);
          teilboundary.clear();
        }
      }
    }
    SPUR_ZEILE_RC("<<< Lesen_teilkopf:", RC);
  });
}

void UNTERSUCHEN_TEILKOPFZEILE(const std::string& zeile,
                               std::string& teilboundary, int32_t& RC) {
  MIT_FEHLERBEHANDLUNG(3863, [&] {
    RC = 0;
    SPUR_ZEILE(">>> Untersuchen_teilkopfzeile:");
    SPUR_MAILTEXT("TEILKOPF<", zeile, ">");
    const std::string kopie = KLEINE_KOPIE(zeile);
    std::string_view z(zeile);
    std::string_view wert;
    if (!kopie.empty() && (kopie[0] == ' ' || kopie[0] == '\t')) {
      if (kopie.find_first_not_of(" \t:") != std::string::npos) {
        if (LETZTES_FELD == FELD_TRANSFER_ENCODING)
          UNTERSUCHEN_CONTENT_TRANSFER_FORT(zeile, kopie);
        else if (LETZTES_FELD == FELD_CONTENT_TYPE)
          UNTERSUCHEN_CONTENT_TYPE_FORT(zeile, kopie, teilboundary);
      }
      wert = OHNE_RANDBLANKS(z);
    } else {
      std::size_t doppelpunkt = kopie.find(':');
      ZUWEISEN(TEILFELDNAME,
               OHNE_RANDBLANKS(std::string_view(kopie).substr(0, doppelpunkt)),
               LAENGE_FELDNAME);
      if (kopie.compare(0, 13, "content-type:") == 0) {
        UNTERSUCHEN_CONTENT_TYPE_START(zeile, kopie, teilboundary);
        LETZTES_FELD = FELD_CONTENT_TYPE;
      } else if (kopie.compare(0, 26, "content-transfer-encoding:") == 0) {
        UNTERSUCHEN_CONTENT_TRANSFER_START(zeile, kopie);
        LETZTES_FELD = FELD_TRANSFER_ENCODING;
      } else {
        LETZTES_FELD = FELD_KEINES;
      }
      std::size_t zeilen_doppelpunkt = z.find(':');
      if (zeilen_doppelpunkt != std::string_view::npos)
        wert = OHNE_RANDBLANKS(z.substr(zeilen_doppelpunkt + 1));
    }
    for (const std::string& bewertet : BEWERTETE_KOPFZEILEN)
      if (GLEICH(bewertet, TEILFELDNAME)) ANHAENGEN_BEWERTET(wert);
    SPUR_ZEILE_RC("<<< Untersuchen_teilkopfzeile:", RC);
  });
}

void ZUENDE_LESEN(int32_t& RC) {
  MIT_FEHLERBEHANDLUNG(2794, [&] {
    RC = 0;
    SPUR_ZEILE("\x10\x10\x10 Zuende_lesen:");
    std::string zeile;
    for (;;) {
      int32_t ergebnis = 0;
      HOLEN_MAILZEILE(zeile, ergebnis);
      if (ergebnis == ERGEBNIS_OK) continue;
      if (ergebnis == ERGEBNIS_GEKUERZT) {
        MELDUNG_ORT(147, 2826);
        continue;
      }
      if (ergebnis == ERGEBNIS_ZEITABLAUF) MELDUNG_ORT(143, 2833);
      else if (ergebnis != ERGEBNIS_ENDE && ergebnis != ERGEBNIS_FEHLER)
        ABBRUCHFEHLER(2837);
      RC = ergebnis;
      break;
    }
    SPUR_ZEILE_RC("<<< Zuende_lesen:", RC);
  });
}

}  // namespace kolvenix
