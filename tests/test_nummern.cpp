// The list of mail numbers typed at the action menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/meldung.h"
#include "pass/nummern.h"
#include "tests/harness.h"
#include "tests/speicher_fixture.h"

using namespace kolvenix;

namespace {

class NummernTest : public kolvenix_test::LeererSpeicherTest {
 protected:
  void SetUp() override {
    LeererSpeicherTest::SetUp();
    int32_t rc = 0;
    MULTI_EINLESEN_TEXTDATEN(kolvenix_test::TESTSPRACHDATEI(), 1, rc);
    ASSERT_EQ(rc, 0);
    AKTUELLE_SPRACHE = 1;
  }
  // The numbers in the order the pass takes them (top first).
  std::vector<int32_t> reihenfolge() const {
    return std::vector<int32_t>(AUSGEWAEHLTE_NUMMERN.rbegin(), AUSGEWAEHLTE_NUMMERN.rend());
  }
  void TearDown() override {
    AUSGEWAEHLTE_NUMMERN.clear();
    LeererSpeicherTest::TearDown();
  }
};

const std::string MAGENTA = "\x1b[1;35m";
const std::string AUS = "\x1b[0;37;40m";

TEST_F(NummernTest, AcceptedListsInTheTypedOrder) {
  const struct {
    std::string antwort;
    int32_t hoechste;
    std::vector<int32_t> genommen;
  } faelle[] = {
      {"3", 5, {3}},
      {"2 5 2", 5, {2, 5, 2}},
      {"4    1", 4, {4, 1}},
      {"007", 7, {7}},
      {"99999", 99999, {99999}},
      {"1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8 9 1 2 3 4 5 6 7 8 9 "
       "1 2 3 4 5 6 7 8 9 1 2 3 4 5",
       9,
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7,
        8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.antwort);
    bildschirm.clear();
    AUSGEWAEHLTE_NUMMERN = {42};  // left from an earlier answer
    EXPECT_TRUE(GUELTIGE_NUMMERN(f.antwort, f.hoechste));
    EXPECT_EQ(reihenfolge(), f.genommen);
    EXPECT_EQ(bildschirm, "");
  }
}

TEST_F(NummernTest, RejectionsWithTheirMessageAndLocation) {
  const struct {
    std::string antwort;
    int32_t hoechste;
    std::string meldung;
  } faelle[] = {
      {"6", 5, "M76 (2630)"},
      {"123456", 999999, "M76 (2619)"},
      {"000001", 5, "M76 (2619)"},
      {"0", 5, "M77 (2625)"},
      {"00000", 5, "M77 (2625)"},
      {"1,2", 5, "M75 (2610)"},
      {"1-3", 5, "M75 (2610)"},
      {"+1", 5, "M75 (2610)"},
      {"A", 5, "M75 (2610)"},
      {"b 1", 5, "M75 (2610)"},
      {"1\t2", 5, "M75 (2610)"},
      {"3 0 x", 5, "M75 (2610)"},  // the characters are checked first
      {"3 9 0", 5, "M76 (2630)"},  // the 0 after the 9 is not looked at
      {"1 0 9", 5, "M77 (2625)"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.antwort);
    bildschirm.clear();
    AUSGEWAEHLTE_NUMMERN = {42};
    EXPECT_FALSE(GUELTIGE_NUMMERN(f.antwort, f.hoechste));
    EXPECT_TRUE(AUSGEWAEHLTE_NUMMERN.empty());
    EXPECT_EQ(bildschirm, MAGENTA + f.meldung + AUS + "\r\n");
  }
}

TEST_F(NummernTest, ARejectedListLeavesNothingForTheNext) {
  EXPECT_FALSE(GUELTIGE_NUMMERN("3 9", 5));
  EXPECT_TRUE(GUELTIGE_NUMMERN("5", 5));
  EXPECT_EQ(reihenfolge(), std::vector<int32_t>{5});
}

TEST_F(NummernTest, TraceLinesOnlyAnAcceptedListCloses) {
  SPUR = true;
  EXPECT_TRUE(GUELTIGE_NUMMERN("1", 1));
  EXPECT_EQ(bildschirm, "\x1b[1;36m>>> G\x81ltige_nummern:" + AUS + "\r\n" +
                            "\x1b[1;36m<<< G\x81ltige_nummern" + AUS + "\r\n");
  bildschirm.clear();
  EXPECT_FALSE(GUELTIGE_NUMMERN("2", 1));
  EXPECT_EQ(bildschirm, "\x1b[1;36m>>> G\x81ltige_nummern:" + AUS + "\r\n" + MAGENTA +
                            "M76 (2630)" + AUS + "\r\n");
  SPUR = false;
}

}  // namespace
