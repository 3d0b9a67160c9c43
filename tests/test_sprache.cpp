// The language set-up at the start of a cycle, and the daily log, as a user
// sees them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "console/konsole.h"
#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "console/sprache.h"
#include "kolvenix_version.h"
#include "tests/harness.h"
#include "tests/ordner_fixture.h"

using namespace kolvenix;
using kolvenix_test::ERGEBNIS;
using kolvenix_test::LAUF;
using kolvenix_test::OHNE_KAESTEN;
using kolvenix_test::STARTEN;
using kolvenix_test::TESTSPRACHDATEI;
using kolvenix_test::FARBZEILE;
using kolvenix_test::ZEILEN;
namespace fs = std::filesystem;

namespace {

const std::string BANNER = FARBZEILE(FARBE_HINWEIS, " KOLVENIX " KOLVENIX_VERSION, false);
std::string gelb(const std::string& t) { return FARBZEILE(FARBE_FRAGE, t, false); }
std::string rot(const std::string& t) { return FARBZEILE(FARBE_MELDUNG, t, false); }
// The cache tag: the program's version padded with blanks to 8 bytes.
const std::string TAG = [] {
  std::string tag = KOLVENIX_VERSION;
  tag.resize(8, ' ');
  return tag;
}();

// Two languages; message n reads "D<n>" or "E<n>".
std::string zweisprachig(const std::string& version = KOLVENIX_VERSION) {
  std::string datei = version + "\r\n1 Deutsch\r\n2 English\r\n";
  for (int n = 1; n <= kolvenix_test::LETZTE_MELDUNG; ++n)
    datei += "#" + std::to_string(n) + "\r\n1 D" + std::to_string(n) + "\r\n2 E" +
             std::to_string(n) + "\r\n";
  return datei;
}

const std::string MENUE = gelb("1: Deutsch") + "\r\n" + gelb("2: English") + "\r\n" + gelb("???");

// The count line of a session over the empty folder "mail".
std::string leer(const std::string& sprache) {
  return FARBZEILE(FARBE_HINWEIS, sprache + "29 \"mail\"!");
}

// A run that reaches the session, which has no mail to read; no page
// prompt comes between the boxes and the final prompt.
LAUF leerlauf() {
  LAUF lauf;
  lauf.dateien["kolvenix.prm"] = kolvenix_test::LEERLAUFEINSTELLUNGEN() + "z=0\r\n";
  lauf.dateien["kolvenix.bas"] = "";  // an empty word base, no notice
  lauf.ordner = {"mail"};
  return lauf;
}

TEST(Sprachwahl, MenuUntilAListedNumberThenCacheForTheNextStart) {
  LAUF lauf = leerlauf();
  lauf.dateien["kolvenix.txt"] = zweisprachig();
  lauf.eingabe = "\n0\n3\nzwei\n2\n\n";
  ERGEBNIS e = STARTEN(lauf);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(OHNE_KAESTEN(e.ausgabe),
            BANNER + "\r\n" + MENUE + MENUE + MENUE + MENUE + MENUE + leer("E") + gelb("E4"));
  ASSERT_TRUE(e.dateien.count("kolvenix.spr"));
  EXPECT_EQ(e.dateien["kolvenix.spr"].substr(0, 12), TAG + std::string("\2\0\0\0", 4));

  // The cache alone is enough, and it remembers the language.
  LAUF zweiter = leerlauf();
  zweiter.dateien["kolvenix.spr"] = e.dateien["kolvenix.spr"];
  zweiter.eingabe = "\n";
  ERGEBNIS z = STARTEN(zweiter);
  EXPECT_EQ(z.status, 0);
  EXPECT_EQ(OHNE_KAESTEN(z.ausgabe), BANNER + "\r\n" + leer("E") + gelb("E4"));
}

TEST(Sprachwahl, CacheWithAnotherTagIsReplaced) {
  LAUF lauf = leerlauf();
  lauf.dateien["kolvenix.txt"] = zweisprachig();
  lauf.dateien["kolvenix.spr"] = std::string("3.2.2   \0\0\0\0", 12);
  lauf.eingabe = "1\n\n";
  ERGEBNIS e = STARTEN(lauf);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(OHNE_KAESTEN(e.ausgabe), BANNER + "\r\n" + MENUE + leer("D") + gelb("D4"));
  EXPECT_EQ(e.dateien["kolvenix.spr"].substr(0, 12), TAG + std::string("\1\0\0\0", 4));
}

TEST(Sprachwahl, UnusableLanguageFileEndsTheCycleWithMask40) {
  const struct {
    const char* name;
    std::string datei;  // "" for no file
    std::string eingabe;
    std::string ausgabe;
  } faelle[] = {
      {"other version", zweisprachig("3.2.2"), "2\n\n", MENUE + rot("E1") + "\r\n" + gelb("E4")},
      {"missing", "", "\n",
       rot("FEHLER            202 in Multi-Datei!") + "\r\n" +
           rot("Textdatei \"kolvenix.txt\" fehlerhaft (1)!") + "\r\n" + gelb("???")},
      {"text line out of order", KOLVENIX_VERSION "\r\n1 Test\r\n#1\r\n1 M1\r\n#2\r\n2 M2\r\n", "\n",
       rot("FEHLER            156 in Multi-Datei, Zeile 5!") + "\r\n" +
           rot("Textdatei \"kolvenix.txt\" fehlerhaft (2)!") + "\r\n" + gelb("")},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    LAUF lauf;
    lauf.dateien["kolvenix.prm"] = kolvenix_test::TESTEINSTELLUNGEN();
    lauf.dateien["kolvenix.bas"] = "";  // an empty word base, no notice
    if (!f.datei.empty()) lauf.dateien["kolvenix.txt"] = f.datei;
    lauf.eingabe = f.eingabe;
    ERGEBNIS e = STARTEN(lauf);
    EXPECT_EQ(e.status, 0x40);
    EXPECT_EQ(e.ausgabe, BANNER + "\r\n" + f.ausgabe);
    EXPECT_FALSE(e.dateien.count("kolvenix.spr"));
    EXPECT_EQ(e.dateien.size(), f.datei.empty() ? 2u : 3u);  // no cache, no log
  }
}

TEST(Sprachwahl, EndOfInputAtTheMenuStopsLikeSlashStar) {
  for (const char* eingabe : {"", "5\n", "/*\n"}) {
    LAUF lauf;
    lauf.dateien["kolvenix.prm"] = kolvenix_test::TESTEINSTELLUNGEN();
    lauf.dateien["kolvenix.bas"] = "";  // an empty word base, no notice
    lauf.dateien["kolvenix.txt"] = zweisprachig();
    lauf.eingabe = eingabe;
    ERGEBNIS e = STARTEN(lauf);
    EXPECT_EQ(e.status, 232) << eingabe;
    EXPECT_EQ(e.dateien.size(), 3u) << eingabe;  // no cache, no log
  }
}

TEST(Sprachwahl, CacheThatCannotBeCreatedIsNoError) {
  LAUF lauf = leerlauf();
  lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
  lauf.dateien["kolvenix.spr/x"] = "";  // a folder in the cache's place
  lauf.eingabe = "\n";
  ERGEBNIS e = STARTEN(lauf);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(OHNE_KAESTEN(e.ausgabe), BANNER + "\r\n" + leer("M") + gelb("M4"));
}

TEST(Tageslog, CopyOfTheDialogueWithoutColoursAndTheIndex) {
  LAUF lauf = leerlauf();
  lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
  lauf.dateien["kolvenix.log"] = "19990101\r\n";  // long expired
  lauf.dateien["19990101.log"] = "alt\r\n";
  lauf.eingabe = "\n";
  ERGEBNIS e = STARTEN(lauf);
  EXPECT_EQ(e.status, 0);
  std::string log_name;
  for (const auto& [name, inhalt] : e.dateien)
    if (name.size() == 12 && name.ends_with(".log") && name != "kolvenix.log") log_name = name;
  ASSERT_FALSE(log_name.empty());
  const std::string tag = log_name.substr(0, 8);
  EXPECT_EQ(e.dateien["kolvenix.log"], tag + "\r\n");
  EXPECT_FALSE(e.dateien.count("19990101.log"));
  auto zeilen = ZEILEN(e.dateien[log_name]);
  // The banner, the start time, the count line and the quantities box;
  // the settings box stays on the screen.
  ASSERT_EQ(zeilen.size(), 9u);
  EXPECT_EQ(zeilen[0], " KOLVENIX " KOLVENIX_VERSION);
  EXPECT_EQ(zeilen[1].substr(0, 15),
            "M3: " + tag.substr(0, 4) + "-" + tag.substr(4, 2) + "-" + tag.substr(6, 2) + " ");
  EXPECT_EQ(zeilen[2], "M29 \"mail\"!");
  EXPECT_EQ(zeilen[3], "+--------+");
  EXPECT_EQ(zeilen[4], "|M149 0 B|");
  EXPECT_EQ(zeilen[8], "+--------+");
  EXPECT_EQ(e.dateien[log_name].find('\x1b'), std::string::npos);
}

TEST(Tageslog, UnwritableIndexAsksAgainUntilTheInputEnds) {
  LAUF lauf;
  lauf.dateien["kolvenix.prm"] = kolvenix_test::TESTEINSTELLUNGEN();
  lauf.dateien["kolvenix.bas"] = "";  // an empty word base, no notice
  lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
  lauf.dateien["kolvenix.log/x"] = "";
  lauf.eingabe = "\n";
  ERGEBNIS e = STARTEN(lauf);
  EXPECT_EQ(e.status, 232);
  const std::string frage = gelb("M19") + "\r\n" + FARBZEILE(FARBE_ANKUENDIGUNG, "M141");
  EXPECT_EQ(e.ausgabe, BANNER + "\r\n" + frage + frage);
}

// The page prompt takes message 141, cut or filled to 79 characters.
class SeitenfrageTest : public kolvenix_test::OrdnerTest {
 protected:
  void SetUp() override {
    OrdnerTest::SetUp();
    hineinwechseln();
    speicher::leeren();
  }
  void TearDown() override {
    speicher::leeren();
    OrdnerTest::TearDown();
  }
  int32_t laden(const std::string& datei) {
    fs::remove("kolvenix.spr");
    speicher::leeren();
    schreiben("kolvenix.txt", datei);
    int32_t RC = -1;
    EINLESEN_SPRACHDATEI("", RC);
    return RC;
  }
};

TEST_F(SeitenfrageTest, Message141BecomesThePagePrompt) {
  const std::string kopf = KOLVENIX_VERSION "\r\n1 Test\r\n";
  const struct {
    const char* name;
    std::string text141;  // as written behind "1 "; "-" for no text line
    std::string prompt;
  } faelle[] = {
      {"short", "Weiter", "Weiter" + std::string(73, ' ')},
      {"long", std::string(100, 'w'), std::string(79, 'w')},
      {"no text", "-", std::string(79, ' ')},
  };
  auto block = [](int n, const std::string& text) {
    return "#" + std::to_string(n) + "\r\n" + (text == "-" ? "" : "1 " + text + "\r\n");
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    std::string datei = kopf;
    for (int n = 1; n <= kolvenix_test::LETZTE_MELDUNG; ++n) datei += block(n, n == 141 ? f.text141 : "x");
    EXPECT_EQ(laden(datei), 0);
    EXPECT_EQ(WEITER_TEXT, f.prompt);
    EXPECT_TRUE(fs::exists("kolvenix.spr"));
  }
  // Without any text the store is empty and the prompt shows its "???".
  EXPECT_EQ(laden(kopf + "#\r\n"), 0);
  EXPECT_EQ(WEITER_TEXT, "???" + std::string(76, ' '));

  // A file of another version leaves the prompt as it was and writes no
  // cache.
  const std::string davor = WEITER_TEXT;
  EXPECT_EQ(laden("3.2.4\r\n1 Test\r\n#\r\n1 alt\r\n"), 5);
  EXPECT_EQ(WEITER_TEXT, davor);
  EXPECT_EQ(TTT(1), "alt");
  EXPECT_FALSE(fs::exists("kolvenix.spr"));
  EXPECT_EQ(bildschirm, "");
}

// The trace of the language set-up on each way out: the exit line with the
// code, except after a failure of the texts themselves, which leaves
// without one.
TEST_F(SeitenfrageTest, TraceLinesOnEveryWayOut) {
  const std::string gut = KOLVENIX_VERSION "\r\n1 Test\r\n#\r\n1 x\r\n";
  const std::string rein = FARBZEILE(FARBE_SPUR, ">>> Einlesen_sprachdatei:");
  auto raus = [](int32_t rc) {
    return FARBZEILE(FARBE_SPUR, "<<< Einlesen_sprachdatei: " + std::to_string(rc));
  };
  const struct {
    const char* name;
    std::string datei;  // "" for no file
    bool mit_cache;     // the cache of the good file lies beside it
    int32_t rc;
    std::string zwischen;  // shown between the entry and the exit line
    bool ausgang;
  } faelle[] = {
      {"texts", gut, false, 0, "", true},
      {"cache", "", true, 0, "", true},
      {"other version", "3.2.4\r\n1 Test\r\n#\r\n1 alt\r\n", false, 5, "", true},
      {"missing", "", false, 1,
       FARBZEILE(FARBE_MELDUNG, "FEHLER            202 in Multi-Datei!") +
           FARBZEILE(FARBE_MELDUNG, "Textdatei \"kolvenix.txt\" fehlerhaft (1)!"),
       false},
      {"text line out of order", KOLVENIX_VERSION "\r\n1 Test\r\n#1\r\n1 M1\r\n#2\r\n2 M2\r\n",
       false, 1,
       FARBZEILE(FARBE_MELDUNG, "FEHLER            156 in Multi-Datei, Zeile 5!") +
           FARBZEILE(FARBE_MELDUNG, "Textdatei \"kolvenix.txt\" fehlerhaft (2)!"),
       false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    fs::remove("kolvenix.txt");
    fs::remove("kolvenix.spr");
    speicher::leeren();
    if (f.mit_cache) {
      ASSERT_EQ(laden(gut), 0);
      fs::remove("kolvenix.txt");
    }
    if (!f.datei.empty()) schreiben("kolvenix.txt", f.datei);
    bildschirm.clear();
    SPUR = true;
    int32_t RC = -1;
    EINLESEN_SPRACHDATEI("", RC);
    SPUR = false;
    EXPECT_EQ(RC, f.rc);
    EXPECT_EQ(bildschirm, rein + f.zwischen + (f.ausgang ? raus(f.rc) : ""));
  }
}

}  // namespace
