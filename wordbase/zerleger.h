// The word splitter: the words of a text as the word base stores them.
// Word characters are $ - . / A-Z _ a-z 0x9F and the ISO 8859-1 umlauts and
// sharp s; everything else separates. Words are lower case, trimmed of
// - . / at both ends, cut to WORTLAENGE bytes and dropped below
// MINDESTLAENGE. A run that reaches the end of the text without a separator
// after it is not delivered.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "include/text.h"

namespace kolvenix {

inline constexpr std::size_t WORTLAENGE = 16;    // longest word kept
inline constexpr std::size_t MINDESTLAENGE = 4;  // shortest word kept

namespace zerleger {
// 0 for a separator, else the lower-case byte.
inline constexpr std::array<unsigned char, 256> KLEIN_WORTZEICHEN = [] {
  std::array<unsigned char, 256> t{};
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<unsigned char>(c);
  for (int c = 'A'; c <= 'Z'; ++c) t[c] = static_cast<unsigned char>(c + 32);
  for (int c : {0x24, 0x2D, 0x2E, 0x2F, 0x5F, 0x9F, 0xDF, 0xE4, 0xF6, 0xFC})
    t[c] = static_cast<unsigned char>(c);
  t[0xC4] = 0xE4;
  t[0xD6] = 0xF6;
  t[0xDC] = 0xFC;
  return t;
}();
inline constexpr std::size_t LAENGSTER_LAUF = 100;
inline constexpr bool randzeichen(unsigned char c) {
  return c == '-' || c == '.' || c == '/';
}
}  // namespace zerleger

// Calls wort(std::string_view) for every word, in the order the words end.
// No storage is taken: the word lives on the stack. The text is classified
// 64 bytes at a time into a bit mask of word characters, and the runs are
// taken from the mask, so that the many short words and separators do not
// cost a guessed branch at every byte. Only the first 100 bytes of a run
// count; lower case does not change which bytes are trimmed, so the run is
// trimmed where it lies and only the word is copied.
template <typename F>
void ZERLEGEN_TEXT(std::string_view text, F&& wort) {
  using namespace zerleger;
  text = text.substr(0, LAENGE_BEWERTUNGSTEXT);
  const auto* z = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t groesse = text.size();
  char kopie[WORTLAENGE];
  auto lauf = [&](std::size_t anfang, std::size_t ende) {
    if (ende - anfang > LAENGSTER_LAUF) ende = anfang + LAENGSTER_LAUF;
    while (anfang < ende && randzeichen(z[anfang])) ++anfang;
    while (ende > anfang && randzeichen(z[ende - 1])) --ende;
    std::size_t n = ende - anfang;
    if (n > WORTLAENGE) n = WORTLAENGE;
    if (n < MINDESTLAENGE) return;
    for (std::size_t i = 0; i < n; ++i) kopie[i] = static_cast<char>(KLEIN_WORTZEICHEN[z[anfang + i]]);
    wort(std::string_view(kopie, n));
  };
  bool im_lauf = false;
  std::size_t laufanfang = 0;
  for (std::size_t block = 0; block < groesse; block += 64) {
    const std::size_t k = groesse - block < 64 ? groesse - block : 64;
    uint64_t wortzeichen = 0;
    for (std::size_t i = 0; i < k; ++i)
      wortzeichen |= static_cast<uint64_t>(KLEIN_WORTZEICHEN[z[block + i]] != 0) << i;
    // Bits past the text are no separators: a run that reaches the end of
    // the text is not delivered.
    const uint64_t im_text = k == 64 ? ~uint64_t{0} : (uint64_t{1} << k) - 1;
    const uint64_t trenner = ~wortzeichen & im_text;
    unsigned bit = 0;
    for (;;) {
      if (im_lauf) {
        const uint64_t rest = trenner & (~uint64_t{0} << bit);
        if (rest == 0) break;
        bit = static_cast<unsigned>(__builtin_ctzll(rest));
        lauf(laufanfang, block + bit);
        im_lauf = false;
      } else {
        const uint64_t rest = wortzeichen & (~uint64_t{0} << bit);
        if (rest == 0) break;
        bit = static_cast<unsigned>(__builtin_ctzll(rest));
        laufanfang = block + bit;
        im_lauf = true;
      }
    }
  }
}

}  // namespace kolvenix
