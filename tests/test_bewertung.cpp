// Rating, training and withdrawal of texts, with values worked out by hand.
#include <cmath>

#include "tests/wortbasis_fixture.h"

namespace {

using namespace kolvenix;
using kolvenix_test::KN;
using kolvenix_test::KNOTEN_VON;

struct WERT {
  float spamwahrsch = 0, summwahrsch = 0;
  int32_t anzahl = -1;
  wort_wahrsch_feld wahrsch{};
  wort_liste_feld liste{};
};

class Bewertung : public kolvenix_test::WortbasisTest {
 protected:
  WERT bewerten(const std::string& text) {
    WERT w;
    int32_t rc = 0;
    SPAM_ERFRAGEN_WERT(basis, text, w.spamwahrsch, w.summwahrsch, w.anzahl,
                       w.wahrsch, w.liste, rc);
    EXPECT_EQ(rc, 0);
    return w;
  }
  KN knoten(const std::string& wort) {
    KN k;
    EXPECT_TRUE(KNOTEN_VON(basis, wort, k)) << wort;
    return k;
  }
};

TEST_F(Bewertung, UnknownWordsGiveTheDefaults) {
  leer();
  lernen("abcd ", ART_SPAM);
  WERT w = bewerten("nothing known here ");
  EXPECT_EQ(w.anzahl, 0);
  EXPECT_EQ(w.spamwahrsch, 0.4f);
  EXPECT_EQ(w.summwahrsch, 0.4f);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(w.wahrsch[static_cast<std::size_t>(i)], 1.0f);
    EXPECT_EQ(w.liste[static_cast<std::size_t>(i)], "");
  }
  EXPECT_EQ(stempel(), 2);
}

TEST_F(Bewertung, OneSpamWordCountsOncePerText) {
  leer();
  lernen("abcd ", ART_SPAM);
  WERT w = bewerten("ABCD abcd Abcd ");
  EXPECT_EQ(w.anzahl, 1);
  EXPECT_EQ(w.spamwahrsch, 0.7f);
  EXPECT_FLOAT_EQ(w.summwahrsch, (0.7f + 14 * 0.5f) / 15);
  EXPECT_EQ(w.wahrsch[0], 0.7f);
  EXPECT_EQ(w.liste[0], "abcd");
  EXPECT_EQ(w.wahrsch[1], 1.0f);
  EXPECT_EQ(knoten("abcd").stempel, 2);
  // Rating again gives the same, and no count moves.
  WERT v = bewerten("ABCD abcd Abcd ");
  EXPECT_EQ(v.spamwahrsch, w.spamwahrsch);
  EXPECT_EQ(v.anzahl, 1);
  EXPECT_EQ(knoten("abcd").spam, 1);
  EXPECT_EQ(knoten("abcd").gut, 0);
}

TEST_F(Bewertung, PrefixesAndWithdrawnWordsDoNotCount) {
  leer();
  lernen("abcdef wxyz ", ART_SPAM);
  zuruecknehmen("wxyz ", ART_SPAM);
  WERT w = bewerten("abcd abcde wxyz ");
  EXPECT_EQ(w.anzahl, 0);
  EXPECT_EQ(w.spamwahrsch, 0.4f);
}

// 10 words at 0.99 and 10 at 0.01: all 20 tie on significance 0.49, and
// the trim takes a spam, a good, a spam, a good and a spam head.
TEST_F(Bewertung, TiesAcrossTheListsAlternate) {
  leer();
  std::string spam, gut;
  for (char c = 'a'; c <= 'j'; ++c) {
    spam += std::string("spam") + c + " ";
    gut += std::string("good") + c + " ";
  }
  lernen(spam, ART_SPAM, 120);
  lernen(gut, ART_GUT, 120);
  EXPECT_EQ(knoten("spama").spam, 120);
  WERT w = bewerten(spam + gut);
  EXPECT_EQ(w.anzahl, 15);
  // The spam side keeps spamd..spamj (spamj in slot 1), the good side
  // goodc..goodj (goodc in slot 8).
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(w.liste[static_cast<std::size_t>(k)], std::string("spam") + static_cast<char>('j' - k));
    EXPECT_EQ(w.wahrsch[static_cast<std::size_t>(k)], 0.99f);
  }
  for (int k = 7; k < 15; ++k) {
    EXPECT_EQ(w.liste[static_cast<std::size_t>(k)], std::string("good") + static_cast<char>('c' + k - 7));
    EXPECT_EQ(w.wahrsch[static_cast<std::size_t>(k)], 0.01f);
  }
  EXPECT_NEAR(w.spamwahrsch, 0.0854, 0.00005);
  EXPECT_NEAR(w.summwahrsch, 0.4673, 0.00005);
}

// Different significances: each side keeps its 15 greatest, then the 15
// greatest of both.
TEST_F(Bewertung, KeepsTheMostSignificantWords) {
  leer();
  // Spam word k: spam k + 1, good 1; good word k: good k + 1, spam 1.
  std::string alle;
  for (int k = 1; k <= 20; ++k) {
    char nr[3] = {static_cast<char>('a' + k / 10), static_cast<char>('a' + k % 10), 0};
    std::string sp = std::string("spx") + nr + " ";
    std::string gd = std::string("gdx") + nr + " ";
    lernen(sp, ART_SPAM, k + 1);
    lernen(sp, ART_GUT);
    lernen(gd, ART_GUT, k + 1);
    lernen(gd, ART_SPAM);
    alle += sp + gd;
  }
  WERT w = bewerten(alle);
  EXPECT_EQ(w.anzahl, 15);
  // Distances: spam k gives 0.5 - 1.6/(k+3), good k 0.5 - 1.4/(k+3). The
  // 15 greatest are spam 20..15 (least 0.4111) and good 20..12 (least
  // 0.4067); spam 14 (0.4059) and good 11 (0.4) are left out.
  EXPECT_EQ(w.liste[0], "spxca");   // spam 20 first
  EXPECT_EQ(w.liste[5], "spxbf");   // spam 15, the least kept spam word
  EXPECT_EQ(w.liste[6], "gdxbc");   // good 12, the least kept good word
  EXPECT_EQ(w.liste[14], "gdxca");  // good 20 last
  for (int k = 1; k < 15; ++k)
    EXPECT_LE(w.wahrsch[static_cast<std::size_t>(k)], w.wahrsch[static_cast<std::size_t>(k - 1)]);
}

TEST_F(Bewertung, EqualSignificanceInOneListPushesOutTheSmallerWord) {
  leer();
  std::string text;
  for (char c = 'a'; c <= 'p'; ++c) text += std::string("word") + c + " ";  // 16 words
  lernen(text, ART_SPAM);
  WERT w = bewerten(text);
  EXPECT_EQ(w.anzahl, 15);
  EXPECT_EQ(w.liste[0], "wordp");
  EXPECT_EQ(w.liste[14], "wordb");  // worda was pushed out
}

TEST_F(Bewertung, LearningSetsCountsFlagAndProbability) {
  leer();
  lernen("spamword goodword spamword ", ART_SPAM);
  lernen("goodword ", ART_GUT);
  KN s = knoten("spamword");
  EXPECT_EQ(s.spam, 1);
  EXPECT_EQ(s.gut, 0);
  EXPECT_EQ(s.marke, 0x80);
  EXPECT_EQ(s.wahrsch, 0.7f);
  KN g = knoten("goodword");
  EXPECT_EQ(g.gut, 1);
  EXPECT_EQ(g.spam, 1);
  EXPECT_EQ(g.wahrsch, static_cast<float>(1.4 / 3));
  EXPECT_EQ(g.stempel, 2);

  lernen("spamword ", 3);  // another kind: nothing, not even the stamp
  EXPECT_EQ(stempel(), 2);
  lernen("abc 12 ", ART_GUT);  // no word: only the stamp
  EXPECT_EQ(stempel(), 3);
  EXPECT_EQ(belegtes_ende(*basis), 16 + 24 * 16);
}

TEST_F(Bewertung, CountsAboveTheLimitAreRescaled) {
  leer();
  lernen("abcd ", ART_SPAM, 120);
  lernen("abcd ", ART_GUT, 5);
  lernen("abcd ", ART_SPAM);
  KN k = knoten("abcd");
  EXPECT_EQ(k.gut, 2);
  EXPECT_EQ(k.spam, 60);
  EXPECT_EQ(k.wahrsch, static_cast<float>(60.4 / 63));

  lernen("efgh ", ART_SPAM, 120);
  lernen("efgh ", ART_GUT, 121);
  EXPECT_EQ(knoten("efgh").gut, 60);
  EXPECT_EQ(knoten("efgh").spam, 59);

  lernen("ijkl ", ART_SPAM);
  lernen("ijkl ", ART_GUT, 121);
  EXPECT_EQ(knoten("ijkl").gut, 60);
  EXPECT_EQ(knoten("ijkl").spam, 0);

  lernen("mnop ", ART_SPAM, 121);
  zuruecknehmen("mnop ", ART_SPAM);
  EXPECT_EQ(knoten("mnop").spam, 59);
}

TEST_F(Bewertung, WithdrawalToZeroAndRelearning) {
  leer();
  lernen("abcd ", ART_GUT);
  zuruecknehmen("abcd abcd ", ART_GUT);
  KN k = knoten("abcd");
  EXPECT_EQ(k.gut, 0);
  EXPECT_EQ(k.spam, 0);
  EXPECT_EQ(k.marke, 0xC0);
  EXPECT_EQ(k.wahrsch, 0.2f);  // probability and stamp stay
  EXPECT_EQ(k.stempel, 1);
  EXPECT_EQ(bewerten("abcd ").anzahl, 0);
  lernen("abcd ", ART_SPAM);
  k = knoten("abcd");
  EXPECT_EQ(k.marke, 0x80);
  EXPECT_EQ(k.spam, 1);
  EXPECT_EQ(k.gut, 0);
  EXPECT_EQ(k.wahrsch, 0.7f);
  EXPECT_EQ(bewerten("abcd ").spamwahrsch, 0.7f);
}

TEST_F(Bewertung, WithdrawalOfTheOtherKindAndOfUnknownWords) {
  leer();
  lernen("abcd abcdef ", ART_GUT, 3);
  zuruecknehmen("abcd ", ART_SPAM);  // no spam count to lower
  KN k = knoten("abcd");
  EXPECT_EQ(k.gut, 3);
  EXPECT_EQ(k.wahrsch, 0.1f);
  EXPECT_EQ(k.stempel, 4);

  // A prefix that was never learned: its node gets the flag, the longer
  // word keeps its counts.
  lernen("wxyzq ", ART_SPAM);
  zuruecknehmen("wxyz ", ART_SPAM);
  EXPECT_EQ(knoten("wxyz").marke, 0x40);
  EXPECT_EQ(knoten("wxyzq").spam, 1);
  EXPECT_EQ(knoten("wxyzq").marke, 0x80);

  const int32_t belegt = belegtes_ende(*basis);
  zuruecknehmen("never seen ", ART_GUT);
  EXPECT_EQ(belegtes_ende(*basis), belegt);
  const int32_t s = stempel();
  zuruecknehmen("abcd ", 0);
  EXPECT_EQ(stempel(), s);
}

TEST_F(Bewertung, LearnedWordsAreFoundAgainAfterSaveAndLoad) {
  leer();
  lernen("Cheap Pills NOW for \xC4RGER-free living ", ART_SPAM);
  int32_t rc = 0;
  SPAM_SPEICHERN_DATENBESTAND(basis, bas(), rc);
  SPAM_SCHLIESSEN_DATENBESTAND(basis, rc);
  ASSERT_EQ(oeffnen(lesen("kolvenix.bas")), 0);
  WERT w = bewerten("cheap pills, \xE4rger-free! ");
  EXPECT_EQ(w.anzahl, 3);
  EXPECT_EQ(w.spamwahrsch, 0.7f);
}

TEST_F(Bewertung, TraceLinesOfTheRating) {
  leer();
  lernen("abcd ", ART_SPAM);
  SPUR = true;
  bewerten("abcd ");
  SPUR = false;
  EXPECT_NE(bildschirm.find(kolvenix_test::FARBZEILE(FARBE_SPUR, "~~~ Anzahl: 1")),
            std::string::npos);
  EXPECT_NE(bildschirm.find("~~~ \xf5Spamwahrsch: 0.7"), std::string::npos);
  EXPECT_NE(bildschirm.find("Summwahrsch: 0.51333"), std::string::npos);
}

}  // namespace
