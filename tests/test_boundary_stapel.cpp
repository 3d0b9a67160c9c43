#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mailread/boundary_stapel.h"
#include "tests/konsole_fixture.h"

using namespace kolvenix;
using Z = BOUNDARY_ZUSTAND;
using kolvenix_test::FARBZEILE;

namespace {

class BoundaryStapel : public kolvenix_test::KonsoleTest {
 protected:
  void SetUp() override {
    KonsoleTest::SetUp();
    anlegen_boundary_stapel();
  }
  void merken(const std::string& b) {
    int32_t rc = -1;
    MERKEN_BOUNDARY(b, rc);
    ASSERT_EQ(rc, 0);
  }
  Z vergleichen(const std::string& zeile) {
    Z z = Z::BOUNDARY_GEFUNDEN;
    int32_t rc = -1;
    VERGLEICHEN_BOUNDARY(zeile, z, rc);
    EXPECT_EQ(rc, 0);
    return z;
  }
};

}  // namespace

// Each row starts from the two levels "--outer" (bottom) and "--inner" (top).
TEST_F(BoundaryStapel, ClassifiesAgainstTwoLevelsInnermostFirst) {
  struct Fall {
    std::string zeile;
    Z zustand;
    int32_t tiefe_danach;
  };
  const std::vector<Fall> faelle = {
      {"--inner", Z::BOUNDARY_GEFUNDEN, 2},
      {"--inner trailing text", Z::BOUNDARY_GEFUNDEN, 2},
      {"--innerX", Z::BOUNDARY_GEFUNDEN, 2},  // prefix test
      {"--inner--", Z::ENDBOUNDARY_GEFUNDEN, 1},
      {"--inner--   ", Z::ENDBOUNDARY_GEFUNDEN, 1},
      {"--inner-- x", Z::BOUNDARY_GEFUNDEN, 2},
      {"--inner---", Z::BOUNDARY_GEFUNDEN, 2},
      {"--outer", Z::BOUNDARY_UEBERSCHLAGEN, 1},
      {"--outer--", Z::ENDBOUNDARY_GEFUNDEN, 1},  // pops the inner level only
      {"--INNER", Z::KEINE_BOUNDARY_GEFUNDEN, 2},
      {"--inne", Z::KEINE_BOUNDARY_GEFUNDEN, 2},
      {"--other", Z::KEINE_BOUNDARY_GEFUNDEN, 2},
      {"--", Z::KEINE_BOUNDARY_GEFUNDEN, 2},
  };
  for (const auto& f : faelle) {
    leeren_boundary_stapel();
    merken("--outer");
    merken("--inner");
    EXPECT_EQ(vergleichen(f.zeile), f.zustand) << f.zeile;
    EXPECT_EQ(boundary_tiefe(), f.tiefe_danach) << f.zeile;
  }
}

TEST_F(BoundaryStapel, EmptyStackFindsNothing) {
  EXPECT_EQ(vergleichen("--anything"), Z::KEINE_BOUNDARY_GEFUNDEN);
  EXPECT_EQ(boundary_tiefe(), 0);
}

TEST_F(BoundaryStapel, TopThatPrefixesADeeperTextWinsAndRepeatedTextMatchesTop) {
  merken("--abcdef");
  merken("--abc");
  EXPECT_EQ(vergleichen("--abcdef"), Z::BOUNDARY_GEFUNDEN);
  merken("--abc");
  EXPECT_EQ(vergleichen("--abc"), Z::BOUNDARY_GEFUNDEN);
  EXPECT_EQ(vergleichen("--abc--"), Z::ENDBOUNDARY_GEFUNDEN);
  EXPECT_EQ(boundary_tiefe(), 2);
}

// A delimiter with trailing blanks (an unclosed quoted boundary) matches the
// line without them: the line is padded with blanks.
TEST_F(BoundaryStapel, ShortLinePaddedWithBlanks) {
  merken("--ab   ");
  EXPECT_EQ(vergleichen("--ab"), Z::BOUNDARY_GEFUNDEN);
  EXPECT_EQ(vergleichen("--ab   --"), Z::ENDBOUNDARY_GEFUNDEN);
}

// The line that popped a level it did not belong to is classified again for
// the outer level: first the middle level, then the outer one takes it.
TEST_F(BoundaryStapel, LastLineClassifiedAgainAfterSkippedLevel) {
  merken("--a");
  merken("--b");
  merken("--c");
  EXPECT_EQ(vergleichen("--a"), Z::BOUNDARY_UEBERSCHLAGEN);
  EXPECT_EQ(boundary_tiefe(), 2);
  Z z;
  int32_t rc = -1;
  vergleichen_letzte_boundary(z, rc);
  EXPECT_EQ(z, Z::BOUNDARY_UEBERSCHLAGEN);
  EXPECT_EQ(boundary_tiefe(), 1);
  vergleichen_letzte_boundary(z, rc);
  EXPECT_EQ(z, Z::BOUNDARY_GEFUNDEN);
  EXPECT_EQ(boundary_tiefe(), 1);
}

// The area grows in steps of 1000 and keeps every element and its order; it
// stops below 32767 bytes without ending the program, and keeps its size
// across the reset of a mail.
TEST_F(BoundaryStapel, GrowsInStepsUpToItsLimit) {
  std::vector<std::string> texte;
  int32_t rc = 0;
  for (int i = 0; rc == 0; ++i) {
    std::string t = "--" + std::to_string(i) + std::string(500, 'x');
    MERKEN_BOUNDARY(t, rc);
    if (rc == 0) texte.push_back(t);
    ASSERT_LT(i, 100);
  }
  EXPECT_EQ(rc, 1);
  // The refused push, too, ends with its exit line.
  SPUR = true;
  bildschirm.clear();
  const std::string voll = "--voll" + std::string(500, 'x');
  MERKEN_BOUNDARY(voll, rc);
  SPUR = false;
  EXPECT_EQ(rc, 1);
  // Two lines: the entry line (cut to the screen's width) and the exit line.
  const std::string ausgang = FARBZEILE(FARBE_SPUR, "<<< Merken_boundary");
  EXPECT_EQ(bildschirm.find(std::string(FARBE_SPUR) + ">>> Merken_boundary:--voll"), 0u);
  EXPECT_EQ(bildschirm.find("\r\n") + 2, bildschirm.size() - ausgang.size()) << bildschirm;
  EXPECT_TRUE(bildschirm.ends_with(ausgang)) << bildschirm;
  EXPECT_EQ(BOUNDARY_GEBIETSGROESSE % 1000, 0);
  EXPECT_LE(BOUNDARY_GEBIETSGROESSE, 32767);
  EXPECT_GT(BOUNDARY_GEBIETSGROESSE, 31000);
  EXPECT_EQ(BOUNDARY_STAPEL->gebietsgroesse, BOUNDARY_GEBIETSGROESSE);
  EXPECT_EQ(static_cast<std::size_t>(boundary_tiefe()), texte.size());
  // Innermost first: each end line pops exactly its own level.
  for (auto it = texte.rbegin(); it != texte.rend(); ++it)
    EXPECT_EQ(vergleichen(*it + "--"), Z::ENDBOUNDARY_GEFUNDEN);
  EXPECT_EQ(boundary_tiefe(), 0);

  int32_t groesse = BOUNDARY_GEBIETSGROESSE;
  merken("--x");
  leeren_boundary_stapel();
  EXPECT_EQ(boundary_tiefe(), 0);
  EXPECT_EQ(BOUNDARY_STAPEL->gebietsgroesse, groesse);
  anlegen_boundary_stapel();
  EXPECT_EQ(BOUNDARY_STAPEL->gebietsgroesse, 1000);
}

TEST_F(BoundaryStapel, TraceNamesTheState) {
  SPUR = true;
  merken("--b");
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_SPUR, ">>> Merken_boundary:--b!") +
                            FARBZEILE(FARBE_SPUR, "<<< Merken_boundary"));
  bildschirm.clear();
  vergleichen("--b\x1b[31m");
  EXPECT_NE(bildschirm.find("Ergebnis:0!, Fund: BOUNDARY_GEFUNDEN"), std::string::npos);
  // The mail's escape byte reaches the screen as a blank.
  EXPECT_EQ(bildschirm.find("--b\x1b[31m"), std::string::npos);
  EXPECT_NE(bildschirm.find(">>> Vergleichen_boundary:--b [31m!"), std::string::npos);
}
