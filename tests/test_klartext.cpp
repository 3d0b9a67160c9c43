// The plain-text and the one-line forms of header values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decision/klartext.h"

using namespace kolvenix;

namespace {

// The name is used only as the message of a failed comparison, so it should say which rule the row
// covers.
struct Fall {
  const char* name;
  std::string eingabe, erwartet;
};

// An encoded word has the RFC 2047 form =?charset?encoding?text?=; these two decode to "a" and
// "b".
const std::string Q_A = "=?ISO-8859-1?Q?a?=";
const std::string Q_B = "=?ISO-8859-1?Q?b?=";

// A run of blanks and TABs becomes one blank, and vanishes between two decoded words. A word that
// cannot be decoded counts as plain, so it keeps a blank on both sides even between Q_A and Q_B.
TEST(Klartext, WordsAndEncodedWords) {
  const std::vector<Fall> faelle = {
      {"adjacent encoded words lose the blank", Q_A + " " + Q_B, "ab"},
      {"also across a TAB and a run of blanks", Q_A + "\t  " + Q_B, "ab"},
      {"three in a row", Q_A + " " + Q_B + " " + Q_A, "aba"},
      {"encoded, then plain", Q_A + " x", "a x"},
      {"plain, then encoded", "x " + Q_A, "x a"},
      {"undecodable charset is a plain word", "=?UTF-8?Q?u?= " + Q_B, "=?UTF-8?Q?u?= b"},
      {"and breaks a run of decoded words", Q_A + " =?UTF-8?Q?u?= " + Q_B,
       "a =?UTF-8?Q?u?= b"},
      {"decoded text keeps its blanks", "=?ISO-8859-1?Q?_a__b_?= c", " a  b  c"},
      {"leading blanks, TAB, three blanks", "   one\ttwo   three", "one two three"},
      {"trailing blanks and TABs", "one \t ", "one"},
      {"empty", "", ""},
      {"blanks only", "    ", ""},
      {"TABs only", "\t\t", ""},
      {"other control bytes stay", "a\rb c", "a\rb c"},
  };
  for (const Fall& f : faelle) EXPECT_EQ(KLARTEXT(f.eingabe), f.erwartet) << f.name;
}

// The limit applies to the decoded result, not to the input: 298 letters and a blank leave one
// place, which Q_A fills although it is longer in its encoded form.
TEST(Klartext, CutAt300) {
  // The separator blank still fits after 299 characters, the next word not.
  EXPECT_EQ(KLARTEXT(std::string(299, 'w') + " x"), std::string(299, 'w') + " ");
  // After 300 letters there is no room even for the separator.
  EXPECT_EQ(KLARTEXT(std::string(300, 'w') + " x"), std::string(300, 'w'));
  // A word longer than the result is cut to the room left.
  EXPECT_EQ(KLARTEXT("ab " + std::string(2000, 'z')), "ab " + std::string(297, 'z'));
  // An encoded word beyond the cut does not change what fits.
  EXPECT_EQ(KLARTEXT(std::string(298, 'w') + " " + Q_A + " " + Q_B),
            std::string(298, 'w') + " a");
}

// Control bytes become blanks before runs are joined, so CR LF gives one blank. The limit of 72 is
// checked after joining: "a", two blanks and 70 b are 73 bytes but come out whole as 72.
TEST(EinzeilerX, Table) {
  // The ending "yz" makes a cut visible: one character more, and 69 x and three dots remain.
  const std::string t72 = std::string(70, 'x') + "yz";
  const std::vector<Fall> faelle = {
      {"CR LF between two words", "one\r\ntwo", "one two"},
      {"TAB", "a\tb", "a b"},
      {"blanks only", "     ", " "},
      {"empty", "", ""},
      {"three leading blanks keep one", "   abc", " abc"},
      {"trailing blanks keep one", "abc   ", "abc "},
      {"inner run keeps its first blank", "a    b", "a b"},
      {"escape and DEL become blanks", "a\x1b[31mb\x7f" "c", "a [31mb c"},
      {"NUL becomes a blank", std::string("a\0b", 3), "a b"},
      {"high bytes stay", "\xE4\x80\xFF", "\xE4\x80\xFF"},
      {"exactly 72", t72, t72},
      {"73", t72 + "!", std::string(69, 'x') + "..."},
      {"73 that joins to 72", "a  " + std::string(70, 'b'), "a " + std::string(70, 'b')},
      {"only the first 300 bytes count", std::string(300, ' ') + "abc", " "},
      {"control byte after 300 is not read", std::string(300, '\t') + "\x1b", " "},
  };
  for (const Fall& f : faelle) EXPECT_EQ(X(f.eingabe), f.erwartet) << f.name;
}

}  // namespace
