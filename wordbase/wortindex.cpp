// The path index of a word base and the two walks that use it: the lookup
// of a word and the insertion of a word with its missing nodes.
#include "wordbase/wortindex.h"

#include <algorithm>
#include <array>

#include "platform/dateien.h"
#include "wordbase/wortknoten.h"
#include "wordbase/zerleger.h"

namespace kolvenix {

namespace {

using indexplatz = wortindex::indexplatz;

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
constexpr std::size_t VORN_ZEICHEN = 10;  // characters 1 to 10 in `vorn`
constexpr int HINTEN_BITS = 6 * CODEBITS;  // characters 11 to 16 in `hinten`
constexpr uint64_t PFADMASKE = (uint64_t{1} << HINTEN_BITS) - 1;
static_assert(VORN_ZEICHEN * CODEBITS <= 64 &&
                  VORN_ZEICHEN + HINTEN_BITS / CODEBITS == WORTLAENGE,
              "a key holds the path of a whole word");
// The node numbers of any area fit the bits above the path: an area is
// below 2 GB, so a number below 2^27.
static_assert((int64_t{1} << 31) / KNOTENGROESSE < (int64_t{1} << (64 - HINTEN_BITS)) - 1);

// The key of a path with one more byte (its code) at place `stelle`.
indexplatz mit_zeichen(indexplatz p, std::size_t stelle, uint8_t code) {
  if (stelle < VORN_ZEICHEN)
    p.vorn |= static_cast<uint64_t>(code) << (CODEBITS * stelle);
  else
    p.hinten |= static_cast<uint64_t>(code) << (CODEBITS * (stelle - VORN_ZEICHEN));
  return p;
}

// The keys of the paths of the first 1, 2, ... bytes of z, as far as the
// bytes have codes (at most n); returns how many.
std::size_t praefixschluessel(const unsigned char* z, std::size_t n, indexplatz* schluessel) {
  indexplatz p;
  std::size_t i = 0;
  for (; i < n && CODE[z[i]] != 0; ++i) schluessel[i] = p = mit_zeichen(p, i, CODE[z[i]]);
  return i;
}

// The key of the longest path of the first n bytes the index can hold,
// and its length.
std::size_t laengster_schluessel(const unsigned char* z, std::size_t n, indexplatz& p) {
  p = indexplatz{};
  std::size_t i = 0;
  for (; i < n && CODE[z[i]] != 0; ++i) p = mit_zeichen(p, i, CODE[z[i]]);
  return i;
}

indexplatz mit_knoten(indexplatz p, int32_t o) {
  const uint64_t nummer = static_cast<uint64_t>((o - GEBIETSKOPF) / KNOTENGROESSE) + 1;
  p.hinten |= nummer << HINTEN_BITS;
  return p;
}

bool in_gebrauch(const indexplatz& p) { return (p.hinten >> HINTEN_BITS) != 0; }

int32_t knoten_von(const indexplatz& p) {
  const uint64_t nummer = p.hinten >> HINTEN_BITS;
  return static_cast<int32_t>(GEBIETSKOPF + (nummer - 1) * KNOTENGROESSE);
}

std::size_t streuwert(const indexplatz& p) {
  uint64_t h = p.vorn * 0x9E3779B97F4A7C15ull;
  h ^= ((p.hinten & PFADMASKE) + 1) * 0xC2B2AE3D27D4EB4Full;
  h ^= h >> 29;
  return static_cast<std::size_t>(h * 0x165667B19E3779F9ull >> 32);
}

bool gleicher_pfad(const indexplatz& a, const indexplatz& b) {
  return a.vorn == b.vorn && ((a.hinten ^ b.hinten) & PFADMASKE) == 0;
}

// The slot of the path: its own, or the free one where it would go.
indexplatz& platz_von(std::vector<indexplatz>& plaetze, const indexplatz& schluessel) {
  const std::size_t maske = plaetze.size() - 1;
  std::size_t i = streuwert(schluessel) & maske;
  while (in_gebrauch(plaetze[i]) && !gleicher_pfad(plaetze[i], schluessel))
    i = (i + 1) & maske;
  return plaetze[i];
}

void eintragen(wortindex& x, indexplatz neu) {
  if ((x.belegt + 1) * 10 > x.plaetze.size() * 7) {
    std::vector<indexplatz> gross(x.plaetze.size() * 2);
    for (const indexplatz& p : x.plaetze)
      if (in_gebrauch(p)) platz_von(gross, p) = p;
    x.plaetze.swap(gross);
  }
  indexplatz& p = platz_von(x.plaetze, neu);
  if (!in_gebrauch(p)) ++x.belegt;
  p = neu;
}

int32_t nachschlagen(const wortindex& x, const indexplatz& schluessel) {
  const std::size_t maske = x.plaetze.size() - 1;
  std::size_t i = streuwert(schluessel) & maske;
  while (in_gebrauch(x.plaetze[i])) {
    if (gleicher_pfad(x.plaetze[i], schluessel)) return knoten_von(x.plaetze[i]);
    i = (i + 1) & maske;
  }
  return 0;
}

// The build of the index: the slots and the nodes lie scattered in memory,
// so every entry waits in a short queue while its slot is fetched ahead,
// and the walk asks for the child and the sibling of a node before it
// needs them. The entries go in in the order they are found.
struct index_aufbau {
  static constexpr std::size_t VORLAUF = 16;  // a power of two
  const WORTBASIS& b;
  wortindex& x;
  indexplatz warten[VORLAUF];
  std::size_t anzahl = 0;  // entries found so far

  void aufnehmen(const indexplatz& p) {
    indexplatz& frei = warten[anzahl % VORLAUF];
    if (anzahl >= VORLAUF) eintragen(x, frei);
    frei = p;
    __builtin_prefetch(&x.plaetze[streuwert(p) & (x.plaetze.size() - 1)], 1);
    ++anzahl;
  }
  void abschliessen() {
    for (std::size_t i = anzahl > VORLAUF ? anzahl - VORLAUF : 0; i < anzahl; ++i)
      eintragen(x, warten[i % VORLAUF]);
  }

  // Every node the sibling walk can reach by a path of up to WORTLAENGE
  // characters. In each list the walk for a byte takes the first node with
  // that byte before any node with a greater one; in an ordered list that
  // is simply the node with the byte, and no other node is ever reached.
  void teilbaum(int32_t liste, const indexplatz& eltern, std::size_t tiefe) {
    if (tiefe >= WORTLAENGE) return;
    int maximum = -1;
    for (int32_t o = liste; o != 0;) {
      const unsigned char* k = knotenzeiger(b, o);
      const int32_t kind = lesen_i32(k + K_KIND);
      const int32_t bruder = lesen_i32(k + K_BRUDER);
      if (bruder != 0) __builtin_prefetch(knotenzeiger(b, bruder));
      // A byte without a code ranks in its list all the same, but no path
      // through it is held.
      if (k[K_ZEICHEN] > maximum) {
        maximum = k[K_ZEICHEN];
        if (CODE[k[K_ZEICHEN]] == 0) {
          o = bruder;
          continue;
        }
        const indexplatz pfad = mit_zeichen(eltern, tiefe, CODE[k[K_ZEICHEN]]);
        aufnehmen(mit_knoten(pfad, o));
        if (kind != 0) {
          __builtin_prefetch(knotenzeiger(b, kind));
          teilbaum(kind, pfad, tiefe + 1);
        }
      }
      o = bruder;
    }
  }
};

wortindex& index_von(const WORTBASIS& b) {
  wortindex& x = b.index;
  if (x.gueltig) return x;
  std::size_t groesse = 1024;
  const std::size_t knoten = static_cast<std::size_t>(belegtes_ende(b) / KNOTENGROESSE);
  while (groesse * 7 < knoten * 10) groesse *= 2;
  if (x.plaetze.capacity() < groesse) {
    std::vector<indexplatz>().swap(x.plaetze);
    x.plaetze.reserve(groesse);
    PLATTFORM_GROSSE_SEITEN(x.plaetze.data(), groesse * sizeof(indexplatz));
  }
  x.plaetze.assign(groesse, indexplatz{});
  x.belegt = 0;
  index_aufbau aufbau{b, x, {}, 0};
  aufbau.teilbaum(wurzelknoten(b), indexplatz{}, 0);
  aufbau.abschliessen();
  x.gueltig = true;
  return x;
}

// The sibling walk down from list `o` for the characters of `rest`.
int32_t wandern(const WORTBASIS& b, int32_t o, std::string_view rest) {
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (i > 0) o = lesen_i32(knotenzeiger(b, o) + K_KIND);
    const unsigned char c = static_cast<unsigned char>(rest[i]);
    while (o != 0) {
      const unsigned char* k = knotenzeiger(b, o);
      if (k[K_ZEICHEN] == c) break;
      if (k[K_ZEICHEN] > c) return 0;
      o = lesen_i32(k + K_BRUDER);
    }
    if (o == 0) return 0;
  }
  return o;
}

}  // namespace

void suche_vorbereiten(const WORTBASIS& b, std::string_view wort, vorbereitete_suche& suche) {
  const wortindex& x = index_von(b);
  const auto* z = reinterpret_cast<const unsigned char*>(wort.data());
  suche.laenge = laengster_schluessel(z, std::min(wort.size(), WORTLAENGE), suche.schluessel);
  if (suche.laenge != 0)
    __builtin_prefetch(&x.plaetze[streuwert(suche.schluessel) & (x.plaetze.size() - 1)]);
}

int32_t suchen_vorbereitet(const WORTBASIS& b, std::string_view wort,
                           const vorbereitete_suche& suche) {
  if (wort.empty()) return wurzelknoten(b);
  // The longest path the index can hold; the walk goes on from its node
  // (past 16 characters, or from a byte without a code).
  const std::size_t n = suche.laenge;
  if (n == 0) return wandern(b, wurzelknoten(b), wort);
  const int32_t o = nachschlagen(index_von(b), suche.schluessel);
  if (o == 0 || n == wort.size()) return o;
  return wandern(b, lesen_i32(knotenzeiger(b, o) + K_KIND), wort.substr(n));
}

int32_t suchen_wort(const WORTBASIS& b, std::string_view wort) {
  vorbereitete_suche suche;
  const auto* z = reinterpret_cast<const unsigned char*>(wort.data());
  suche.laenge = laengster_schluessel(z, std::min(wort.size(), WORTLAENGE), suche.schluessel);
  return suchen_vorbereitet(b, wort, suche);
}

int32_t einfuegen_wort(WORTBASIS& b, std::string_view wort) {
  wortindex& x = index_von(b);
  const auto* z = reinterpret_cast<const unsigned char*>(wort.data());
  // The longest indexed path the word begins with: the walk would take
  // the same nodes and create nothing there.
  indexplatz praefix[WORTLAENGE];
  const std::size_t haltbar = praefixschluessel(z, std::min(wort.size(), WORTLAENGE), praefix);
  std::size_t i = haltbar;
  int32_t knoten = 0;
  for (; i > 0; --i)
    if ((knoten = nachschlagen(x, praefix[i - 1])) != 0) break;
  // `verweis` is the block position of the link that leads to the current
  // list (the root field, or the child field of the parent).
  std::size_t verweis = i == 0 ? static_cast<std::size_t>(BLOCK_WURZEL)
                               : static_cast<std::size_t>(BLOCK_GEBIET + knoten + K_KIND);
  for (; i < wort.size(); ++i) {
    const unsigned char c = z[i];
    int32_t o = lesen_i32(&b.block[verweis]);
    std::size_t vor = verweis;  // link that points at o
    while (o != 0) {
      const unsigned char* k = knotenzeiger(b, o);
      if (k[K_ZEICHEN] >= c) break;
      vor = static_cast<std::size_t>(BLOCK_GEBIET + o + K_BRUDER);
      o = lesen_i32(k + K_BRUDER);
    }
    if (o != 0 && knotenzeiger(b, o)[K_ZEICHEN] == c) {
      knoten = o;
    } else {
      knoten = neuer_knoten(b, c);  // may move the block; offsets stay
      schreiben_i32(knotenzeiger(b, knoten) + K_BRUDER, o);
      schreiben_i32(&b.block[vor], knoten);
      // The new node stands before every greater byte of its list, so the
      // walk finds it from now on.
      if (i < haltbar) eintragen(x, mit_knoten(praefix[i], knoten));
    }
    verweis = static_cast<std::size_t>(BLOCK_GEBIET + knoten + K_KIND);
  }
  return knoten;
}

}  // namespace kolvenix
