#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "decision/paarliste.h"
#include "mailread/lesezustand.h"
#include "startup/parameter.h"
#include "tests/ordner_fixture.h"

using namespace kolvenix;
using kolvenix_test::FARBZEILE;

namespace {

class Paarliste : public kolvenix_test::OrdnerTest {
 protected:
  void SetUp() override {
    OrdnerTest::SetUp();
    als_datenordner();
    BONUSLISTE = MALUSLISTE = MINUSLISTE = PLUSLISTE = PAARLISTE{};
    TREFFER_BONUS = TREFFER_MALUS = TREFFER_MINUS = TREFFER_PLUS = false;
  }
  void datei(const std::string& code, const std::string& inhalt) {
    schreiben("kolvenix." + code, inhalt);
  }
  std::vector<std::pair<std::string, std::string>> lesen(const std::string& code,
                                                         PAARLISTE& liste) {
    int32_t rc = -1;
    EINLESEN_DATEI(code, liste, rc);
    EXPECT_EQ(rc, 0);
    std::vector<std::pair<std::string, std::string>> paare;
    for (const auto& p : liste.paare) paare.emplace_back(p.feldname, p.text);
    return paare;
  }
  // A header line as the header analysis passes it.
  void abgleichen(const std::string& zeile, const std::string& feld) {
    ABGLEICHEN_BONUS_MALUS(kleine_kopie(zeile), feld);
  }
};

using Paare = std::vector<std::pair<std::string, std::string>>;

}  // namespace

TEST_F(Paarliste, FileSyntax) {
  datei("bon",
        " comment\r\n"
        "\r\n"
        "\tcomment?\r\n"  // a TAB is no blank: reported as a line without colon
        "nocolon\r\n"
        "From: Bad Guy \r\n"
        "Subject:a:b\n"
        "From:   \r\n"
        ":text\r\n"
        "X-\x8E" "ber:\x8E" "RGER\r\n"  // code page 850 A-umlaut in both parts
        "last:line");
  EXPECT_EQ(lesen("bon", BONUSLISTE),
            (Paare{{"from", " bad guy "},
                   {"subject", "a:b"},
                   {"x-\xe4" "ber", "\xe4rger"},
                   {"last", "line"}}));
  // Reported with their line numbers, every line counted.
  for (const char* nr : {"???3 ??? (4955)", "???4 ??? (4955)", "???7 ??? (4955)",
                         "???8 ??? (4955)"})
    EXPECT_NE(bildschirm.find(std::string("??? kolvenix.bon: ") + nr), std::string::npos)
        << nr;
  EXPECT_EQ(bildschirm.find("???5 "), std::string::npos);
}

TEST_F(Paarliste, LongLineKeepsItsFirstHundredCharacters) {
  datei("mal", "subject:" + std::string(200, 'w') + "\r\n");
  auto paare = lesen("mal", MALUSLISTE);
  ASSERT_EQ(paare.size(), 1u);
  EXPECT_EQ(paare[0].second, std::string(92, 'w'));
}

// After each read the list holds exactly the pairs of its file.
TEST_F(Paarliste, ListReplacedOnEveryRead) {
  datei("min", "subject:old\r\n");
  EXPECT_EQ(lesen("min", MINUSLISTE).size(), 1u);
  datei("min", " only a comment\r\n");
  EXPECT_TRUE(lesen("min", MINUSLISTE).empty());
  datei("min", "subject:new\r\n");
  lesen("min", MINUSLISTE);
  std::filesystem::remove(pfad("kolvenix.min"));
  bildschirm.clear();
  EXPECT_TRUE(lesen("min", MINUSLISTE).empty());
  EXPECT_EQ(bildschirm, "");
}

// The trace frames the read, its messages inside; a missing file is read
// like any other.
TEST_F(Paarliste, TraceLinesAroundTheRead) {
  datei("bon", "nocolon\r\nfrom:x\r\n");
  const struct {
    const char* code;
    std::string dazwischen;
  } faelle[] = {
      {"bon", FARBZEILE(FARBE_MELDUNG, "??? kolvenix.bon: ???1 ??? (4955)")},
      {"mal", ""},
  };
  SPUR = true;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.code);
    bildschirm.clear();
    PAARLISTE liste;
    lesen(f.code, liste);
    EXPECT_EQ(bildschirm, FARBZEILE(FARBE_SPUR, ">>> Einlesen_datei:") + f.dazwischen +
                              FARBZEILE(FARBE_SPUR, "<<< Einlesen_datei:0"));
  }
  SPUR = false;
}

TEST_F(Paarliste, MatchingTable) {
  struct Fall {
    std::string paar_feld, paar_text, zeile, feld;
    bool treffer;
  };
  const std::vector<Fall> faelle = {
      {"subject", " win", "Subject: big winner", "subject", true},
      {"subject", " win", "Subject: a winner", "subject", true},
      {"subject", " win", "Subject:winner", "subject", false},
      {"subject", "win", "Subject:winner", "subject", true},
      {"subject", "\xe4rger", "Subject: \xc4RGER", "subject", true},
      {"subject", "\xe4rger", "Subject: \xe4rger", "subject", true},
      {"received", "spam", "X-Other: spam", "x-other", false},
      {"subject", "subject", "Subject: x", "subject", true},  // the name itself
      {"subject", "tail", "\tTAIL of a fold", "subject", true},
      {"subject", "deep", "Subject: " + std::string(300, 'x') + " deep", "subject", false},
  };
  for (const auto& f : faelle) {
    PLUSLISTE.paare = {{f.paar_feld, f.paar_text}};
    TREFFER_PLUS = false;
    abgleichen(f.zeile, f.feld);
    EXPECT_EQ(TREFFER_PLUS, f.treffer) << f.zeile;
  }
}

TEST_F(Paarliste, EachListSetsItsOwnBit) {
  BONUSLISTE.paare = {{"from", "zzz"}, {"from", "friend"}};
  MINUSLISTE.paare = {{"from", "friend"}};
  PLUSLISTE.paare = {{"to", "friend"}};
  abgleichen("From: my friend", "from");
  EXPECT_TRUE(TREFFER_BONUS);
  EXPECT_FALSE(TREFFER_MALUS);
  EXPECT_TRUE(TREFFER_MINUS);
  EXPECT_FALSE(TREFFER_PLUS);
  // A bit once set stays set.
  abgleichen("From: stranger", "from");
  EXPECT_TRUE(TREFFER_BONUS);
}
