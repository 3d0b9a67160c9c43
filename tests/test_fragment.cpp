// Saved mails: the file of the day and its counter file "kolvenix.n".
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console/meldungsspeicher.h"
#include "console/zeilenliste.h"
#include "include/gemeinsam.h"
#include "pass/fragment.h"
#include "startup/parameter.h"
#include "tests/harness.h"
#include "tests/ordner_fixture.h"
#include "tests/speicher_fixture.h"

using namespace kolvenix;
using kolvenix_test::FARBZEILE;
namespace fs = std::filesystem;

namespace {

// Tests run in a folder with a subfolder "mail", a start time on 20250131 and a newly set up line
// list, so the expected file names and counters can be written out literally.
class FragmentTest : public kolvenix_test::MitOrdner<kolvenix_test::TestspracheTest> {
 protected:
  void SetUp() override {
    MitOrdner::SetUp();
    // A save does not create this folder: without it the mail is reported instead of written, as
    // AFileThatCannotBeWrittenIsReported shows.
    fs::create_directory(ordner / "mail");
    setzen_vorgaben();
    als_datenordner();
    // The first eight digits are the day that the expected names and counter lines carry; the time
    // of day behind them appears in neither.
    STARTZEIT = "20250131081500123";
    // ROHZEILEN outlives a single test, so the list left by an earlier one is released before a
    // new one is set up.
    VK_FREIGEBEN_LISTE(ROHZEILEN);
    VK_ANLEGEN_LISTE(ROHZEILEN, 100);
  }
  // The files of the folder "mail" with their contents.
  std::map<std::string, std::string> gespeichert() {
    // The map sorts by name, so comparisons do not depend on the unspecified order in which
    // directory_iterator delivers the files.
    std::map<std::string, std::string> dateien;
    for (const auto& e : fs::directory_iterator(ordner / "mail"))
      dateien[e.path().filename().string()] = lesen("mail/" + e.path().filename().string());
    return dateien;
  }
  void zeilen(const std::vector<std::string>& rohzeilen) {
    // Without this the lines of several calls would add up; zeilen({}) relies on it to give a mail
    // without lines.
    VK_LEEREN_LISTE(ROHZEILEN);
    for (const std::string& z : rohzeilen) VK_ANHAENGEN_ELEMENT(ROHZEILEN, z);
  }
  // Saves what ROHZEILEN holds and leaves it there, so a second call without zeilen() writes the
  // same mail under the next free number.
  void speichern() {
    int32_t rc = 4711;
    ABSPEICHERN_FRAGMENT(rc);
    EXPECT_EQ(rc, 4711);  // neither read nor written
  }
};

TEST_F(FragmentTest, CounterFileAndNameOfTheSavedMail) {
  const struct {
    const char* fall;
    std::string vorher;  // "" for no counter file
    // Age up to which a date is kept, counted back from the start date: with 2, 20250129 stays and
    // 20250128 goes. A date after the start date, such as 20250201, stays too.
    int32_t tage;        // b=
    // Kept dates come in reverse order of reading, then the start date once at the end. Line ends
    // are CR LF even where the file read had a bare LF.
    std::string nachher;
    // The number is padded to three digits up to 999; from 1000 on it has four digits behind an
    // underscore.
    std::string name;
  } faelle[] = {
      {"first save ever", "", 1, "1\r\n20250131\r\n", "20250131.001"},
      {"same day goes on", "6\r\n20250131\r\n", 1, "7\r\n20250131\r\n", "20250131.007"},
      {"a later day starts at 1", "41\r\n20250130\r\n", 1, "1\r\n20250130\r\n20250131\r\n",
       "20250131.001"},
      {"999th of a day", "998\r\n20250131\r\n", 1, "999\r\n20250131\r\n", "20250131.999"},
      {"1000th of a day", "999\r\n20250131\r\n", 1, "1000\r\n20250131\r\n", "20250131._1000"},
      {"1001st of a day", "1000\r\n20250131\r\n", 1, "1001\r\n20250131\r\n",
       "20250131._1001"},
      {"kept dates come back reversed", "2\r\n20250201\r\n20250130\r\n", 1,
       "1\r\n20250130\r\n20250201\r\n20250131\r\n", "20250131.001"},
      {"b=0 expires every earlier day", "3\r\n20250130\r\n20250131\r\n", 0,
       "4\r\n20250131\r\n", "20250131.004"},
      {"older than b days", "3\r\n20250128\r\n20250129\r\n", 2,
       "1\r\n20250129\r\n20250131\r\n", "20250131.001"},
      {"a letter in line 1", "4x\r\n20250131\r\n", 1, "1\r\n20250131\r\n", "20250131.001"},
      {"an empty line 1", "\r\n20250131\r\n", 1, "1\r\n20250131\r\n", "20250131.001"},
      {"eight digits in line 1", "12345678\r\n20250131\r\n", 1, "1\r\n20250131\r\n",
       "20250131.001"},
      {"seven digits in line 1", "0000012\r\n20250131\r\n", 1, "13\r\n20250131\r\n",
       "20250131.013"},
      {"the start date twice", "4\r\n20250131\r\n20250131\r\n", 1, "5\r\n20250131\r\n",
       "20250131.005"},
      {"bad dates are dropped",
       "3\r\n2025013\r\n20251301\r\n20250230\r\nabc\r\n\r\n00000130\r\n20250129\r\n", 5,
       "1\r\n20250129\r\n20250131\r\n", "20250131.001"},
      {"a date line is cut to eight", "3\r\n2025013199\r\n", 1, "4\r\n20250131\r\n",
       "20250131.004"},
      {"LF lines and no last line end", "2\n20250131", 1, "3\r\n20250131\r\n",
       "20250131.003"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    // Mails left by the case before would occupy names of the same day, and the save would move on
    // to 002 where 001 is expected.
    fs::remove_all(ordner / "mail");
    fs::create_directory(ordner / "mail");
    fs::remove(ordner / "kolvenix.n");
    if (!f.vorher.empty()) schreiben("kolvenix.n", f.vorher);
    PARAMETER.AUFBEWAHRUNG_TAGE = f.tage;
    zeilen({"Subject: x", "", "body", "."});
    bildschirm.clear();
    speichern();
    EXPECT_EQ(lesen("kolvenix.n"), f.nachher);
    // Comparing the whole map also shows that no second file appeared. The empty line and the "."
    // are saved like other lines.
    EXPECT_EQ(gespeichert(),
              (std::map<std::string, std::string>{{f.name, "Subject: x\r\n\r\nbody\r\n.\r\n"}}));
    EXPECT_EQ(bildschirm, "");
  }
}

TEST_F(FragmentTest, TwoSavesInOneCycleAndAnEmptyMail) {
  zeilen({"a"});
  speichern();
  // A mail without lines still uses up a number and leaves a file of zero bytes.
  zeilen({});
  speichern();
  EXPECT_EQ(lesen("kolvenix.n"), "2\r\n20250131\r\n");
  EXPECT_EQ(gespeichert(), (std::map<std::string, std::string>{{"20250131.001", "a\r\n"},
                                                               {"20250131.002", ""}}));
}

TEST_F(FragmentTest, ExpiredDaysLoseTheirSavedMailsOnly) {
  schreiben("kolvenix.n", "2\r\n20250120\r\n20250130\r\n");
  // Of these, the two names with 20250120 followed by a dot are deleted, since that day is eleven
  // days old. A missing dot or a character in front of the date keeps a file.
  for (const char* name : {"20250120.001", "20250120._1000", "20250120", "20250120x001",
                           "20250130.001", "x20250120.001"})
    schreiben(std::string("mail/") + name, "alt");
  zeilen({"neu"});
  speichern();
  EXPECT_EQ(lesen("kolvenix.n"), "1\r\n20250130\r\n20250131\r\n");
  EXPECT_EQ(gespeichert(), (std::map<std::string, std::string>{{"20250120", "alt"},
                                                               {"20250120x001", "alt"},
                                                               {"20250130.001", "alt"},
                                                               {"x20250120.001", "alt"},
                                                               {"20250131.001", "neu\r\n"}}));
}

TEST_F(FragmentTest, ATakenNameIsNeverReplaced) {
  // The counter file was lost or edited: the names of the day that exist
  // stay as they are, and the counter moves on past them.
  schreiben("mail/20250131.001", "eins");
  schreiben("mail/20250131.002", "zwei");
  schreiben("mail/20250131.004", "vier");
  zeilen({"neu"});
  speichern();
  EXPECT_EQ(lesen("kolvenix.n"), "3\r\n20250131\r\n");
  // The first save found 1 and 2 taken and used 3. This one reads 3 back, finds 4 taken and ends
  // at 5.
  speichern();
  EXPECT_EQ(lesen("kolvenix.n"), "5\r\n20250131\r\n");
  auto dateien = gespeichert();
  EXPECT_EQ(dateien["20250131.001"], "eins");
  EXPECT_EQ(dateien["20250131.002"], "zwei");
  EXPECT_EQ(dateien["20250131.003"], "neu\r\n");
  EXPECT_EQ(dateien["20250131.004"], "vier");
  EXPECT_EQ(dateien["20250131.005"], "neu\r\n");
  // The operator[] calls above would add an entry for a missing name, so the size is meaningful
  // together with them: five right contents and no sixth file.
  EXPECT_EQ(dateien.size(), 5u);
  EXPECT_EQ(bildschirm, "");
}

TEST_F(FragmentTest, ALeapDayIsADate) {
  STARTZEIT = "20240301000000000";
  // 20240229 is the day before the start date and stays only if leap years are known; 20230229
  // does not exist and is dropped. The 9 is not continued because 20240301 is not listed.
  schreiben("kolvenix.n", "9\r\n20240229\r\n20230229\r\n");
  zeilen({"x"});
  speichern();
  EXPECT_EQ(lesen("kolvenix.n"), "1\r\n20240229\r\n20240301\r\n");
}

TEST_F(FragmentTest, AFileThatCannotBeWrittenIsReported) {
  // No folder "mail": the counter file is written, the mail is reported.
  fs::remove_all(ordner / "mail");
  zeilen({"x"});
  speichern();
  // The counter has moved on although the mail was not written, so a failed save uses up its
  // number.
  EXPECT_EQ(lesen("kolvenix.n"), "1\r\n20250131\r\n");
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, "M78 \"mail/20250131.001\"! (0576)"));
  EXPECT_FALSE(fs::exists(ordner / "mail"));

  // The counter file's place is taken by a folder: reported, the mail is
  // saved all the same.
  fs::create_directory(ordner / "mail");
  fs::remove(ordner / "kolvenix.n");
  fs::create_directory(ordner / "kolvenix.n");
  // Otherwise the 0576 message of the first part would still stand before the one expected below.
  bildschirm.clear();
  speichern();
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, "M78 \"kolvenix.n\"! (0575)"));
  EXPECT_EQ(gespeichert(), (std::map<std::string, std::string>{{"20250131.001", "x\r\n"}}));
}

}  // namespace
