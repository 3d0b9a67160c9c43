// The word base inside the program's cycle: a damaged file is left alone,
// a missing or empty one is taken from its backup.
#include <gtest/gtest.h>

#include "tests/harness.h"
#include "tests/wortbasis_fixture.h"

namespace {

using kolvenix_test::ABBILD;
using kolvenix_test::KN;
using kolvenix_test::LAUF;
using kolvenix_test::OFFSET;
using kolvenix_test::STARTEN;

std::string gute_basis() {
  std::vector<KN> k(4);
  k[0] = {OFFSET(1), 0, 'a'};
  k[1] = {OFFSET(2), 0, 'b'};
  k[2] = {OFFSET(3), 0, 'c'};
  k[3] = {0, 0, 'd', 0x80, 0.7f, 0, 1, 1};
  return ABBILD(OFFSET(0), 100000, 1, k);
}

TEST(WortbasisZyklus, DamagedFileEndsTheCycleAndTouchesNeitherFile) {
  std::string kaputt = gute_basis();
  kaputt[12 + OFFSET(3) + 4] = 0x10;  // d's sibling: back to a
  LAUF lauf;
  lauf.dateien = {{"kolvenix.bas", kaputt},
                  {"kolvenix.alt", gute_basis()},
                  {"kolvenix.txt", kolvenix_test::TESTSPRACHDATEI()},
                  {"kolvenix.prm", kolvenix_test::TESTEINSTELLUNGEN()}};
  lauf.eingabe = "\n";
  auto e = STARTEN(lauf);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.dateien["kolvenix.bas"], kaputt);
  EXPECT_EQ(e.dateien["kolvenix.alt"], gute_basis());
  EXPECT_NE(e.ausgabe.find(std::string(kolvenix::FARBE_MELDUNG) + "M74"), std::string::npos) << e.ausgabe;
}

TEST(WortbasisZyklus, MissingFileIsTakenFromTheBackup) {
  LAUF lauf;
  lauf.dateien = {{"kolvenix.alt", gute_basis()},
                  {"kolvenix.txt", kolvenix_test::TESTSPRACHDATEI()},
                  {"kolvenix.prm", kolvenix_test::LEERLAUFEINSTELLUNGEN() + "z=0\r\n"}};
  lauf.ordner = {"mail"};
  lauf.eingabe = "\n";
  auto e = STARTEN(lauf);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.dateien.count("kolvenix.alt"), 0u);
  EXPECT_EQ(e.dateien["kolvenix.bas"], gute_basis());
  EXPECT_EQ(e.ausgabe.find(kolvenix::FARBE_MELDUNG), std::string::npos) << e.ausgabe;
}

// An empty word-base file has learned nothing: beside a backup it counts as
// missing, so the backup is taken, and the committed save keeps that as the
// backup instead of rotating the empty file over it.
TEST(WortbasisZyklus, EmptyFileBesideABackupIsTakenAsMissing) {
  LAUF lauf;
  lauf.dateien = {{"kolvenix.bas", ""},
                  {"kolvenix.alt", gute_basis()},
                  {"kolvenix.txt", kolvenix_test::TESTSPRACHDATEI()},
                  {"kolvenix.prm", kolvenix_test::LEERLAUFEINSTELLUNGEN() + "z=0\r\nr=0\r\n"},
                  {"mail/1", "Subject: Meeting\r\n\r\nThe project meeting is at ten.\r\n"}};
  auto e = STARTEN(lauf);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.dateien["kolvenix.alt"], gute_basis());
  kolvenix::WORTBASIS* basis = nullptr;
  ASSERT_TRUE(kolvenix::wortbasis_aus_abbild(e.dateien["kolvenix.bas"], basis));
  KN abcd;
  EXPECT_TRUE(kolvenix_test::KNOTEN_VON(basis, "abcd", abcd));
  EXPECT_EQ(abcd.spam, 1);
  int32_t rc = 0;
  kolvenix::SPAM_SCHLIESSEN_DATENBESTAND(basis, rc);
  EXPECT_EQ(e.ausgabe.find(kolvenix::FARBE_MELDUNG), std::string::npos) << e.ausgabe;
}

}  // namespace
