#include "wordbase/wortbasis.h"

#include <limits>
#include <vector>

#include "console/dateien.h"
#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "include/dateinamen.h"
#include "include/text.h"
#include "platform/dateien.h"
#include "include/gemeinsam.h"
#include "wordbase/wortknoten.h"

namespace kolvenix {

WORTBASIS* WORTBASIS_ZEIGER = nullptr;
int32_t GEBIETSGROESSE = GEBIETSSCHRITT;

namespace {

constexpr int32_t LEERES_ABBILD = BLOCK_GEBIET + GEBIETSKOPF;  // 28 bytes
// The highest text stamp a file may bring: an overflow of the stamp is a
// fatal error, and a file must never lead there. The room left, some 16
// million texts, is more than any base is ever trained with.
constexpr int32_t HOECHSTER_STEMPEL = 0x7F000000;

// The logical area size, the field that decides when the area grows.
int32_t gebietsflaeche(const WORTBASIS& b) {
  return lesen_i32(&b.block[BLOCK_GEBIETSGROESSE]);
}

// The smallest multiple of the step that holds `groesse` bytes (one step
// for an empty or negative size); -1 when it does not fit 32 bits.
int64_t aufgerundet(int64_t groesse) {
  if (groesse <= 0) return GEBIETSSCHRITT;
  int64_t flaeche = (groesse + GEBIETSSCHRITT - 1) / GEBIETSSCHRITT * GEBIETSSCHRITT;
  return flaeche > std::numeric_limits<int32_t>::max() ? -1 : flaeche;
}

// "1.074" right-aligned in 10 characters.
std::string tausenderfeld(int32_t zahl) {
  std::string ziffern = dezimaltext(zahl);
  std::string feld;
  std::size_t erste = ziffern[0] == '-' ? 1 : 0;
  for (std::size_t i = 0; i < ziffern.size(); ++i) {
    std::size_t rest = ziffern.size() - i;
    if (i > erste && rest % 3 == 0) feld += '.';
    feld += ziffern[i];
  }
  if (feld.size() < 10) feld.insert(0, 10 - feld.size(), ' ');
  return feld;
}

// The area has no room for one more node: it grows by one step. Offsets
// stay valid, since the used part keeps its place in the block.
void gebiet_wachsen(WORTBASIS& b) {
  if (GEBIETSGROESSE > std::numeric_limits<int32_t>::max() - GEBIETSSCHRITT)
    throw laufzeitfehler(FEHLER_SPEICHER);
  GEBIETSGROESSE += GEBIETSSCHRITT;
  schreiben_i32(&b.block[BLOCK_GEBIETSGROESSE], GEBIETSGROESSE);
  AUSGEBEN_ZEILE(FARBE_WACHSTUM,
                 {"*** ", TTT(127), ": ", tausenderfeld(GEBIETSGROESSE / 1024),
                  "KB!"},
                 true, true);
}

bool ist_knoten(int64_t o, int64_t belegt) {
  return o >= GEBIETSKOPF && o < belegt && (o - GEBIETSKOPF) % KNOTENGROESSE == 0;
}

// Checks what every operation relies on: the length matches the used end,
// every link names a node, the nodes form a tree reached once each from the
// root, a word end that counts has counts, no stamp lies ahead of STEMPEL.
bool abbild_gueltig(std::string_view a) {
  auto u = [&](std::size_t p) {
    return lesen_i32(reinterpret_cast<const unsigned char*>(a.data()) + p);
  };
  if (a.size() < static_cast<std::size_t>(LEERES_ABBILD)) return false;
  if (a.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
    return false;
  const int64_t belegt = u(BLOCK_GEBIET + GEBIET_BELEGT);
  if (belegt + BLOCK_GEBIET != static_cast<int64_t>(a.size())) return false;
  if ((belegt - GEBIETSKOPF) % KNOTENGROESSE != 0) return false;
  const int32_t stempel = u(BLOCK_STEMPEL);
  if (stempel < 0 || stempel > HOECHSTER_STEMPEL) return false;
  const int32_t wurzel = u(BLOCK_WURZEL);
  if (wurzel != 0 && !ist_knoten(wurzel, belegt)) return false;

  const int64_t anzahl = (belegt - GEBIETSKOPF) / KNOTENGROESSE;
  auto nummer = [](int32_t o) {
    return static_cast<std::size_t>((o - GEBIETSKOPF) / KNOTENGROESSE);
  };
  // How often each node is named by a link (0, 1, or 2 for "more").
  std::vector<uint8_t> verweise(static_cast<std::size_t>(anzahl), 0);
  auto zaehlen = [&](int32_t o) {
    uint8_t& v = verweise[nummer(o)];
    if (v < 2) ++v;
  };
  for (int64_t i = 0; i < anzahl; ++i) {
    std::size_t k = static_cast<std::size_t>(BLOCK_GEBIET + GEBIETSKOPF + i * KNOTENGROESSE);
    int32_t kind = u(k + K_KIND);
    int32_t bruder = u(k + K_BRUDER);
    if (kind != 0 && !ist_knoten(kind, belegt)) return false;
    if (bruder != 0 && !ist_knoten(bruder, belegt)) return false;
    if (kind != 0) zaehlen(kind);
    if (bruder != 0) zaehlen(bruder);
    unsigned char marke = static_cast<unsigned char>(a[k + K_MARKE]);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a.data()) + k;
    // Such a word would be rated with a share of 0 / 0.
    if ((marke & MARKE_WORTENDE) && !(marke & MARKE_ZURUECKGENOMMEN) &&
        lesen_u16(p + K_GUT) == 0 && lesen_u16(p + K_SPAM) == 0)
      return false;
    int32_t s = u(k + K_STEMPEL);
    if (s < 0 || s > stempel) return false;
  }

  // Every node reached at most once: no cycle, no shared subtree. When no
  // node is named twice and nothing names the root, that holds already: a
  // node reached twice from the root, or a cycle reached from it, needs a
  // node with two links to it. Only otherwise does the walk decide (nodes
  // that the root does not reach may share what they like).
  if (wurzel == 0 || verweise[nummer(wurzel)] == 0) {
    bool einfach = true;
    for (uint8_t v : verweise)
      if (v > 1) {
        einfach = false;
        break;
      }
    if (einfach) return true;
  }
  std::vector<bool> gesehen(static_cast<std::size_t>(anzahl), false);
  std::vector<int32_t> stapel;
  if (wurzel != 0) stapel.push_back(wurzel);
  while (!stapel.empty()) {
    int32_t o = stapel.back();
    stapel.pop_back();
    std::size_t nr = nummer(o);
    if (gesehen[nr]) return false;
    gesehen[nr] = true;
    std::size_t k = static_cast<std::size_t>(BLOCK_GEBIET + o);
    if (int32_t kind = u(k + K_KIND); kind != 0) stapel.push_back(kind);
    if (int32_t bruder = u(k + K_BRUDER); bruder != 0) stapel.push_back(bruder);
  }
  return true;
}

}  // namespace

int32_t neuer_knoten(WORTBASIS& b, unsigned char zeichen) {
  int32_t belegt = belegtes_ende(b);
  while (static_cast<int64_t>(belegt) + KNOTENGROESSE >
         static_cast<int64_t>(gebietsflaeche(b)) + GEBIETSKOPF)
    gebiet_wachsen(b);
  // resize grows the vector geometrically, so adding nodes one by one
  // stays linear however large the base becomes.
  b.block.resize(b.block.size() + KNOTENGROESSE);
  unsigned char* k = knotenzeiger(b, belegt);
  k[K_ZEICHEN] = zeichen;
  schreiben_f32(k + K_WAHRSCH, 0.5f);
  schreiben_i32(&b.block[BLOCK_GEBIET + GEBIET_BELEGT], belegt + KNOTENGROESSE);
  return belegt;
}

void leeren_wortbasis(WORTBASIS& b, int32_t gebietsgroesse) {
  verwerfen_index(b);
  b.block.assign(LEERES_ABBILD, 0);
  schreiben_i32(&b.block[BLOCK_GEBIETSGROESSE], gebietsgroesse);
  schreiben_i32(&b.block[BLOCK_GEBIET + GEBIET_BELEGT], GEBIETSKOPF);
}

float wort_wahrscheinlichkeit(uint32_t gut, uint32_t spam, bool runde_anteil) {
  const double n = static_cast<double>(gut) + static_cast<double>(spam);
  double q = static_cast<double>(spam) / n;
  if (runde_anteil) q = static_cast<double>(static_cast<float>(q));
  double p = (n * q + 0.4) / (n + 1.0);
  if (p < static_cast<double>(0.01f)) return 0.01f;
  if (p > static_cast<double>(0.99f)) return 0.99f;
  return static_cast<float>(p);
}

int32_t weiterzaehlen_stempel(WORTBASIS& b) {
  int32_t s = STEMPEL(b);
  if (s == std::numeric_limits<int32_t>::max()) throw laufzeitfehler(FEHLER_UEBERLAUF);
  schreiben_i32(&b.block[BLOCK_STEMPEL], s + 1);
  return s + 1;
}

bool wortbasis_aus_abbild(std::string_view abbild, WORTBASIS*& basis) {
  basis = nullptr;
  int64_t flaeche = aufgerundet(static_cast<int64_t>(abbild.size()));
  auto* b = new WORTBASIS;
  if (abbild.empty()) {
    // An empty file is an empty base, as a base never saved would be.
    leeren_wortbasis(*b, static_cast<int32_t>(flaeche));
  } else {
    if (flaeche < 0 || !abbild_gueltig(abbild)) {
      delete b;
      return false;
    }
    b->block.reserve(abbild.size());
    PLATTFORM_GROSSE_SEITEN(b->block.data(), abbild.size());
    b->block.assign(abbild.begin(), abbild.end());
    verwerfen_index(*b);
    schreiben_i32(&b->block[BLOCK_GEBIETSGROESSE], static_cast<int32_t>(flaeche));
  }
  basis = b;
  return true;
}

std::string wortbasis_abbild(const WORTBASIS* basis) {
  if (basis == nullptr) return {};
  return std::string(basis->block.begin(), basis->block.end());
}

void SPAM_OEFFNEN_DATENBESTAND(WORTBASIS*& basis, const std::string& datei,
                               int32_t unterschwelle, int32_t oberschwelle,
                               bool ohne_rueckfrage, int32_t& RC) {
  mit_fehlerbehandlung(98, [&] {
    delete basis;
    basis = nullptr;
    if (PLATTFORM_DATEI_FEHLT(datei)) {
      AUSGEBEN_ZEILE(FARBE_HINWEIS, {TTT(124)}, true, true);
      basis = new WORTBASIS;
      leeren_wortbasis(*basis, GEBIETSGROESSE);
    } else {
      spur_zeile("Wortdatei ist vorhanden.");
      const int64_t flaeche = aufgerundet(WORTDATEI_GROESSE);
      if (flaeche > 0) GEBIETSGROESSE = static_cast<int32_t>(flaeche);
      // A file that cannot be read, that changed since it was measured or
      // that is damaged is left as it is, and so is its backup: the cycle
      // ends without a base.
      std::string inhalt;
      bool gelesen = PLATTFORM_DATEI_LESEN(datei, inhalt);
      if (!gelesen || WORTDATEI_GROESSE < 0 ||
          inhalt.size() != static_cast<std::size_t>(WORTDATEI_GROESSE) ||
          !wortbasis_aus_abbild(inhalt, basis)) {
        MELDUNG(TTT(74));
        RC = 1;
        return;
      }
    }
    if (SPUR) {
      auto zeile = [](std::string_view text, int64_t wert) {
        AUSGEBEN_ZEILE(FARBE_SPUR, {text, dezimaltext(wert)}, true, false);
      };
      zeile("Wortbasisgr\x94\xe1" "e: ", WORTDATEI_GROESSE);
      zeile("Gebietsgr\x94\xe1" "e: ", GEBIETSGROESSE);
      zeile("Oberschwelle: ", static_cast<int64_t>(oberschwelle) * 1024);
      zeile("Unterschwelle: ", static_cast<int64_t>(unterschwelle) * 1024);
    }
    if (oberschwelle <= 0 || unterschwelle <= 0 || oberschwelle < unterschwelle) {
      MELDUNG(TTT(125));
      return;
    }
    if (static_cast<int64_t>(WORTDATEI_GROESSE) > static_cast<int64_t>(oberschwelle) * 1024)
      REDUZIEREN(basis, datei, unterschwelle, ohne_rueckfrage);
  });
}

void SPAM_SPEICHERN_DATENBESTAND(WORTBASIS*& basis, const std::string& datei,
                                 int32_t& RC) {
  SPAM_SPEICHERN_DATENBESTAND(basis, datei, RC, MODUS_PRIVAT_WENN_NEU);
}

void SPAM_SPEICHERN_DATENBESTAND(WORTBASIS*& basis, const std::string& datei,
                                 int32_t& RC, dateimodus modus) {
  mit_fehlerbehandlung(177, [&] {
    if (basis == nullptr) return;
    const auto& block = basis->block;
    std::string_view abbild(reinterpret_cast<const char*>(block.data()), block.size());
    if (!PLATTFORM_DATEI_ERSETZEN(datei, abbild, modus)) {
      RC = 1;
      MELDUNG(TTT(126));
    }
  });
}

void SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS*& basis, int32_t&) {
  mit_fehlerbehandlung(204, [&] {
    delete basis;
    basis = nullptr;
  });
}

void VORBEREITEN_ZWEITEXEMPLAR(int32_t& RC) {
  zweitexemplar egal = zweitexemplar::OHNE_BASIS;
  VORBEREITEN_ZWEITEXEMPLAR(RC, egal);
}

void VORBEREITEN_ZWEITEXEMPLAR(int32_t& RC, zweitexemplar& ergebnis) {
  mit_fehlerbehandlung(1141, [&] {
    RC = 0;
    spur_zeile(">>> Vorbereiten_zweitexemplar:");
    const spur_ausgang ausgang("<<< Vorbereiten_zweitexemplar: ", RC);
    const std::string& ordner = PARAMETER.DATENVERZEICHNIS;
    if (DATEI_VORHANDEN(ordner + DATEI_WORTBASIS)) {
      if (DATEI_VORHANDEN(ordner + DATEI_ZWEITEXEMPLAR)) LOESCHEN_DATEI(ordner + DATEI_ZWEITEXEMPLAR);
      ergebnis = UMBENENNEN_DATEI(ordner, DATEI_WORTBASIS, DATEI_ZWEITEXEMPLAR)
                     ? zweitexemplar::ANGELEGT
                     : zweitexemplar::MISSLUNGEN;
    } else {
      // Something of that name that cannot be read is no missing base: the
      // save must not count on removing it again.
      ergebnis = PLATTFORM_DATEI_FEHLT(ordner + DATEI_WORTBASIS) ? zweitexemplar::OHNE_BASIS
                                                                 : zweitexemplar::MISSLUNGEN;
    }
  });
}

void ZURUECKLEGEN_WORTBASIS(bool aus_zweitexemplar, int32_t& RC) {
  mit_fehlerbehandlung(6400, [&] {
    RC = 0;
    spur_zeile(">>> Zur\x81" "cklegen_wortbasis:");
    const spur_ausgang ausgang("<<< Zur\x81" "cklegen_wortbasis: ", RC);
    const std::string bas = PARAMETER.DATENVERZEICHNIS + DATEI_WORTBASIS;
    auto entfernt = [&] { return PLATTFORM_LOESCHEN(bas) || PLATTFORM_DATEI_FEHLT(bas); };
    if (!aus_zweitexemplar) {
      if (entfernt()) {
        MELDUNG(TTT(162));
        return;
      }
    } else if (PLATTFORM_ERSETZEN_DURCH_VERWEIS(PARAMETER.DATENVERZEICHNIS + DATEI_ZWEITEXEMPLAR,
                                                bas)) {
      // Linked rather than copied: this runs when a write has just failed,
      // most likely for want of space, which a copy would need again.
      MELDUNG(TTT(162));
      return;
    } else if (entfernt()) {
      // Neither a link nor a rename went through (an I/O error, a disk that
      // refuses every rename): the saved base goes, which needs no space
      // either, and the next start takes the backup in its place, as after
      // a stop inside the rotation.
      meldung_ort(166, 6403);
      return;
    }
    // The base that learned the session stays beside no known-mail file:
    // the next run learns the session's mails a second time.
    meldung_ort(168, 6401);
    RC = 1;
  });
}

}  // namespace kolvenix
