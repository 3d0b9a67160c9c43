// The word splitter.
#include <gtest/gtest.h>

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

TEST(Zerleger, ReadsAtMost32767Bytes) {
  std::string text(32762, ' ');
  text += "abcd efgh ";
  EXPECT_EQ(woerter(text), W{"abcd"});
}

}  // namespace
