// The word splitter: the words of a text as the word base stores them.
// Word characters are $ - . / A-Z _ a-z 0x9F and the ISO 8859-1 umlauts and
// sharp s; everything else separates. Words are lower case, trimmed of
// - . / at both ends, cut to 16 bytes and dropped below 4. A run that reaches
// the end of the text without a separator after it is not delivered.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "include/text.h"

namespace kolvenix {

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
inline constexpr bool RANDZEICHEN(unsigned char c) {
  return c == '-' || c == '.' || c == '/';
}
}  // namespace zerleger

// Calls wort(std::string_view) for every word, in the order the words end.
// No storage is taken: the current run lives on the stack.
template <typename F>
void ZERLEGEN_TEXT(std::string_view text, F&& wort) {
  using namespace zerleger;
  text = text.substr(0, LAENGE_BEWERTUNGSTEXT);
  char lauf[LAENGSTER_LAUF];
  std::size_t laenge = 0;
  for (char z : text) {
    unsigned char klein = KLEIN_WORTZEICHEN[static_cast<unsigned char>(z)];
    if (klein != 0) {
      if (laenge < LAENGSTER_LAUF) lauf[laenge++] = static_cast<char>(klein);
      continue;
    }
    if (laenge == 0) continue;
    std::size_t anfang = 0;
    std::size_t ende = laenge;
    while (anfang < ende && RANDZEICHEN(static_cast<unsigned char>(lauf[anfang])))
      ++anfang;
    while (ende > anfang && RANDZEICHEN(static_cast<unsigned char>(lauf[ende - 1])))
      --ende;
    std::size_t n = ende - anfang;
    if (n > 16) n = 16;
    if (n >= 4) wort(std::string_view(lauf + anfang, n));
    laenge = 0;
  }
}

}  // namespace kolvenix
