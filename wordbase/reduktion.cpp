// The reduction of an oversized word base: every word is collected, the
// words are ordered by their worth, the area is emptied and the words are
// put back, the most valuable first, while room is left below the lower
// limit. Words seen only once never come back.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "include/text.h"
#include "wordbase/wortbasis.h"
#include "wordbase/wortknoten.h"
#include "wordbase/zerleger.h"

namespace kolvenix {

namespace {

constexpr int64_t HOECHSTENS_PRO_WORT = WORTLAENGE * KNOTENGROESSE;  // 384
constexpr uint32_t HALBIEREN_AB = 200;

struct SPALTENEINTRAG {
  char wort[WORTLAENGE];
  uint8_t laenge;
  float wahrsch;
  uint16_t gut;
  uint16_t spam;
  int32_t stempel;
  std::string_view text() const { return {wort, laenge}; }
};

// a ranks below b: smaller total, then smaller stamp, then nearer to 0.5.
bool weniger_wert(const SPALTENEINTRAG& a, const SPALTENEINTRAG& b) {
  uint32_t sa = uint32_t{a.gut} + a.spam;
  uint32_t sb = uint32_t{b.gut} + b.spam;
  if (sa != sb) return sa < sb;
  if (a.stempel != b.stempel) return a.stempel < b.stempel;
  return std::fabs(static_cast<double>(a.wahrsch) - 0.5) <
         std::fabs(static_cast<double>(b.wahrsch) - 0.5);
}

// Pre-order over the trie (a node, then the words below it, then its next
// sibling), so words come in ascending byte order, a word before the longer
// ones that begin with it. An explicit stack instead of recursion: the depth
// of a loaded trie is only bounded by its size.
void HOLEN_SPALTE(const WORTBASIS& b, std::vector<SPALTENEINTRAG>& spalte) {
  mit_fehlerbehandlung(1274, [&] {
    char pfad[WORTLAENGE];
    std::vector<std::pair<int32_t, int64_t>> stapel;  // node, depth
    if (wurzelknoten(b) != 0) stapel.emplace_back(wurzelknoten(b), 0);
    while (!stapel.empty()) {
      auto [o, tiefe] = stapel.back();
      stapel.pop_back();
      const unsigned char* k = knotenzeiger(b, o);
      if (tiefe < static_cast<int64_t>(WORTLAENGE))
        pfad[tiefe] = static_cast<char>(k[K_ZEICHEN]);
      const uint16_t gut = lesen_u16(k + K_GUT);
      const uint16_t spam = lesen_u16(k + K_SPAM);
      if ((k[K_MARKE] & MARKE_WORTENDE) && !(k[K_MARKE] & MARKE_ZURUECKGENOMMEN) &&
          gut + spam > 0 && tiefe + 1 >= static_cast<int64_t>(MINDESTLAENGE)) {
        SPALTENEINTRAG e;
        e.laenge = static_cast<uint8_t>(std::min<int64_t>(tiefe + 1, WORTLAENGE));
        std::memcpy(e.wort, pfad, e.laenge);
        e.wahrsch = wort_wahrscheinlichkeit(gut, spam, false);
        e.gut = gut;
        e.spam = spam;
        e.stempel = lesen_i32(k + K_STEMPEL);
        spalte.push_back(e);
      }
      // The sibling goes below the child, so the child's words come first.
      if (int32_t bruder = lesen_i32(k + K_BRUDER); bruder != 0)
        stapel.emplace_back(bruder, tiefe);
      if (int32_t kind = lesen_i32(k + K_KIND); kind != 0)
        stapel.emplace_back(kind, tiefe + 1);
    }
  });
}

// The "2" of the name: it sorts the second table, the index of positions
// into the collection, and leaves the collection itself in its order.
// The quicksort of the index with the pivot at the low position, its exact
// steps kept (the order of equal entries depends on them), with the ranges
// still to sort on an explicit stack. Ranges are disjoint, so the order in
// which they are taken does not change the result; the larger is put down
// first to keep the stack short.
void SORTIEREN2(const std::vector<SPALTENEINTRAG>& spalte,
                std::vector<int32_t>& index) {
  mit_fehlerbehandlung(1407, [&] {
    const int32_t n = static_cast<int32_t>(spalte.size());
    index.resize(static_cast<std::size_t>(n) + 1);  // positions 1 .. n
    for (int32_t i = 1; i <= n; ++i) index[static_cast<std::size_t>(i)] = i;
    auto eintrag = [&](int32_t stelle) -> const SPALTENEINTRAG& {
      return spalte[static_cast<std::size_t>(index[static_cast<std::size_t>(stelle)] - 1)];
    };
    auto tauschen = [&](int32_t a, int32_t b) {
      std::swap(index[static_cast<std::size_t>(a)], index[static_cast<std::size_t>(b)]);
    };
    std::vector<std::pair<int32_t, int32_t>> bereiche;
    bereiche.emplace_back(1, n);
    while (!bereiche.empty()) {
      auto [unten, oben] = bereiche.back();
      bereiche.pop_back();
      if (oben - unten == 1) {
        if (weniger_wert(eintrag(oben), eintrag(unten))) tauschen(unten, oben);
        continue;
      }
      if (oben - unten < 2) continue;
      const SPALTENEINTRAG pivot = eintrag(unten);
      int32_t i = unten;
      int32_t j = oben;
      for (;;) {
        while (!weniger_wert(pivot, eintrag(i)) && i < oben) ++i;
        while (weniger_wert(pivot, eintrag(j))) --j;
        if (j > i)
          tauschen(i, j);
        else
          break;
      }
      tauschen(unten, j);
      std::pair<int32_t, int32_t> links{unten, j - 1};
      std::pair<int32_t, int32_t> rechts{j + 1, oben};
      if (links.second - links.first > rechts.second - rechts.first) {
        bereiche.push_back(links);
        bereiche.push_back(rechts);
      } else {
        bereiche.push_back(rechts);
        bereiche.push_back(links);
      }
    }
  });
}

void EINTRAGEN(WORTBASIS& b, const SPALTENEINTRAG& e) {
  mit_fehlerbehandlung(1550, [&] {
    const int32_t o = einfuegen_wort(b, e.text());
    unsigned char* k = knotenzeiger(b, o);
    uint32_t gut = e.gut;
    uint32_t spam = e.spam;
    if (!(k[K_MARKE] & MARKE_WORTENDE)) {
      k[K_MARKE] |= MARKE_WORTENDE;
      schreiben_f32(k + K_WAHRSCH, e.wahrsch);
      schreiben_i32(k + K_STEMPEL, e.stempel);
    } else {
      // Two words of the old base shared their first 16 characters.
      gut += lesen_u16(k + K_GUT);
      spam += lesen_u16(k + K_SPAM);
      schreiben_i32(k + K_STEMPEL, std::max(lesen_i32(k + K_STEMPEL), e.stempel));
      schreiben_f32(k + K_WAHRSCH, wort_wahrscheinlichkeit(gut, spam, false));
    }
    while (gut >= HALBIEREN_AB || spam >= HALBIEREN_AB) {
      gut /= 2;
      spam /= 2;
    }
    schreiben_u16(k + K_GUT, static_cast<uint16_t>(gut));
    schreiben_u16(k + K_SPAM, static_cast<uint16_t>(spam));
  });
}

}  // namespace

void REDUZIEREN(WORTBASIS*& basis, const std::string& datei,
                int32_t unterschwelle, bool ohne_rueckfrage) {
  mit_fehlerbehandlung(1155, [&] {
    if (basis == nullptr) return;
    WORTBASIS& b = *basis;
    AUSGEBEN_ZEILE(FARBE_HINWEIS, {TTT(128), "..."}, true, true);
    AUSGEBEN_ZEILE(FARBE_HINWEIS, {TTT(129), ":", dezimaltext(unterschwelle), " KByte"},
                   true, true);
    AUSGEBEN_ZEILE(FARBE_HINWEIS, {TTT(130), ":", dezimaltext(GEBIETSGROESSE / 1024), " KByte"},
                   true, true);
    if (!ohne_rueckfrage) {
      for (;;) {
        EINLESEN_ANTWORT(FARBE_FRAGE, {TTT(131)}, frageform::EIGENE_ZEILE, true);
        if (gleich(EINGABE, TTT(133))) return;
        if (gleich(EINGABE, TTT(132))) break;
      }
    }
    auto spur = [](int32_t nummer, bool zeilenende = true) {
      if (SPUR) AUSGEBEN_ZEILE(FARBE_REDUKTIONSSPUR, {TTT(nummer), "..."}, zeilenende, true);
    };

    spur(134);
    std::vector<SPALTENEINTRAG> spalte;
    HOLEN_SPALTE(b, spalte);
    spur(135);
    std::reverse(spalte.begin(), spalte.end());
    spur(136, false);
    std::vector<int32_t> index;
    SORTIEREN2(spalte, index);
    spur(137);

    // The area emptied in place: the block and its size stay.
    schreiben_i32(&b.block[BLOCK_WURZEL], 0);
    b.block.resize(BLOCK_GEBIET + GEBIETSKOPF);
    std::fill(b.block.begin() + BLOCK_GEBIET, b.block.end(), 0);
    schreiben_i32(&b.block[BLOCK_GEBIET + GEBIET_BELEGT], GEBIETSKOPF);
    verwerfen_index(b);

    const int64_t grenze = static_cast<int64_t>(unterschwelle) * 1024;
    for (int64_t k = static_cast<int64_t>(spalte.size()); k >= 1; --k) {
      if (BLOCK_GEBIET + static_cast<int64_t>(belegtes_ende(b)) + HOECHSTENS_PRO_WORT > grenze)
        break;
      const SPALTENEINTRAG& e =
          spalte[static_cast<std::size_t>(index[static_cast<std::size_t>(k)] - 1)];
      if (uint32_t{e.gut} + e.spam <= 1) continue;
      EINTRAGEN(b, e);
    }

    spur(153);
    int32_t RC = 0;
    SPAM_SPEICHERN_DATENBESTAND(basis, datei, RC);  // a failure reports itself
    AUSGEBEN_ZEILE(FARBE_HINWEIS, {TTT(138), " ", dezimaltext(belegtes_ende(b) / 1024), " KB."},
                   true, true);
  });
}

}  // namespace kolvenix
