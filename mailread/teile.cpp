#include "mailread/teile.h"

#include "console/meldung.h"
#include "include/text.h"
#include "mailread/boundary_stapel.h"
#include "mailread/inhaltswerte.h"
#include "mailread/kopfzeilen.h"
#include "mailread/lesezustand.h"
#include "mailread/mailzeile.h"
#include "mailread/rumpf.h"
#include "pop3/pop3.h"
#include "include/gemeinsam.h"

namespace kolvenix {

namespace {

using Z = BOUNDARY_ZUSTAND;

bool endet_ebene(Z z) {
  return z == Z::ENDBOUNDARY_GEFUNDEN || z == Z::BOUNDARY_UEBERSCHLAGEN;
}

void LESEN_BOUNDARY(BOUNDARY_ZUSTAND& zustand, int32_t& RC) {
  mit_fehlerbehandlung(3588, [&] {
    RC = 0;
    spur_zeile(">>> Lesen_boundary:");
    const spur_ausgang ausgang("<<< Lesen_boundary:", RC);
    std::string zeile;
    for (;;) {
      int32_t ergebnis = 0;
      holen_mailzeile(zeile, 3621, 3628, 3632, ergebnis);
      if (ergebnis != ERGEBNIS_OK) {
        RC = ergebnis;
        break;
      }
      spur_mailtext("# gefunden: <", zeile, ">");
      if (zeile.size() >= 2 && zeile[0] == '-' && zeile[1] == '-') {
        int32_t rc = 0;
        VERGLEICHEN_BOUNDARY(zeile, zustand, rc);
        if (zustand != BOUNDARY_ZUSTAND::KEINE_BOUNDARY_GEFUNDEN) break;
      }
    }
  });
}

void UNTERSUCHEN_TEILKOPFZEILE(const std::string& zeile,
                               std::string& teilboundary, int32_t& RC) {
  mit_fehlerbehandlung(3863, [&] {
    RC = 0;
    spur_zeile(">>> Untersuchen_teilkopfzeile:");
    const spur_ausgang ausgang("<<< Untersuchen_teilkopfzeile:", RC);
    spur_mailtext("TEILKOPF<", zeile, ">");
    const std::string kopie = kleine_kopie(zeile);
    const kopfzeilenteile teile =
        teilen_kopfzeile(zeile, kopie, wertbeginn::NACH_DOPPELPUNKT_DER_ZEILE);
    if (teile.fortsetzung) {
      if (teile.anfang < zeile.size()) {
        if (LETZTES_FELD == FELD_TRANSFER_ENCODING)
          UNTERSUCHEN_CONTENT_TRANSFER_FORT(zeile, kopie);
        else if (LETZTES_FELD == FELD_CONTENT_TYPE)
          UNTERSUCHEN_CONTENT_TYPE_FORT(zeile, kopie, teilboundary);
      }
    } else {
      zuweisen(TEILFELDNAME, teile.name, LAENGE_FELDNAME);
      if (kopie.compare(0, 13, "content-type:") == 0) {
        UNTERSUCHEN_CONTENT_TYPE_START(zeile, kopie, teilboundary);
        LETZTES_FELD = FELD_CONTENT_TYPE;
      } else if (kopie.compare(0, 26, "content-transfer-encoding:") == 0) {
        UNTERSUCHEN_CONTENT_TRANSFER_START(zeile, kopie);
        LETZTES_FELD = FELD_TRANSFER_ENCODING;
      } else {
        LETZTES_FELD = FELD_KEINES;
      }
    }
    bewerten_kopffeld(TEILFELDNAME, teile.wert);
  });
}

void LESEN_TEILKOPF(std::string& teilboundary, int32_t& RC) {
  mit_fehlerbehandlung(3776, [&] {
    RC = 0;
    spur_zeile("\x10\x10\x10 Lesen_teilkopf:");
    const spur_ausgang ausgang("<<< Lesen_teilkopf:", RC);
    anlegen_kopfebene();
    spur_zeile("CCC Teilkopf " + dezimaltext(static_cast<int64_t>(CHARSET.size())) +
               " angelegt.");
    lesen_kopfzeilen(
        3817, 3824, 3828,
        [&](const std::string& zeile) {
          int32_t rc = 0;  // always 0
          UNTERSUCHEN_TEILKOPFZEILE(zeile, teilboundary, rc);
        },
        RC);
    // Nothing is pushed for a header that could not be read; after the end
    // (3) or a time-out (7) the boundary found so far is.
    if (RC == ERGEBNIS_FEHLER) return;
    if (!teilboundary.empty()) {
      // Past the nesting limit, or when the stack cannot take the delimiter,
      // the part is read as a part without a boundary: its own media type
      // (multipart) keeps its text out of the rating, and its delimiters are
      // body lines that the outer levels do not know.
      if (boundary_tiefe() >= HOECHSTE_VERSCHACHTELUNG) {
        teilboundary.clear();
      } else {
        int32_t rc = 0;
        MERKEN_BOUNDARY(teilboundary, rc);
        if (rc != 0) {
          meldung_ort(53, 3686);
          teilboundary.clear();
        }
      }
    }
  });
}

// After a reader or a nested walk returned: true when the walk ends here
// with that result. An error (1) and the end of the mail's lines (3) pass
// up as they are; a time-out (7) is reported once more, with the location of
// this call; 0 lets the walk go on. The readers give nothing else.
bool beendet(int32_t rc, int32_t ort_zeitablauf, int32_t ort_unbekannt) {
  switch (rc) {
    case ERGEBNIS_OK:
      return false;
    case ERGEBNIS_ZEITABLAUF:
      meldung_ort(SIMULATION ? 143 : zeitablauf_meldung(VERBINDUNG), ort_zeitablauf);
      return true;
    case ERGEBNIS_FEHLER:
    case ERGEBNIS_ENDE:
      return true;
    default:
      ABBRUCHFEHLER(ort_unbekannt);
  }
}

// The walk proper; the public procedure wraps it with its handler once.
void alle_teile(const std::string& boundary, Z& zustand, int32_t& RC) {
  RC = 0;
  spur_mailtext("\x10\x10\x10 Lesen_alle_teile:", boundary, "!");
  const spur_ausgang ausgang("<<< Lesen_alle_teile:", RC);
  // Every reader and the nested walk leave their result in RC: 0 while the
  // walk goes on, so the step that ends it leaves the walk's result.

  // The preamble.
  LESEN_BOUNDARY(zustand, RC);
  if (beendet(RC, 3431, 3435)) return;
  if (endet_ebene(zustand)) return;
  if (zustand != Z::BOUNDARY_GEFUNDEN) ABBRUCHFEHLER(3419);

  std::string teilboundary;
  for (;;) {
    teilboundary.clear();
    LESEN_TEILKOPF(teilboundary, RC);
    if (beendet(RC, 3454, 3458)) return;

    if (teilboundary.empty()) {
      LESEN_RUMPF(zustand, RC);
      if (beendet(RC, 3558, 3562)) return;
      if (zustand == Z::BOUNDARY_GEFUNDEN) continue;
      if (endet_ebene(zustand)) return;
      ABBRUCHFEHLER(3544);
    }

    alle_teile(teilboundary, zustand, RC);
    if (beendet(RC, 3485, 3489)) return;
    if (!endet_ebene(zustand)) ABBRUCHFEHLER(3472);

    if (zustand == Z::BOUNDARY_UEBERSCHLAGEN) {
      // The line that ended the nested walk is classified again, now that
      // the nested level is gone: it opens this level's next part, or it
      // belongs further out and ends this level too.
      vergleichen_letzte_boundary(zustand, RC);  // always 0
      if (zustand == Z::BOUNDARY_GEFUNDEN) continue;
      if (zustand == Z::BOUNDARY_UEBERSCHLAGEN) return;
      // Nothing else can come of it; should it, the rest is taken as the
      // epilogue of the nested multipart, as after its end line.
    }

    // The nested multipart has closed: its epilogue is skipped.
    LESEN_BOUNDARY(zustand, RC);
    if (beendet(RC, 3527, 3531)) return;
    if (zustand == Z::BOUNDARY_GEFUNDEN) continue;
    if (endet_ebene(zustand)) return;
    ABBRUCHFEHLER(3512);
  }
}

}  // namespace

void LESEN_ALLE_TEILE(const std::string& boundary, BOUNDARY_ZUSTAND& zustand,
                      int32_t& RC) {
  mit_fehlerbehandlung(3401, [&] { alle_teile(boundary, zustand, RC); });
}

void ZUENDE_LESEN(int32_t& RC) {
  mit_fehlerbehandlung(2794, [&] {
    RC = 0;
    spur_zeile("\x10\x10\x10 Zuende_lesen:");
    const spur_ausgang ausgang("<<< Zuende_lesen:", RC);
    std::string zeile;
    for (;;) {
      int32_t ergebnis = 0;
      holen_mailzeile(zeile, 2826, 2833, 2837, ergebnis);
      if (ergebnis == ERGEBNIS_OK) continue;
      RC = ergebnis;
      break;
    }
  });
}

}  // namespace kolvenix
