// The word splitter.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "wordbase/zerleger.h"

namespace {

std::vector<std::string> woerter(const std::string& text) {
  std::vector<std::string> w;
  kolvenix::ZERLEGEN_TEXT(text, [&](std::string_view s) { w.emplace_back(s); });
  return w;
}

using W = std::vector<std::string>;

TEST(Zerleger, Table) {
  const struct {
    std::string text;
    W erwartet;
  } faelle[] = {
      {"Hello, World ", {"hello", "world"}},
      {"Hello, World", {"hello"}},  // the last run has no separator after it
      {"cheap4you ", {"cheap"}},
      {"abc123defg ", {"defg"}},
      {"e-mail. ", {"e-mail"}},
      {"--- ... /// ", {}},
      {"-.-abcd-.- ", {"abcd"}},
      {"abcdefghijklmno.pqr ", {"abcdefghijklmno."}},  // trimmed, then cut
      {"abcdefghijklmno. ", {"abcdefghijklmno"}},
      {std::string(20, '-') + "abcdef ", {"abcdef"}},
      {std::string(120, 'q') + " ", {std::string(16, 'q')}},
      {std::string(100, '-') + "abcdef ", {}},  // only 100 bytes of a run
      {std::string(99, '-') + "abcdef ", {}},   // "a" alone is too short
      {std::string(96, '-') + "abcdef ", {"abcd"}},
      {"\xC4RGER ", {"\xE4rger"}},
      {"STRA\xDF" "E ", {"stra\xDF" "e"}},
      {"caf\xE9 ", {}},
      {"$$$$ ", {"$$$$"}},
      {"a_b_c ", {"a_b_c"}},
      {"x+abcd ", {"abcd"}},
      {"\x9F\x9F\x9F\x9F\t\xD6L\xDC" "C\xFC\n", {"\x9F\x9F\x9F\x9F", "\xF6l\xFC" "c\xFC"}},
      {"abcd abcd\r\nabc\x80" "defg\x01", {"abcd", "abcd", "defg"}},
      {"\xC9T\xC9 HAUS\xFF", {"haus"}},  // other bytes above 0x7F separate
      {"", {}},
  };
  for (const auto& f : faelle) EXPECT_EQ(woerter(f.text), f.erwartet) << f.text;
}

// The splitter byte by byte, as the rule reads: the words of random texts
// must come out the same, wherever a run begins or ends.
W BYTEWEISE(std::string_view text) {
  using namespace kolvenix::zerleger;
  text = text.substr(0, kolvenix::LAENGE_BEWERTUNGSTEXT);
  W w;
  std::string lauf;
  for (char z : text) {
    unsigned char klein = KLEIN_WORTZEICHEN[static_cast<unsigned char>(z)];
    if (klein != 0) {
      if (lauf.size() < LAENGSTER_LAUF) lauf += static_cast<char>(klein);
      continue;
    }
    std::size_t anfang = 0, ende = lauf.size();
    while (anfang < ende && randzeichen(static_cast<unsigned char>(lauf[anfang]))) ++anfang;
    while (ende > anfang && randzeichen(static_cast<unsigned char>(lauf[ende - 1]))) --ende;
    if (ende - anfang >= 4) w.push_back(lauf.substr(anfang, std::min<std::size_t>(ende - anfang, 16)));
    lauf.clear();
  }
  return w;
}

TEST(Zerleger, RandomTextsSplitAsByteByByte) {
  const std::string zeichen = std::string("aZ-./$_\x9F\xC4\xFC") + " 1\n\xFF\xE9" + '\0';
  std::mt19937 zufall(11);
  for (int fall = 0; fall < 3000; ++fall) {
    std::string text;
    const std::size_t laenge = fall == 0 ? 33000 : zufall() % 400;
    // Mostly word characters in some texts, for runs past 64 and 100 bytes.
    const unsigned trennerchance = 2 + fall % 40;
    while (text.size() < laenge) {
      const bool trenner = zufall() % trennerchance == 0;
      text += trenner ? zeichen[10 + zufall() % 6] : zeichen[zufall() % 10];
    }
    ASSERT_EQ(woerter(text), BYTEWEISE(text)) << fall;
  }
}

TEST(Zerleger, ReadsAtMost32767Bytes) {
  std::string text(32762, ' ');
  text += "abcd efgh ";
  EXPECT_EQ(woerter(text), W{"abcd"});
}

}  // namespace
