// The message store: lookups, growth of slot tables and text areas.
#include <gtest/gtest.h>

#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "tests/konsole_fixture.h"
#include "tests/speicher_fixture.h"

using namespace kolvenix;
using kolvenix_test::ZEILE;
using kolvenix_test::KonsoleTest;

namespace {

// Looks into speicher::SPRACHTABELLE for sizes that texts alone don't show: S, the slot count
// shared by all languages, and the size of one language's text area.
class SpeicherTest : public kolvenix_test::LeererSpeicherTest {
 protected:
  static int32_t S() { return speicher::SPRACHTABELLE.S; }
  static std::size_t gebiet(int32_t k) {
    return speicher::SPRACHTABELLE.sprachen.at(static_cast<std::size_t>(k - 1)).gebiet.size();
  }
};

TEST_F(SpeicherTest, LookupOutsideTheStoreGivesQuestionMarks) {
  EXPECT_EQ(TTT(1), "???");
  // Storing number 154 makes 200 slots, so 1 to 200 are inside the store and give an empty text
  // when unfilled; only numbers outside give question marks.
  MULTI_EINTRAGEN_TEXT(1, 154, "letzte");
  EXPECT_EQ(S(), 200);
  const struct {
    int32_t n;
    const char* text;
  } faelle[] = {{0, "???"}, {-5, "???"}, {1, ""}, {154, "letzte"},
                {199, ""},  {200, ""},   {201, "???"}};
  for (const auto& f : faelle) EXPECT_EQ(TTT(f.n), f.text) << f.n;
  AKTUELLE_SPRACHE = 2;  // not one of the store's languages
  EXPECT_EQ(TTT(154), "???");
}

TEST_F(SpeicherTest, SlotTablesGrowInStepsOfHundredForEveryLanguage) {
  const struct {
    int32_t n;
    int32_t S;
  } schritte[] = {{1, 100}, {100, 100}, {101, 200}, {250, 300}, {120, 300}};
  // The slot count is rounded up to a full hundred, so 101 gives 200 and 250 gives 300; a later
  // 120 does not shrink it.
  for (const auto& s : schritte) {
    MULTI_EINTRAGEN_TEXT(2, s.n, "x");
    EXPECT_EQ(S(), s.S) << s.n;
  }
  AKTUELLE_SPRACHE = 1;  // language 1 has the same slots, all empty
  EXPECT_EQ(TTT(300), "");
  EXPECT_EQ(TTT(301), "???");
}

TEST_F(SpeicherTest, NewLanguagesStartEmpty) {
  // Storing in language 3 also creates languages 1 and 2.
  MULTI_EINTRAGEN_TEXT(3, 1, "drei");
  int32_t L = -1;
  MULTI_ERFRAGEN_SPRACHANZAHL(L);
  EXPECT_EQ(L, 3);
  for (int32_t k : {1, 2}) {
    AKTUELLE_SPRACHE = k;
    EXPECT_EQ(TTT(1), "");
  }
  AKTUELLE_SPRACHE = 3;
  EXPECT_EQ(TTT(1), "drei");
}

TEST_F(SpeicherTest, LongTextGrowsTheAreaAndComesBackWhole) {
  std::string lang(2500, 'a');
  lang[0] = 'A';
  lang.back() = 'Z';
  MULTI_EINTRAGEN_TEXT(1, 7, "kurz");
  EXPECT_EQ(gebiet(1), 1000u);
  // The 4 characters already stored and 2500 more do not fit in 2000, so the area goes from 1000
  // to 3000.
  MULTI_EINTRAGEN_TEXT(1, 8, lang);
  EXPECT_EQ(gebiet(1), 3000u);
  EXPECT_EQ(TTT(8), lang);
  EXPECT_EQ(TTT(7), "kurz");  // earlier texts survive the growth
}

TEST_F(SpeicherTest, StoringTwiceKeepsTheSecondAndReusesTheSpace) {
  // Together these texts hold 40000 characters; the area can stay at 1000 only if the space of
  // replaced texts is used again.
  for (int i = 0; i < 100; ++i) MULTI_EINTRAGEN_TEXT(1, 5, std::string(400, static_cast<char>('a' + i % 26)));
  EXPECT_EQ(TTT(5), std::string(400, static_cast<char>('a' + 99 % 26)));
  EXPECT_EQ(gebiet(1), 1000u);
}

TEST_F(SpeicherTest, LanguageAboveThousandIsRefused) {
  MULTI_EINTRAGEN_TEXT(1, 1, "eins");
  MULTI_EINTRAGEN_TEXT(1001, 1, "zu viel");
  EXPECT_EQ(bildschirm, ZEILE(FARBE_MELDUNG, "FEHLER            393 in Multi-Datei!"));
  int32_t L = 0;
  MULTI_ERFRAGEN_SPRACHANZAHL(L);
  // The refused call must not have created languages 2 to 1000 on the way.
  EXPECT_EQ(L, 1);
  EXPECT_EQ(TTT(1), "eins");
}

TEST_F(SpeicherTest, LanguageChoiceCountAndRemoval) {
  int32_t anzahl = 42;
  MULTI_ERFRAGEN_SPRACHANZAHL(anzahl);
  MULTI_ERFRAGEN_PLATZANZAHL(anzahl);
  MULTI_SETZEN_SPRACHE(1);
  MULTI_STREICHEN_TEXT(1);
  EXPECT_EQ(anzahl, 42);  // an empty store answers nothing
  EXPECT_EQ(AKTUELLE_SPRACHE, 1);

  // Three numbers stay empty, yet the count below is 154: it is the highest filled number, not how
  // many are filled (151).
  for (int32_t n = 1; n <= 154; ++n)
    if (n != 26 && n != 55 && n != 73) {
      MULTI_EINTRAGEN_TEXT(1, n, "d" + std::to_string(n));
      MULTI_EINTRAGEN_TEXT(2, n, "e" + std::to_string(n));
    }
  MULTI_ERFRAGEN_PLATZANZAHL(anzahl);
  EXPECT_EQ(anzahl, 154);

  MULTI_SETZEN_SPRACHE(0);
  MULTI_SETZEN_SPRACHE(3);
  EXPECT_EQ(AKTUELLE_SPRACHE, 1);
  MULTI_SETZEN_SPRACHE(2);
  EXPECT_EQ(TTT(26), "");
  EXPECT_EQ(TTT(154), "e154");

  // Language 2 is chosen here, but the text is removed from both languages, so language 1 loses it
  // too and the count falls to 153.
  MULTI_STREICHEN_TEXT(154);
  MULTI_STREICHEN_TEXT(201);  // outside: nothing happens
  EXPECT_EQ(TTT(154), "");
  MULTI_SETZEN_SPRACHE(1);
  EXPECT_EQ(TTT(154), "");
  MULTI_ERFRAGEN_PLATZANZAHL(anzahl);
  EXPECT_EQ(anzahl, 153);
  EXPECT_EQ(TTT(153), "d153");
}

}  // namespace
