#include "wordbase/wortbasis.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "console/dateien.h"
#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "include/text.h"
#include "platform/dateien.h"
#include "include/gemeinsam.h"
#include "wordbase/wortknoten.h"
#include "wordbase/zerleger.h"

namespace kolvenix {

WORTBASIS* WORTBASIS_ZEIGER = nullptr;
int32_t GEBIETSGROESSE = GEBIETSSCHRITT;

namespace {

constexpr std::string_view FARBE_WACHSTUM = "\x1b[1;30;40m";
constexpr int32_t LEERES_ABBILD = BLOCK_GEBIET + GEBIETSKOPF;  // 28 bytes
// The highest text stamp a file may bring: an overflow of the stamp is a
// fatal error, and a file must never lead there. The room left, some 16
// million texts, is more than any base is ever trained with.
constexpr int32_t HOECHSTER_STEMPEL = 0x7F000000;

// The smallest multiple of the step that holds `groesse` bytes (one step
// for an empty or negative size); -1 when it does not fit 32 bits.
int64_t AUFGERUNDET(int64_t groesse) {
  if (groesse <= 0) return GEBIETSSCHRITT;
  int64_t flaeche = (groesse + GEBIETSSCHRITT - 1) / GEBIETSSCHRITT * GEBIETSSCHRITT;
  return flaeche > std::numeric_limits<int32_t>::max() ? -1 : flaeche;
}

// "1.074" right-aligned in 10 characters.
std::string TAUSENDERFELD(int32_t zahl) {
  std::string ziffern = ZAHL(zahl);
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
void WACHSEN(WORTBASIS& b) {
  if (GEBIETSGROESSE > std::numeric_limits<int32_t>::max() - GEBIETSSCHRITT)
    throw LAUFZEITFEHLER(FEHLER_SPEICHER);
  GEBIETSGROESSE += GEBIETSSCHRITT;
  SCHREIBEN_I32(&b.block[BLOCK_GEBIETSGROESSE], GEBIETSGROESSE);
  AUSGEBEN_ZEILE(FARBE_WACHSTUM,
                 {"*** ", TTT(127), ": ", TAUSENDERFELD(GEBIETSGROESSE / 1024),
                  "KB!"},
                 true, true);
}

// A new node at the used end: child and sibling 0, probability 0.5, counts
// and stamp 0.
int32_t NEUER_KNOTEN(WORTBASIS& b, unsigned char zeichen) {
  int32_t belegt = BELEGT(b);
  while (static_cast<int64_t>(belegt) + KNOTENGROESSE >
         static_cast<int64_t>(FLAECHE(b)) + GEBIETSKOPF)
    WACHSEN(b);
  // resize grows the vector geometrically, so adding nodes one by one
  // stays linear however large the base becomes.
  b.block.resize(b.block.size() + KNOTENGROESSE);
  unsigned char* k = KNOTEN(b, belegt);
  k[K_ZEICHEN] = zeichen;
  SCHREIBEN_F32(k + K_WAHRSCH, 0.5f);
  SCHREIBEN_I32(&b.block[BLOCK_GEBIET + GEBIET_BELEGT], belegt + KNOTENGROESSE);
  return belegt;
}

bool IST_KNOTEN(int64_t o, int64_t belegt) {
  return o >= GEBIETSKOPF && o < belegt && (o - GEBIETSKOPF) % KNOTENGROESSE == 0;
}

// Checks what every operation relies on: the length matches the used end,
// every link names a node, the nodes form a tree reached once each from the
// root, a word end that counts has counts, no stamp lies ahead of STEMPEL.
bool ABBILD_GUELTIG(std::string_view a) {
  auto u = [&](std::size_t p) {
    return LESEN_I32(reinterpret_cast<const unsigned char*>(a.data()) + p);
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
  if (wurzel != 0 && !IST_KNOTEN(wurzel, belegt)) return false;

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
    if (kind != 0 && !IST_KNOTEN(kind, belegt)) return false;
    if (bruder != 0 && !IST_KNOTEN(bruder, belegt)) return false;
    if (kind != 0) zaehlen(kind);
    if (bruder != 0) zaehlen(bruder);
    unsigned char marke = static_cast<unsigned char>(a[k + K_MARKE]);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a.data()) + k;
    // Such a word would be rated with a share of 0 / 0.
    if ((marke & MARKE_WORTENDE) && !(marke & MARKE_ZURUECKGENOMMEN) &&
        LESEN_U16(p + K_GUT) == 0 && LESEN_U16(p + K_SPAM) == 0)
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

void LEEREN_WORTBASIS(WORTBASIS& b, int32_t gebietsgroesse) {
  VERWERFEN_INDEX(b);
  b.block.assign(LEERES_ABBILD, 0);
  SCHREIBEN_I32(&b.block[BLOCK_GEBIETSGROESSE], gebietsgroesse);
  SCHREIBEN_I32(&b.block[BLOCK_GEBIET + GEBIET_BELEGT], GEBIETSKOPF);
}

namespace {

using PLATZ = WORTINDEX::PLATZ;

// The 6-bit code of a byte the index holds, 0 for any other: the
// characters the splitter leaves in a word, and the digits.
constexpr std::array<uint8_t, 256> CODE = [] {
  std::array<uint8_t, 256> t{};
  uint8_t naechster = 1;
  for (int c = 1; c < 256; ++c)
    if (zerleger::KLEIN_WORTZEICHEN[c] == c || (c >= '0' && c <= '9')) t[c] = naechster++;
  return t;
}();
static_assert(CODE['9'] != 0 && CODE[0xFC] != 0, "codes for digits and words");
constexpr int CODEBITS = 6;
constexpr int HINTEN_BITS = 6 * CODEBITS;  // characters 11 to 16 in `hinten`
constexpr uint64_t PFADMASKE = (uint64_t{1} << HINTEN_BITS) - 1;
// The node numbers of any area fit the bits above the path: an area is
// below 2 GB, so a number below 2^27.
static_assert((int64_t{1} << 31) / KNOTENGROESSE < (int64_t{1} << (64 - HINTEN_BITS)) - 1);

// The key of a path with one more byte (its code) at place `stelle`.
PLATZ MIT_ZEICHEN(PLATZ p, std::size_t stelle, uint8_t code) {
  if (stelle < 10)
    p.vorn |= static_cast<uint64_t>(code) << (CODEBITS * stelle);
  else
    p.hinten |= static_cast<uint64_t>(code) << (CODEBITS * (stelle - 10));
  return p;
}

// The keys of the paths of the first 1, 2, ... bytes of z, as far as the
// bytes have codes (at most n); returns how many.
std::size_t PRAEFIXE(const unsigned char* z, std::size_t n, PLATZ* schluessel) {
  PLATZ p;
  std::size_t i = 0;
  for (; i < n && CODE[z[i]] != 0; ++i) schluessel[i] = p = MIT_ZEICHEN(p, i, CODE[z[i]]);
  return i;
}

// The key of the longest path of the first n bytes the index can hold,
// and its length.
std::size_t LAENGSTER_SCHLUESSEL(const unsigned char* z, std::size_t n, PLATZ& p) {
  p = PLATZ{};
  std::size_t i = 0;
  for (; i < n && CODE[z[i]] != 0; ++i) p = MIT_ZEICHEN(p, i, CODE[z[i]]);
  return i;
}

PLATZ MIT_KNOTEN(PLATZ p, int32_t o) {
  const uint64_t nummer = static_cast<uint64_t>((o - GEBIETSKOPF) / KNOTENGROESSE) + 1;
  p.hinten |= nummer << HINTEN_BITS;
  return p;
}

bool IN_GEBRAUCH(const PLATZ& p) { return (p.hinten >> HINTEN_BITS) != 0; }

int32_t KNOTEN_VON(const PLATZ& p) {
  const uint64_t nummer = p.hinten >> HINTEN_BITS;
  return static_cast<int32_t>(GEBIETSKOPF + (nummer - 1) * KNOTENGROESSE);
}

std::size_t STREUUNG(const PLATZ& p) {
  uint64_t h = p.vorn * 0x9E3779B97F4A7C15ull;
  h ^= ((p.hinten & PFADMASKE) + 1) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  return static_cast<std::size_t>(h * 0x165667B19E3779F9ull >> 32);
}

bool GLEICHER_PFAD(const PLATZ& a, const PLATZ& b) {
  return a.vorn == b.vorn && ((a.hinten ^ b.hinten) & PFADMASKE) == 0;
}

// The slot of the path: its own, or the free one where it would go.
PLATZ& PLATZ_VON(std::vector<PLATZ>& plaetze, const PLATZ& schluessel) {
  const std::size_t maske = plaetze.size() - 1;
  std::size_t i = STREUUNG(schluessel) & maske;
  while (IN_GEBRAUCH(plaetze[i]) && !GLEICHER_PFAD(plaetze[i], schluessel))
    i = (i + 1) & maske;
  return plaetze[i];
}

void EINTRAGEN(WORTINDEX& x, PLATZ neu) {
  if ((x.belegt + 1) * 10 > x.plaetze.size() * 7) {
    std::vector<PLATZ> gross(x.plaetze.size() * 2);
    for (const PLATZ& p : x.plaetze)
      if (IN_GEBRAUCH(p)) PLATZ_VON(gross, p) = p;
    x.plaetze.swap(gross);
  }
  PLATZ& p = PLATZ_VON(x.plaetze, neu);
  if (!IN_GEBRAUCH(p)) ++x.belegt;
  p = neu;
}

int32_t NACHSCHLAGEN(const WORTINDEX& x, const PLATZ& schluessel) {
  const std::size_t maske = x.plaetze.size() - 1;
  std::size_t i = STREUUNG(schluessel) & maske;
  while (IN_GEBRAUCH(x.plaetze[i])) {
    if (GLEICHER_PFAD(x.plaetze[i], schluessel)) return KNOTEN_VON(x.plaetze[i]);
    i = (i + 1) & maske;
  }
  return 0;
}

// The build of the index: the slots and the nodes lie scattered in memory,
// so every entry waits in a short queue while its slot is fetched ahead,
// and the walk asks for the child and the sibling of a node before it
// needs them. The entries go in in the order they are found.
struct AUFBAU {
  static constexpr std::size_t VORLAUF = 16;  // a power of two
  const WORTBASIS& b;
  WORTINDEX& x;
  PLATZ warten[VORLAUF];
  std::size_t anzahl = 0;  // entries found so far

  void aufnehmen(const PLATZ& p) {
    PLATZ& frei = warten[anzahl % VORLAUF];
    if (anzahl >= VORLAUF) EINTRAGEN(x, frei);
    frei = p;
    __builtin_prefetch(&x.plaetze[STREUUNG(p) & (x.plaetze.size() - 1)], 1);
    ++anzahl;
  }
  void abschliessen() {
    for (std::size_t i = anzahl > VORLAUF ? anzahl - VORLAUF : 0; i < anzahl; ++i)
      EINTRAGEN(x, warten[i % VORLAUF]);
  }

  // Every node the sibling walk can reach by a path of up to 16
  // characters. In each list the walk for a byte takes the first node with
  // that byte before any node with a greater one; in an ordered list that
  // is simply the node with the byte, and no other node is ever reached.
  void teilbaum(int32_t liste, const PLATZ& eltern, std::size_t tiefe) {
    if (tiefe >= WORTINDEX::PFAD) return;
    int maximum = -1;
    for (int32_t o = liste; o != 0;) {
      const unsigned char* k = KNOTEN(b, o);
      const int32_t kind = LESEN_I32(k + K_KIND);
      const int32_t bruder = LESEN_I32(k + K_BRUDER);
      if (bruder != 0) __builtin_prefetch(KNOTEN(b, bruder));
      // A byte without a code ranks in its list all the same, but no path
      // through it is held.
      if (k[K_ZEICHEN] > maximum) {
        maximum = k[K_ZEICHEN];
        if (CODE[k[K_ZEICHEN]] == 0) {
          o = bruder;
          continue;
        }
        const PLATZ pfad = MIT_ZEICHEN(eltern, tiefe, CODE[k[K_ZEICHEN]]);
        aufnehmen(MIT_KNOTEN(pfad, o));
        if (kind != 0) {
          __builtin_prefetch(KNOTEN(b, kind));
          teilbaum(kind, pfad, tiefe + 1);
        }
      }
      o = bruder;
    }
  }
};

WORTINDEX& INDEX(const WORTBASIS& b) {
  WORTINDEX& x = b.index;
  if (x.gueltig) return x;
  std::size_t groesse = 1024;
  const std::size_t knoten = static_cast<std::size_t>(BELEGT(b) / KNOTENGROESSE);
  while (groesse * 7 < knoten * 10) groesse *= 2;
  if (x.plaetze.capacity() < groesse) {
    std::vector<PLATZ>().swap(x.plaetze);
    x.plaetze.reserve(groesse);
    PLATTFORM_GROSSE_SEITEN(x.plaetze.data(), groesse * sizeof(PLATZ));
  }
  x.plaetze.assign(groesse, PLATZ{});
  x.belegt = 0;
  AUFBAU aufbau{b, x, {}, 0};
  aufbau.teilbaum(WURZEL(b), PLATZ{}, 0);
  aufbau.abschliessen();
  x.gueltig = true;
  return x;
}

// The sibling walk down from list `o` for the characters of `rest`.
int32_t WANDERN(const WORTBASIS& b, int32_t o, std::string_view rest) {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i > 0) o = LESEN_I32(KNOTEN(b, o) + K_KIND);
    const unsigned char c = static_cast<unsigned char>(rest[i]);
    while (o != 0) {
      const unsigned char* k = KNOTEN(b, o);
      if (k[K_ZEICHEN] == c) break;
      if (k[K_ZEICHEN] > c) return 0;
      o = LESEN_I32(k + K_BRUDER);
    }
    if (o == 0) return 0;
  }
  return o;
}

}  // namespace

void SUCHE_VORBEREITEN(const WORTBASIS& b, std::string_view wort, SUCHE& suche) {
  const WORTINDEX& x = INDEX(b);
  const auto* z = reinterpret_cast<const unsigned char*>(wort.data());
  suche.laenge = LAENGSTER_SCHLUESSEL(z, std::min(wort.size(), WORTINDEX::PFAD), suche.schluessel);
  if (suche.laenge != 0)
    __builtin_prefetch(&x.plaetze[STREUUNG(suche.schluessel) & (x.plaetze.size() - 1)]);
}

int32_t SUCHEN_VORBEREITET(const WORTBASIS& b, std::string_view wort, const SUCHE& suche) {
  if (wort.empty()) return WURZEL(b);
  // The longest path the index can hold; the walk goes on from its node
  // (past 16 characters, or from a byte without a code).
  const std::size_t n = suche.laenge;
  if (n == 0) return WANDERN(b, WURZEL(b), wort);
  const int32_t o = NACHSCHLAGEN(INDEX(b), suche.schluessel);
  if (o == 0 || n == wort.size()) return o;
  return WANDERN(b, LESEN_I32(KNOTEN(b, o) + K_KIND), wort.substr(n));
}

int32_t SUCHEN_WORT(const WORTBASIS& b, std::string_view wort) {
  SUCHE suche;
  const auto* z = reinterpret_cast<const unsigned char*>(wort.data());
  suche.laenge = LAENGSTER_SCHLUESSEL(z, std::min(wort.size(), WORTINDEX::PFAD), suche.schluessel);
  return SUCHEN_VORBEREITET(b, wort, suche);
}

int32_t EINFUEGEN_WORT(WORTBASIS& b, std::string_view wort) {
  WORTINDEX& x = INDEX(b);
  const auto* z = reinterpret_cast<const unsigned char*>(wort.data());
  // The longest indexed path the word begins with: the walk would take
  // the same nodes and create nothing there.
  PLATZ praefix[WORTINDEX::PFAD];
  const std::size_t haltbar = PRAEFIXE(z, std::min(wort.size(), WORTINDEX::PFAD), praefix);
  std::size_t i = haltbar;
  int32_t knoten = 0;
  for (; i > 0; --i)
    if ((knoten = NACHSCHLAGEN(x, praefix[i - 1])) != 0) break;
  // `verweis` is the block position of the link that leads to the current
  // list (the root field, or the child field of the parent).
  std::size_t verweis = i == 0 ? static_cast<std::size_t>(BLOCK_WURZEL)
                               : static_cast<std::size_t>(BLOCK_GEBIET + knoten + K_KIND);
  for (; i < wort.size(); ++i) {
    const unsigned char c = z[i];
    int32_t o = LESEN_I32(&b.block[verweis]);
    std::size_t vor = verweis;  // link that points at o
    while (o != 0) {
      const unsigned char* k = KNOTEN(b, o);
      if (k[K_ZEICHEN] >= c) break;
      vor = static_cast<std::size_t>(BLOCK_GEBIET + o + K_BRUDER);
      o = LESEN_I32(k + K_BRUDER);
    }
    if (o != 0 && KNOTEN(b, o)[K_ZEICHEN] == c) {
      knoten = o;
    } else {
      knoten = NEUER_KNOTEN(b, c);  // may move the block; offsets stay
      SCHREIBEN_I32(KNOTEN(b, knoten) + K_BRUDER, o);
      SCHREIBEN_I32(&b.block[vor], knoten);
      // The new node stands before every greater byte of its list, so the
      // walk finds it from now on.
      if (i < haltbar) EINTRAGEN(x, MIT_KNOTEN(praefix[i], knoten));
    }
    verweis = static_cast<std::size_t>(BLOCK_GEBIET + knoten + K_KIND);
  }
  return knoten;
}

float WORT_WAHRSCHEINLICHKEIT(uint32_t gut, uint32_t spam, bool runde_anteil) {
  const double n = static_cast<double>(gut) + static_cast<double>(spam);
  double q = static_cast<double>(spam) / n;
  if (runde_anteil) q = static_cast<double>(static_cast<float>(q));
  double p = (n * q + 0.4) / (n + 1.0);
  if (p < static_cast<double>(0.01f)) return 0.01f;
  if (p > static_cast<double>(0.99f)) return 0.99f;
  return static_cast<float>(p);
}

int32_t WEITERZAEHLEN_STEMPEL(WORTBASIS& b) {
  int32_t s = STEMPEL(b);
  if (s == std::numeric_limits<int32_t>::max()) throw LAUFZEITFEHLER(FEHLER_UEBERLAUF);
  SCHREIBEN_I32(&b.block[BLOCK_STEMPEL], s + 1);
  return s + 1;
}

bool WORTBASIS_AUS_ABBILD(std::string_view abbild, WORTBASIS*& basis) {
  basis = nullptr;
  int64_t flaeche = AUFGERUNDET(static_cast<int64_t>(abbild.size()));
  auto* b = new WORTBASIS;
  if (abbild.empty()) {
    // An empty file is an empty base, as a base never saved would be.
    LEEREN_WORTBASIS(*b, static_cast<int32_t>(flaeche));
  } else {
    if (flaeche < 0 || !ABBILD_GUELTIG(abbild)) {
      delete b;
      return false;
    }
    b->block.reserve(abbild.size());
    PLATTFORM_GROSSE_SEITEN(b->block.data(), abbild.size());
    b->block.assign(abbild.begin(), abbild.end());
    VERWERFEN_INDEX(*b);
    SCHREIBEN_I32(&b->block[BLOCK_GEBIETSGROESSE], static_cast<int32_t>(flaeche));
  }
  basis = b;
  return true;
}

std::string WORTBASIS_ABBILD(const WORTBASIS* basis) {
  if (basis == nullptr) return {};
  return std::string(basis->block.begin(), basis->block.end());
}

void SPAM_OEFFNEN_DATENBESTAND(WORTBASIS*& basis, const std::string& datei,
                               int32_t unterschwelle, int32_t oberschwelle,
                               bool ohne_rueckfrage, int32_t& RC) {
  MIT_FEHLERBEHANDLUNG(98, [&] {
    delete basis;
    basis = nullptr;
    if (PLATTFORM_DATEI_FEHLT(datei)) {
      AUSGEBEN_ZEILE(FARBE_HINWEIS, {TTT(124)}, true, true);
      basis = new WORTBASIS;
      LEEREN_WORTBASIS(*basis, GEBIETSGROESSE);
    } else {
      SPUR_ZEILE("Wortdatei ist vorhanden.");
      const int64_t flaeche = AUFGERUNDET(WORTDATEI_GROESSE);
      if (flaeche > 0) GEBIETSGROESSE = static_cast<int32_t>(flaeche);
      // A file that cannot be read, that changed since it was measured or
      // that is damaged is left as it is, and so is its backup: the cycle
      // ends without a base.
      std::string inhalt;
      bool gelesen = PLATTFORM_DATEI_LESEN(datei, inhalt);
      if (!gelesen || WORTDATEI_GROESSE < 0 ||
          inhalt.size() != static_cast<std::size_t>(WORTDATEI_GROESSE) ||
          !WORTBASIS_AUS_ABBILD(inhalt, basis)) {
        MELDUNG(TTT(74));
        RC = 1;
        return;
      }
    }
    if (SPUR) {
      auto zeile = [](std::string_view text, int64_t wert) {
        AUSGEBEN_ZEILE(FARBE_SPUR, {text, ZAHL(wert)}, true, false);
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
  MIT_FEHLERBEHANDLUNG(177, [&] {
    if (basis == nullptr) return;
    const auto& block = basis->block;
    std::string_view abbild(reinterpret_cast<const char*>(block.data()), block.size());
    if (!PLATTFORM_DATEI_ERSETZEN(datei, abbild)) {
      RC = 1;
      MELDUNG(TTT(126));
    }
  });
}

void SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS*& basis, int32_t&) {
  MIT_FEHLERBEHANDLUNG(204, [&] {
    delete basis;
    basis = nullptr;
  });
}

void VORBEREITEN_ZWEITEXEMPLAR(int32_t& RC) {
  MIT_FEHLERBEHANDLUNG(1141, [&] {
    RC = 0;
    SPUR_ZEILE(">>> Vorbereiten_zweitexemplar:");
    const std::string& ordner = PARAMETER.DATENVERZEICHNIS;
    if (DATEI_VORHANDEN(ordner + "kolvenix.bas")) {
      if (DATEI_VORHANDEN(ordner + "kolvenix.alt")) LOESCHEN_DATEI(ordner + "kolvenix.alt");
      UMBENENNEN_DATEI(ordner, "kolvenix.bas", "kolvenix.alt");
    }
    SPUR_ZEILE_RC("<<< Vorbereiten_zweitexemplar: ", RC);
  });
}

}  // namespace kolvenix
