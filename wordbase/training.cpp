// Training and withdrawal: the good or spam count of every word of a text
// goes up or down by one, each word once per text.
#include <algorithm>

#include "console/meldung.h"
#include "wordbase/wortbasis.h"
#include "wordbase/wortknoten.h"
#include "wordbase/zerleger.h"

namespace kolvenix {

namespace {

constexpr uint32_t HOECHSTZAHL = 120;  // a count above this is rescaled
constexpr uint32_t SKALIERT = 60;      // what the larger count becomes

void UEBERNEHMEN(WORTBASIS& b, std::string_view wort, uint8_t art) {
  mit_fehlerbehandlung(297, [&] {
    const int32_t o = einfuegen_wort(b, wort);  // may grow the area
    unsigned char* k = knotenzeiger(b, o);
    const int32_t stempel = STEMPEL(b);
    if (lesen_i32(k + K_STEMPEL) == stempel) return;
    uint32_t gut = lesen_u16(k + K_GUT);
    uint32_t spam = lesen_u16(k + K_SPAM);
    if (k[K_MARKE] & MARKE_ZURUECKGENOMMEN) {
      k[K_MARKE] = static_cast<unsigned char>(k[K_MARKE] & ~MARKE_ZURUECKGENOMMEN);
      gut = 0;
      spam = 0;
    }
    if (art == ART_GUT)
      ++gut;
    else
      ++spam;
    if (gut > HOECHSTZAHL || spam > HOECHSTZAHL) {
      const uint32_t m = std::max(gut, spam);
      const uint32_t g = SKALIERT * gut / m;
      const uint32_t s = SKALIERT * spam / m;
      gut = g;
      spam = s;
    }
    schreiben_u16(k + K_GUT, static_cast<uint16_t>(gut));
    schreiben_u16(k + K_SPAM, static_cast<uint16_t>(spam));
    k[K_MARKE] |= MARKE_WORTENDE;
    schreiben_f32(k + K_WAHRSCH, wort_wahrscheinlichkeit(gut, spam, false));
    schreiben_i32(k + K_STEMPEL, stempel);
  });
}

void ZURUECKNEHMEN(WORTBASIS& b, uint8_t art, std::string_view wort) {
  mit_fehlerbehandlung(552, [&] {
    const int32_t o = suchen_wort(b, wort);
    if (o == 0) return;
    // The last node counts as the word node whether or not a word ends
    // there.
    unsigned char* k = knotenzeiger(b, o);
    const int32_t stempel = STEMPEL(b);
    if (lesen_i32(k + K_STEMPEL) == stempel) return;
    uint16_t gut = lesen_u16(k + K_GUT);
    uint16_t spam = lesen_u16(k + K_SPAM);
    if (art == ART_GUT) {
      if (gut > 0) --gut;
    } else if (spam > 0) {
      --spam;
    }
    schreiben_u16(k + K_GUT, gut);
    schreiben_u16(k + K_SPAM, spam);
    if (gut == 0 && spam == 0) {
      // Probability and stamp stay: a second occurrence in the same text
      // finds the counts at 0 and changes nothing.
      k[K_MARKE] |= MARKE_ZURUECKGENOMMEN;
      return;
    }
    schreiben_f32(k + K_WAHRSCH, wort_wahrscheinlichkeit(gut, spam, false));
    schreiben_i32(k + K_STEMPEL, stempel);
  });
}

}  // namespace

void SPAM_UEBERNEHMEN_TEXT(WORTBASIS*& basis, std::string_view text,
                           uint8_t art, int32_t&) {
  mit_fehlerbehandlung(236, [&] {
    if ((art != ART_GUT && art != ART_SPAM) || basis == nullptr) return;
    WORTBASIS& b = *basis;
    weiterzaehlen_stempel(b);
    ZERLEGEN_TEXT(text, [&](std::string_view wort) { UEBERNEHMEN(b, wort, art); });
  });
}

void SPAM_ZURUECKNEHMEN_BEWERTUNG(WORTBASIS*& basis, std::string_view text,
                                  int32_t, uint8_t art, int32_t&) {
  mit_fehlerbehandlung(494, [&] {
    if ((art != ART_GUT && art != ART_SPAM) || basis == nullptr) return;
    WORTBASIS& b = *basis;
    weiterzaehlen_stempel(b);
    ZERLEGEN_TEXT(text, [&](std::string_view wort) { ZURUECKNEHMEN(b, art, wort); });
  });
}

}  // namespace kolvenix
