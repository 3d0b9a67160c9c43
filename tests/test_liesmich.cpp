// The readme display and the shipped readme files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "console/konsole.h"
#include "startup/liesmich.h"
#include "tests/harness.h"
#include "tests/ordner_fixture.h"

using namespace kolvenix;

namespace {

const std::string SEITENFRAGE = std::string(FARBE_SEITENFRAGE) + "Weiter?" +
                                std::string(59, ' ') + "Eingabetaste!" +
                                std::string(FARBE_RESET);

std::string kasten(const std::string& zeile) {
  return kolvenix_test::ZEILE(FARBE_KASTEN, zeile);
}

// Runs each test inside its own folder and without PATHNAME, so that the readme is looked for
// there. WEITER_TEXT and the environment belong to the whole process; both are put back so that a
// changed prompt or folder does not reach later tests.
class LiesmichTest : public kolvenix_test::OrdnerTest {
 protected:
  std::string weiter;

  void SetUp() override {
    OrdnerTest::SetUp();
    weiter = WEITER_TEXT;
    hineinwechseln();
    unsetenv("PATHNAME");
  }
  void TearDown() override {
    unsetenv("PATHNAME");
    WEITER_TEXT = weiter;
    OrdnerTest::TearDown();
  }
};

}  // namespace

TEST_F(LiesmichTest, OnlyRowsOfAsterisksInACommentStandOut) {
  const struct {
    std::string zeile;
    bool hervorgehoben;
  } faelle[] = {
      {"/*****/", true},
      {"/***", true},           // no end: the comment runs to the line's end
      {"/**", false},
      {"Text /****/ Mitte", true},
      {"Text /**** Mitte", false},
      {"/*** Wort ***/", false},
      {"/**/", false},
      {"/***/", false},         // a single asterisk
      {"ohne Kommentar", false},
      {"a */ b /****/ c", true}, // only "*/" after the "/*" counts
      {"/****/ /* x */", true},  // the first comment decides
      {"", false},
  };
  // The rows form one file and are displayed in one call, so the order of the lines is checked as
  // well.
  std::string inhalt;
  std::string erwartet;
  for (const auto& f : faelle) {
    inhalt += f.zeile + "\r\n";
    erwartet += f.hervorgehoben ? kasten(f.zeile) : f.zeile + "\r\n";
  }
  schreiben("liesmich.txt", inhalt);
  ZEIGEN_LIESMICH();
  EXPECT_EQ(bildschirm, erwartet);
}

// The word "weiter" in the prompt, in capital or small letters, selects liesmich.txt; without it
// readme.txt is shown. In the last row the word starts at the 80th character and is no longer
// seen.
TEST_F(LiesmichTest, ThePagePromptChoosesTheLanguage) {
  schreiben("liesmich.txt", "deutsch\r\n");
  schreiben("readme.txt", "english\r\n");
  const struct {
    std::string text;
    const char* gezeigt;
  } faelle[] = {
      {WEITER_TEXT, "deutsch\r\n"},
      {"Bitte WEITER mit Enter", "deutsch\r\n"},
      {"More? Press Enter", "english\r\n"},
      {"Wei ter", "english\r\n"},
      // Only the 79 characters of the prompt count.
      {std::string(79, ' ') + "weiter", "english\r\n"},
  };
  for (const auto& f : faelle) {
    WEITER_TEXT = f.text;
    bildschirm.clear();
    ZEIGEN_LIESMICH();
    EXPECT_EQ(bildschirm, f.gezeigt) << f.text;
  }
}

// Both files exist with different text, so the output tells which folder was used. A slash at the
// end of PATHNAME makes no difference, and a lone LF is shown as CR LF.
TEST_F(LiesmichTest, TheFolderComesFromPathname) {
  schreiben("doku/liesmich.txt", "aus doku\n");
  schreiben("liesmich.txt", "von hier\n");
  ZEIGEN_LIESMICH();
  EXPECT_EQ(bildschirm, "von hier\r\n");
  for (const char* wert : {"doku", "doku/"}) {
    setenv("PATHNAME", wert, 1);
    bildschirm.clear();
    ZEIGEN_LIESMICH();
    EXPECT_EQ(bildschirm, "aus doku\r\n") << wert;
  }
  // No readme there: nothing is shown.
  setenv("PATHNAME", "fehlt", 1);
  bildschirm.clear();
  ZEIGEN_LIESMICH();
  EXPECT_EQ(bildschirm, "");
}

// The count of 3 allows two lines before the first prompt. The line after a prompt is not counted,
// so the next page shows three. The answer "x" asks for a stop, but the readme is displayed to its
// end.
TEST_F(LiesmichTest, PagedToTheEndEvenAfterX) {
  SEITENZEILEN = 3;
  RESTZEILEN = 3;
  ZEILE_OFFEN = false;
  std::string inhalt;
  for (int i = 1; i <= 7; ++i) inhalt += "zeile " + std::to_string(i) + "\r\n";
  schreiben("liesmich.txt", inhalt);
  tippen("x\n\n");
  ZEIGEN_LIESMICH();
  EXPECT_EQ(bildschirm, "zeile 1\r\nzeile 2\r\n" + SEITENFRAGE +
                            "zeile 3\r\nzeile 4\r\nzeile 5\r\n" + SEITENFRAGE +
                            "zeile 6\r\nzeile 7\r\n");
}

// A line of 130 characters is shown as 100 and 30. The last line gets its line end although the
// file has none there.
TEST_F(LiesmichTest, ALongLineGoesOnInTheNextLine) {
  schreiben("liesmich.txt", std::string(100, 'a') + std::string(30, 'b') + "\r\nende");
  ZEIGEN_LIESMICH();
  EXPECT_EQ(bildschirm, std::string(100, 'a') + "\r\n" + std::string(30, 'b') +
                            "\r\nende\r\n");
}

// The program with "-": the shipped German readme, paged, nothing written.
TEST(LiesmichLauf, ShowsTheShippedReadmeAndEndsWithZero) {
  kolvenix_test::LAUF lauf;
  lauf.argumente = {"-"};
  // The readme comes from the shipped data folder, while the language file is copied into the
  // folder of the run.
  lauf.umgebung["PATHNAME"] = kolvenix_test::QUELLORDNER() + "/data";
  lauf.dateien["kolvenix.txt"] =
      kolvenix_test::DATEI_LESEN(kolvenix_test::QUELLORDNER() + "/data/kolvenix.txt");
  // The 20 empty answers are a reserve for the page prompts, since the end of input could stop the
  // run.
  lauf.eingabe = "1\n" + std::string(20, '\n');  // German, then the pages
  auto e = kolvenix_test::STARTEN(lauf);
  EXPECT_EQ(e.status, 0);
  std::string liesmich =
      kolvenix_test::DATEI_LESEN(kolvenix_test::QUELLORDNER() + "/data/liesmich.txt");
  auto zeilen = kolvenix_test::ZEILEN(liesmich);
  // Stops the test before zeilen[0] and zeilen[1] are used on a file that is too short.
  ASSERT_GT(zeilen.size(), 30u);
  // The first line of the readme must be a row of asterisks, as it is expected in the box colour.
  EXPECT_NE(e.ausgabe.find(kasten(zeilen[0])), std::string::npos);
  EXPECT_NE(e.ausgabe.find(zeilen[1] + "\r\n"), std::string::npos);
  EXPECT_NE(e.ausgabe.find(zeilen.back() + "\r\n"), std::string::npos);
  // The German page prompt of the shipped language file.
  EXPECT_NE(e.ausgabe.find(std::string(FARBE_SEITENFRAGE) + "Weiter?"), std::string::npos);
  // Only the language file and its new cache: no settings, no log.
  EXPECT_EQ(e.dateien.size(), 2u);
  EXPECT_EQ(e.dateien.count("kolvenix.spr"), 1u);
}

// Checks the shipped texts themselves: each line fits into 79 characters and ends with CR LF, and
// control bytes such as TABs are not allowed.
TEST(LiesmichDateien, FitTheConsoleAndNameEverySetting) {
  for (const char* name : {"liesmich.txt", "readme.txt"}) {
    SCOPED_TRACE(name);
    std::string text =
        kolvenix_test::DATEI_LESEN(kolvenix_test::QUELLORDNER() + "/data/" + name);
    // With an empty text size() - 2 would wrap round and substr would throw.
    ASSERT_FALSE(text.empty());
    // As the file ends with CR LF, the search in the loop finds an end for the last line too.
    ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
    std::size_t anfang = 0;
    int nummer = 0;
    while (anfang < text.size()) {
      std::size_t ende = text.find("\r\n", anfang);
      ASSERT_NE(ende, std::string::npos);
      std::string zeile = text.substr(anfang, ende - anfang);
      ++nummer;
      EXPECT_LE(zeile.size(), 79u) << nummer;
      for (char z : zeile) {
        // The cast is needed where char is signed: an umlaut such as 0x81 would be negative and
        // fail the comparison with 0x20.
        EXPECT_GE(static_cast<unsigned char>(z), 0x20) << nummer;
        // Code page 850 umlauts only, never UTF-8.
        EXPECT_NE(static_cast<unsigned char>(z), 0xC3) << nummer;
      }
      anfang = ende + 2;
    }
    // Each setting must appear as its letter between two blanks and "=" with two blanks. There is
    // no entry for j.
    for (char c = 'a'; c <= 'z'; ++c) {
      if (c == 'j') continue;
      EXPECT_NE(text.find(std::string("  ") + c + "=  "), std::string::npos) << c;
    }
    EXPECT_NE(text.find("POP3"), std::string::npos);
  }
  std::string deutsch =
      kolvenix_test::DATEI_LESEN(kolvenix_test::QUELLORDNER() + "/data/liesmich.txt");
  EXPECT_NE(deutsch.find("verschl\x81sselt"), std::string::npos);
}
