// The reduction of an oversized word base: what survives, in which order
// it is put back, the limit, the question and the lines.
#include "tests/wortbasis_fixture.h"
#include "tests/harness.h"
#include "console/meldungsspeicher.h"
#include "tests/speicher_fixture.h"

namespace {

using namespace kolvenix;
using kolvenix_test::KN;
using kolvenix_test::KNOTEN_VON;
using kolvenix_test::FARBZEILE;
using kolvenix_test::VORKOMMEN;

class Reduktion : public kolvenix_test::WortbasisTest {
 protected:
  void reduzieren(int32_t unter_kb, bool ohne_frage = true) {
    REDUZIEREN(basis, bas(), unter_kb, ohne_frage);
  }
  // Area offset of the word's node: put back earlier means smaller.
  int32_t stelle(const std::string& wort) {
    KN k;
    int32_t o = 0;
    KNOTEN_VON(basis, wort, k, &o);
    return o;
  }
};

TEST_F(Reduktion, EqualWorthGivesTheOrderOfTheQuicksort) {
  leer();
  lernen("aaaa bbbb cccc dddd eeee ", ART_SPAM, 2);
  reduzieren(100);
  EXPECT_LT(stelle("eeee"), stelle("aaaa"));
  EXPECT_LT(stelle("aaaa"), stelle("bbbb"));
  EXPECT_LT(stelle("bbbb"), stelle("dddd"));
  EXPECT_LT(stelle("dddd"), stelle("cccc"));
  EXPECT_EQ(belegtes_ende(*basis), 16 + 5 * 4 * 24);
  EXPECT_EQ(stempel(), 2);
}

TEST_F(Reduktion, TotalThenStampDecide) {
  leer();
  lernen("tota totb ", ART_SPAM, 2);
  lernen("tota ", ART_SPAM);  // total 3 beats total 2
  lernen("stmx stmy ", ART_SPAM, 2);
  lernen("stmy ", ART_GUT);  // totals 3, stmx gets the later stamp
  lernen("stmx ", ART_SPAM);
  reduzieren(100);
  EXPECT_LT(stelle("tota"), stelle("totb"));
  EXPECT_LT(stelle("stmx"), stelle("stmy"));
}

TEST_F(Reduktion, DistanceDecidesBetweenEqualTotalsAndStamps) {
  leer();
  lernen("near ", ART_GUT);
  lernen("far1 ", ART_SPAM);
  lernen("near far1 ", ART_SPAM, 2);  // near 1/2 (0.6), far1 0/3 (0.85)
  reduzieren(100);
  EXPECT_LT(stelle("far1"), stelle("near"));
}

TEST_F(Reduktion, WordsSeenOnceAndWithdrawnWordsNeverComeBack) {
  leer();
  lernen("once twice gone ", ART_SPAM);
  lernen("twice gone ", ART_SPAM);
  zuruecknehmen("gone ", ART_SPAM);
  zuruecknehmen("gone ", ART_SPAM);
  reduzieren(100);
  EXPECT_EQ(stelle("once"), 0);
  EXPECT_EQ(stelle("gone"), 0);
  KN k;
  ASSERT_TRUE(KNOTEN_VON(basis, "twice", k));
  EXPECT_EQ(k.spam, 2);
  EXPECT_EQ(k.stempel, 2);
  EXPECT_EQ(belegtes_ende(*basis), 16 + 5 * 24);
}

TEST_F(Reduktion, TheLimitStopsTheRebuild) {
  // Words of 16 letters take 384 bytes each: with u=2 (2048 bytes) five
  // fit, since each is put back only while 384 more bytes fit.
  leer();
  std::string text;
  for (char c = 'a'; c <= 'h'; ++c) text += std::string(16, c) + " ";
  lernen(text, ART_SPAM, 2);
  lernen(std::string(16, 'h') + " ", ART_SPAM);  // the most valuable
  reduzieren(2);
  EXPECT_EQ(belegtes_ende(*basis), 16 + 5 * 384);
  EXPECT_LE(12 + belegtes_ende(*basis), 2 * 1024);
  EXPECT_NE(stelle(std::string(16, 'h')), 0);
  EXPECT_EQ(stelle(std::string(16, 'h')), 16 + 15 * 24);  // first put back
  // The file is saved at once.
  EXPECT_EQ(lesen("kolvenix.bas"), wortbasis_abbild(basis));
}

TEST_F(Reduktion, LargeCountsAreHalvedAndSameStemsAdded) {
  leer();
  lernen("abcdefghijklmnopq abcdefghijklmnopr ", ART_SPAM, 2);
  lernen("abcdefghijklmnopq ", ART_GUT);  // both cut to the same 16 letters
  lernen("bigc ", ART_GUT, 2);
  int32_t o = suchen_wort(*basis, "bigc");
  schreiben_u16(knotenzeiger(*basis, o) + K_GUT, 450);
  schreiben_u16(knotenzeiger(*basis, o) + K_SPAM, 10);
  reduzieren(100);
  KN k;
  ASSERT_TRUE(KNOTEN_VON(basis, "bigc", k));
  EXPECT_EQ(k.gut, 112);
  EXPECT_EQ(k.spam, 2);
  EXPECT_EQ(k.wahrsch, wort_wahrscheinlichkeit(450, 10, false));
  // The trie held the cut word once: the two long words trained as one.
  ASSERT_TRUE(KNOTEN_VON(basis, "abcdefghijklmnop", k));
  EXPECT_EQ(k.spam, 2);
  EXPECT_EQ(k.gut, 1);
}

TEST_F(Reduktion, NotesAndTraceLines) {
  leer();
  lernen("abcd ", ART_SPAM, 2);
  GEBIETSGROESSE = 204800;
  SPUR = true;
  reduzieren(3);
  SPUR = false;
  EXPECT_EQ(bildschirm,
            FARBZEILE(FARBE_HINWEIS, TTT(128) + "...") +
                FARBZEILE(FARBE_HINWEIS, TTT(129) + ":3 KByte") +
                FARBZEILE(FARBE_HINWEIS, TTT(130) + ":200 KByte") +
                FARBZEILE(FARBE_REDUKTIONSSPUR, TTT(134) + "...") +
                FARBZEILE(FARBE_REDUKTIONSSPUR, TTT(135) + "...") +
                FARBZEILE(FARBE_REDUKTIONSSPUR, TTT(136) + "...", false) +
                FARBZEILE(FARBE_REDUKTIONSSPUR, TTT(137) + "...") +
                FARBZEILE(FARBE_REDUKTIONSSPUR, TTT(153) + "...") +
                FARBZEILE(FARBE_HINWEIS, TTT(138) + " 0 KB."));
}

TEST_F(Reduktion, QuestionAsksAgainUntilAnAnswerFits) {
  leer();
  lernen("abcd ", ART_SPAM, 2);
  const std::string vorher = wortbasis_abbild(basis);
  // Enter and another case ask again; the "no" text ends it.
  std::string anders = TTT(132);
  for (char& c : anders) c = static_cast<char>(std::islower(static_cast<unsigned char>(c)) ? std::toupper(c) : std::tolower(c));
  tippen("\n" + anders + "\n" + TTT(133) + "   \n");
  reduzieren(1, false);
  EXPECT_EQ(VORKOMMEN(bildschirm, FARBZEILE(FARBE_FRAGE, TTT(131))),
            anders == TTT(132) || TTT(132) == TTT(133) ? 2u : 3u);
  EXPECT_EQ(wortbasis_abbild(basis), vorher);
  EXPECT_FALSE(vorhanden("kolvenix.bas"));
}

TEST_F(Reduktion, YesAnswerReduces) {
  // The yes and no answers come from the language file: load one whose
  // texts differ.
  kolvenix_test::TESTSPRACHE_LADEN();
  ASSERT_NE(TTT(132), TTT(133));
  leer();
  lernen("abcd ", ART_SPAM);
  tippen(TTT(132) + "  \n");
  reduzieren(1, false);
  EXPECT_EQ(belegtes_ende(*basis), 16);
  EXPECT_EQ(lesen("kolvenix.bas"), wortbasis_abbild(basis));
}

}  // namespace
