// The daily log and its index of kept days.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "console/protokoll.h"
#include "include/records.h"
#include "startup/hauptprogramm.h"
#include "startup/parameter.h"
#include "tests/harness.h"
#include "tests/ordner_fixture.h"

using namespace kolvenix;
using kolvenix_test::FARBZEILE;
namespace fs = std::filesystem;

namespace {

// Every test runs against a fixed day, an emptied message store with three short texts, and a
// program return code of 0. Expected screen output can therefore be spelled out as M19 or M20,
// whatever the real message texts are.
class ProtokollTest : public kolvenix_test::OrdnerTest {
 protected:
  void SetUp() override {
    OrdnerTest::SetUp();
    setzen_vorgaben();
    als_datenordner();
    // The first eight digits are today's date for the log code: they name 20240301.log and form
    // the index entry. As 2024 is a leap year, yesterday is 20240229, which the expiry cases rely
    // on.
    STARTZEIT = "20240301235900123";
    PROGRAMM_RC = 0;
    speicher::leeren();
    MULTI_EINTRAGEN_TEXT(1, 19, "M19");
    MULTI_EINTRAGEN_TEXT(1, 20, "M20");
    MULTI_EINTRAGEN_TEXT(1, 141, "M141");
  }
  void TearDown() override {
    // This also runs after tests that have closed the log themselves or never got it open, so
    // closing must tolerate both. It comes before the base class tears down, while the log's
    // folder is still in use.
    NACHBEREITEN_PROTOKOLL();
    speicher::leeren();
    OrdnerTest::TearDown();
  }
};

TEST_F(ProtokollTest, FirstStartCreatesIndexAndLog) {
  // Set-up reports 0 or 1, so starting at -1 proves that the call really stored a result.
  int32_t RC = -1;
  VORBEREITEN_PROTOKOLL(RC);
  EXPECT_EQ(RC, 0);
  EXPECT_TRUE(protokoll_offen());
  EXPECT_EQ(lesen("kolvenix.log"), "20240301\r\n");
  // Text pieces are joined as they come; only protokoll_zeilenende adds the CR LF, so two calls
  // give one line.
  protokoll_text("eine ");
  protokoll_text("Zeile");
  protokoll_zeilenende();
  NACHBEREITEN_PROTOKOLL();
  EXPECT_FALSE(protokoll_offen());
  EXPECT_EQ(lesen("20240301.log"), "eine Zeile\r\n");
  EXPECT_EQ(bildschirm, "");
}

// A signal while a same-line question waits: the question's log line is
// written out, so the log shows where the program was stopped.
TEST_F(ProtokollTest, PendingLineIsWrittenForASignal) {
  int32_t RC = -1;
  VORBEREITEN_PROTOKOLL(RC);
  ASSERT_EQ(RC, 0);
  protokoll_text("Frage? ");
  // The file is read while the log is still open, so this call must both end the line and get it
  // onto the disk.
  protokoll_notfall_schreiben();
  EXPECT_EQ(lesen("20240301.log"), "Frage? \r\n");
}

// Which dates of the index are kept, rewritten or expired, for b= around the
// boundaries; the rewritten index holds the kept dates in reverse order.
TEST_F(ProtokollTest, ExpiryAndDateChecks) {
  // b is the age in days up to which a log is kept: with b=1 on 20240301, 20240229 stays and
  // 20240228 goes. The index is rewritten, and so reversed, only if a date expires or is invalid.
  // Today is appended at the end unless it is among the kept dates, which is why b=-1 first
  // removes 20240301 and then lists it again.
  const struct {
    const char* name;
    int32_t b;
    std::string index;
    std::string danach;
    std::vector<std::string> geloescht;
  } faelle[] = {
      {"b=1 drops the day before yesterday", 1, "20240229\r\n20240301\r\n20240228\r\n",
       "20240301\r\n20240229\r\n", {"20240228"}},
      {"nothing expired: index kept as it was", 1, "20240229\r\n20240301\r\n",
       "20240229\r\n20240301\r\n", {}},
      {"today added to a kept index", 5, "20240225\r\n", "20240225\r\n20240301\r\n", {}},
      {"dates on one line read the same", 1, "2024022920240301", "2024022920240301", {}},
      {"b=0 keeps only today", 0, "20240301\r\n20240229\r\n", "20240301\r\n", {"20240229"}},
      {"b below 0 expires today too", -1, "20240301\r\n", "20240301\r\n", {"20240301"}},
      {"future dates are kept", 0, "20250101\r\n", "20250101\r\n20240301\r\n", {}},
      {"leap day of a leap year only", 400, "20230229\r\n20240229\r\n20000229\r\n19000229\r\n",
       "20240229\r\n20240301\r\n", {"20000229"}},
      {"impossible dates are dropped", 10000,
       "20241301\r\n20240140\r\n20240431\r\n00000101\r\n2024-3-1\r\n20240300\r\n..\\..\\x\r\n2024",
       "20240301\r\n", {}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    for (const auto& e : fs::directory_iterator(ordner)) fs::remove_all(e.path());
    PARAMETER.AUFBEWAHRUNG_TAGE = f.b;
    schreiben("kolvenix.log", f.index);
    // The same five logs exist in each case, listed in the index or not. With b=0, 20240228.log is
    // older than allowed but stays, because deletion goes by the index and not by the folder's
    // contents.
    for (const char* d : {"20240228", "20240229", "20240301", "20000229", "20250101"})
      schreiben(std::string(d) + ".log", "alt\r\n");
    int32_t RC = -1;
    VORBEREITEN_PROTOKOLL(RC);
    EXPECT_EQ(RC, 0);
    EXPECT_EQ(lesen("kolvenix.log"), f.danach);
    for (const char* d : {"20240228", "20240229", "20240301", "20000229", "20250101"}) {
      bool weg = std::find(f.geloescht.begin(), f.geloescht.end(), d) != f.geloescht.end();
      // Today's log is opened again after its deletion: empty, not gone.
      if (weg && std::string(d) == "20240301")
        EXPECT_EQ(lesen("20240301.log"), "");
      else
        EXPECT_EQ(vorhanden(std::string(d) + ".log"), !weg) << d;
    }
    // The log must be closed before the next round empties the folder and sets up again.
    NACHBEREITEN_PROTOKOLL();
  }
  EXPECT_EQ(bildschirm, "");
}

// The expected text also shows that both openings append: "frueher" survives the first and "offen"
// the second.
TEST_F(ProtokollTest, TodaysLogIsAppendedAndAReopenClosesTheOldOne) {
  schreiben("20240301.log", "frueher\r\n");
  int32_t RC = -1;
  VORBEREITEN_PROTOKOLL(RC);
  protokoll_text("offen");
  // A second set-up without an end in between (a failed cycle) closes and
  // completes what the first one left.
  VORBEREITEN_PROTOKOLL(RC);
  protokoll_text("zwei");
  protokoll_zeilenende();
  NACHBEREITEN_PROTOKOLL();
  EXPECT_EQ(lesen("20240301.log"), "frueher\r\noffen\r\nzwei\r\n");
}

TEST_F(ProtokollTest, UnwritableIndexWithRepeatGivesMask80AndDeletesNothing) {
  fs::create_directory(ordner / "kolvenix.log");  // can be neither read nor replaced
  schreiben("20240101.log", "alt");
  // Nothing is typed in this test, so with -1 the set-up has to show M19 and return 1 without
  // waiting for an answer.
  PARAMETER.WIEDERHOLUNG_MINUTEN = -1;
  int32_t RC = -1;
  VORBEREITEN_PROTOKOLL(RC);
  EXPECT_EQ(RC, 1);
  EXPECT_EQ(PROGRAMM_RC, RC_PROTOKOLLINDEX);
  EXPECT_FALSE(protokoll_offen());
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_FRAGE, "M19"));
  // Expiry works from the dates read out of the index; as that cannot be read, even a log 60 days
  // old is left alone.
  EXPECT_TRUE(vorhanden("20240101.log"));
}

TEST_F(ProtokollTest, UnopenableLogGivesMessage20) {
  // A directory with the log's name makes opening it fail. The index is written before that step,
  // so it already lists today although the set-up returns 1.
  fs::create_directory(ordner / "20240301.log");
  SPUR = true;
  int32_t RC = -1;
  VORBEREITEN_PROTOKOLL(RC);
  EXPECT_EQ(RC, 1);
  EXPECT_EQ(lesen("kolvenix.log"), "20240301\r\n");
  EXPECT_EQ(bildschirm,
            FARBZEILE(FARBE_SPUR, ">>> Vorbereiten_protokoll:") +
            FARBZEILE(FARBE_MELDUNG, "M20 (1070)") +
            FARBZEILE(FARBE_SPUR, "<<< Vorbereiten_protokoll: 1"));
}

// The early way out, before any log is opened: the index question, then
// the exit line with the error.
TEST_F(ProtokollTest, UnwritableIndexIsTracedWithItsCode) {
  fs::create_directory(ordner / "kolvenix.log");
  PARAMETER.WIEDERHOLUNG_MINUTEN = -1;
  SPUR = true;
  int32_t RC = -1;
  VORBEREITEN_PROTOKOLL(RC);
  // Tracing is switched off before the teardown, whose closing call would otherwise trace as well.
  SPUR = false;
  EXPECT_EQ(RC, 1);
  EXPECT_EQ(bildschirm,
            FARBZEILE(FARBE_SPUR, ">>> Vorbereiten_protokoll:") +
            FARBZEILE(FARBE_FRAGE, "M19") +
            FARBZEILE(FARBE_SPUR, "<<< Vorbereiten_protokoll: 1"));
}

// Of the four trace lines only the entry into Nachbereiten_protokoll reaches the file, since the
// log is still open then. Its exit line comes after the closing and goes to the screen alone, as
// do both lines of the set-up.
TEST_F(ProtokollTest, TraceLinesOfTheSetUpStayOffTheLog) {
  SPUR = true;
  int32_t RC = -1;
  VORBEREITEN_PROTOKOLL(RC);
  NACHBEREITEN_PROTOKOLL();
  SPUR = false;
  EXPECT_EQ(lesen("20240301.log"), ">>> Nachbereiten_protokoll:\r\n");
  EXPECT_EQ(bildschirm,
            FARBZEILE(FARBE_SPUR, ">>> Vorbereiten_protokoll:") +
            FARBZEILE(FARBE_SPUR, "<<< Vorbereiten_protokoll: 0") +
            FARBZEILE(FARBE_SPUR, ">>> Nachbereiten_protokoll:") +
            FARBZEILE(FARBE_SPUR, "<<< Nachbereiten_protokoll"));
}

}  // namespace
