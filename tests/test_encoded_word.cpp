/*
 * Checks the decoding of encoded words in mail headers at two levels. UMWANDELN_ENCODED_WORD gets
 * one word, rewrites it in place and reports through a flag whether it did; a word it refuses must
 * come back byte for byte. KLARTEXT works on a whole header value and has to combine such words
 * with plain ones. Both are driven by tables of input and expected text, followed by checks of
 * binary content and length.
 */
#include <gtest/gtest.h>

#include <string>

#include "decision/klartext.h"
#include "mailread/encoded_word.h"

using namespace kolvenix;

namespace {

struct Fall {
  const char* name;
  std::string wort;
  std::string erwartet;  // the word afterwards
  bool umgewandelt;
};

}  // namespace

TEST(EncodedWord, DecodesIsoQAndBAndLeavesTheRest) {
  // The frame around the text takes 15 + 2 characters, so 58 letters make the longest word still
  // decoded, 75, and 59 letters one too many.
  const std::string ende_75 = "=?ISO-8859-1?Q?" + std::string(58, 'a') + "?=";
  const std::string ende_76 = "=?ISO-8859-1?Q?" + std::string(59, 'a') + "?=";
  ASSERT_EQ(ende_75.size(), 75u);
  ASSERT_EQ(ende_76.size(), 76u);
  // In B text only full groups of four count: QUJDRA gives ABC and drops RA, while QU*D is skipped
  // as a whole. The backslash in ?\?= keeps the characters from being read as a trigraph and adds
  // nothing to the string.
  const Fall faelle[] = {
      {"q underscore", "=?ISO-8859-1?Q?a_b?=", "a b", true},
      {"lower case names", "=?iso-8859-1?q?a_b?=", "a b", true},
      {"escaped underscore", "=?ISO-8859-1?Q?a=5Fb?=", "a_b", true},
      {"high byte", "=?ISO-8859-1?Q?=E4?=", "\xE4", true},
      {"b", "=?ISO-8859-1?B?QUJD?=", "ABC", true},
      {"b leftover ignored", "=?ISO-8859-1?B?QUJDRA?=", "ABC", true},
      {"b padding", "=?ISO-8859-1?b?QUI=?=", "AB", true},
      {"b bad group skipped", "=?ISO-8859-1?B?QU*DQUJD?=", "ABC", true},
      {"longer charset", "=?ISO-8859-15?Q?a?=", "a", true},
      {"utf-8", "=?UTF-8?Q?a?=", "=?UTF-8?Q?a?=", false},
      {"us-ascii", "=?US-ASCII?Q?a?=", "=?US-ASCII?Q?a?=", false},
      {"short charset", "=?ISO-8859?Q?a?=", "=?ISO-8859?Q?a?=", false},
      {"unknown encoding", "=?ISO-8859-1?X?abc?=", "=?ISO-8859-1?X?abc?=", false},
      {"encoding QQ", "=?ISO-8859-1?QQ?abc?=", "=?ISO-8859-1?QQ?abc?=", false},
      {"text after first end", "=?ISO-8859-1?Q?a?=b?=", "=?ISO-8859-1?Q?a?=b?=", false},
      {"75 decoded", ende_75, std::string(58, 'a'), true},
      {"76 left", ende_76, ende_76, false},
      {"9 passes the length test, no charset fits", "=?a?q?x?=", "=?a?q?x?=", false},
      {"8 left", "=?a?q?\?=", "=?a?q?\?=", false},
      {"plain word", "Hello", "Hello", false},
      {"no start mark", "x?ISO-8859-1?Q?a?=", "x?ISO-8859-1?Q?a?=", false},
      {"no end mark", "=?ISO-8859-1?Q?a?x", "=?ISO-8859-1?Q?a?x", false},
      {"no marks inside", "=?ISO-8859-1xxxx?=", "=?ISO-8859-1xxxx?=", false},
      // A stray "=" is kept as text, so the word still decodes.
      {"bad hex pair", "=?ISO-8859-1?Q?a=ZZb?=", "a=ZZb", true},
      {"truncated escape", "=?ISO-8859-1?Q?ab=4?=", "ab", true},
      {"empty text", "=?ISO-8859-1?Q?\?=", "", true},
  };
  for (const auto& f : faelle) {
    std::string wort = f.wort;
    // Starting from the opposite value makes a call that leaves the flag unset fail.
    bool umgewandelt = !f.umgewandelt;
    UMWANDELN_ENCODED_WORD(wort, umgewandelt);
    EXPECT_EQ(wort, f.erwartet) << f.name;
    EXPECT_EQ(umgewandelt, f.umgewandelt) << f.name;
  }
}

TEST(EncodedWord, BinaryAndNulBytesAreSafe) {
  std::string wort("=?ISO-8859-1?B?AAAA?=");
  bool umgewandelt = false;
  UMWANDELN_ENCODED_WORD(wort, umgewandelt);
  EXPECT_TRUE(umgewandelt);
  EXPECT_EQ(wort, std::string(3, '\0'));

  // The length is given because the text holds a NUL byte, at which a plain literal would end: 15
  // + 6 + 2 = 23.
  wort = std::string("=?ISO-8859-1?Q?a\0\xff=00?=", 23);
  UMWANDELN_ENCODED_WORD(wort, umgewandelt);
  EXPECT_TRUE(umgewandelt);
  EXPECT_EQ(wort, std::string("a\0\xff\0", 4));

  // From length 2 on the start mark is there but the end mark is not, so each of these is refused.
  for (int laenge = 0; laenge < 80; ++laenge) {
    std::string muell(static_cast<std::size_t>(laenge), '?');
    if (laenge >= 2) muell[0] = '=';
    UMWANDELN_ENCODED_WORD(muell, umgewandelt);
    EXPECT_FALSE(umgewandelt) << laenge;
  }
}

// The plain-text form of a header value: words split at blanks and TABs,
// adjacent decoded words joined without a blank, cut at 300.
TEST(Klartext, JoinsWordsAndDecodedWords) {
  struct KFall {
    const char* name;
    std::string wert, erwartet;
  };
  // In "Big sale" the blank comes from the underscore, not from the gap between the words. The
  // literal before "e" is split because e would be read as another hex digit.
  const KFall faelle[] = {
      {"two adjacent encoded words",
       "=?ISO-8859-1?Q?Big_?= =?ISO-8859-1?Q?sale?=", "Big sale"},
      {"encoded word next to a plain word",
       "=?ISO-8859-1?Q?J=FCrgen?= <j@x.example>", "J\xFCrgen <j@x.example>"},
      {"foreign charset stays a plain word",
       "=?UTF-8?Q?K=C3=B6ln?= =?ISO-8859-1?B?R3L232U=?=",
       "=?UTF-8?Q?K=C3=B6ln?= Gr\xF6\xDF" "e"},
      {"blanks and TABs", "  one\ttwo   three  ", "one two three"},
      {"blanks only", "   ", ""},
      {"empty", "", ""},
  };
  for (const auto& f : faelle) EXPECT_EQ(KLARTEXT(f.wert), f.erwartet) << f.name;
  // 80 times 5 characters gives 400, well above the cut.
  std::string lang;
  for (int i = 0; i < 80; ++i) lang += "wort ";
  EXPECT_EQ(KLARTEXT(lang).size(), 300u);
}
