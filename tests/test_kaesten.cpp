// The summary boxes, byte for byte on the screen and in the daily log.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "kolvenix_version.h"
#include "console/konsole.h"
#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "console/protokoll.h"
#include "include/gemeinsam.h"
#include "screens/kaesten.h"
#include "startup/parameter.h"
#include "tests/harness.h"
#include "tests/konsole_fixture.h"
#include "tests/ordner_fixture.h"

using namespace kolvenix;
using kolvenix_test::DATEI_LESEN;
using kolvenix_test::KonsoleTest;
namespace fs = std::filesystem;

namespace {

const std::string KASTEN(FARBE_KASTEN);
const std::string AUS(FARBE_RESET);
const std::string RAHMEN_850 = "\xDA\xC4\xBF\xB3\xC0\xD9";
const std::string RAHMEN_ISO = "      ";

// The text padded with blanks to the width; a test that expects a cut
// writes the cut text itself.
std::string bis(const std::string& text, std::size_t breite) {
  EXPECT_LE(text.size(), breite) << text;
  return text + std::string(breite > text.size() ? breite - text.size() : 0, ' ');
}

struct KASTENBILD {
  std::string bildschirm;
  std::string protokoll;
};

// A box around content texts that already have the inner width.
KASTENBILD kasten(const std::vector<std::string>& inhalte, const std::string& r = RAHMEN_850) {
  const std::size_t w = inhalte.at(0).size();
  KASTENBILD k;
  auto zeile = [&](char links, const std::string& mitte, char rechts,
                   const std::string& protokoll) {
    k.bildschirm += KASTEN + links + mitte + rechts + AUS + "\r\n";
    k.protokoll += protokoll + "\r\n";
  };
  zeile(r[0], std::string(w, r[1]), r[2], "+" + std::string(w, '-') + "+");
  for (const std::string& inhalt : inhalte) {
    EXPECT_EQ(inhalt.size(), w) << inhalt;
    zeile(r[3], inhalt, r[3], "|" + inhalt + "|");
  }
  zeile(r[4], std::string(w, r[1]), r[5], "+" + std::string(w, '-') + "+");
  return k;
}

// A language file of one language whose message n is given by `text`.
std::string sprachdatei(const std::function<std::string(int)>& text) {
  std::string datei = KOLVENIX_VERSION "\r\n1 Test\r\n";
  for (int n = 1; n <= kolvenix_test::LETZTE_MELDUNG; ++n) {
    std::string t = text(n);
    datei += "#" + std::to_string(n) + "\r\n" + (t.empty() ? "" : "1 " + t + "\r\n");
  }
  return datei;
}

class KastenTest : public kolvenix_test::MitOrdner<KonsoleTest> {
 protected:
  void SetUp() override {
    MitOrdner::SetUp();
    setzen_vorgaben();
    als_datenordner();
    RAHMENZEICHEN = RAHMEN_850;
    STARTZEIT = "20240301120000000";
    WORTDATEI_GROESSE = -1;
    POSTFACHGROESSE_VORHER = POSTFACHGROESSE_NACHHER = EMPFANGENE_BYTES = 0;
    zaehler_nullsetzen();
    // No page prompts, unless a case asks for them.
    SEITENZEILEN = RESTZEILEN = 0;
    speicher::leeren();
    int32_t RC = -1;
    VORBEREITEN_PROTOKOLL(RC);
    ASSERT_EQ(RC, 0);
  }
  void TearDown() override {
    NACHBEREITEN_PROTOKOLL();
    speicher::leeren();
    RAHMENZEICHEN = RAHMEN_850;
    CODEPAGE = 850;
    zaehler_nullsetzen();
    MitOrdner::TearDown();
  }

  // The shipped language file, language 1 (Deutsch) or 2 (English).
  void ausgeliefert(int32_t sprache) {
    speicher::leeren();
    int32_t RC = -1;
    MULTI_EINLESEN_TEXTDATEI(kolvenix_test::QUELLORDNER() + "/data/kolvenix.txt", 0, RC);
    ASSERT_EQ(RC, 0);
    MULTI_SETZEN_SPRACHE(sprache);
    ASSERT_EQ(AKTUELLE_SPRACHE, sprache);
  }
  void sprache(const std::string& datei) {
    int32_t RC = -1;
    einlesen_textdaten(datei, 1, RC);
    ASSERT_EQ(RC, 0);
    MULTI_SETZEN_SPRACHE(1);
    ASSERT_EQ(AKTUELLE_SPRACHE, 1);
  }
  // A log of its own for the next case.
  void neues_protokoll() {
    NACHBEREITEN_PROTOKOLL();
    fs::remove(ordner / "20240301.log");
    int32_t RC = -1;
    VORBEREITEN_PROTOKOLL(RC);
    ASSERT_EQ(RC, 0);
  }
  // Everything the log got so far; the log is closed for it.
  std::string protokoll() {
    NACHBEREITEN_PROTOKOLL();
    return DATEI_LESEN((ordner / "20240301.log").string());
  }
  void setzen(int32_t wortbasis, int32_t u, int32_t o, int32_t l, int32_t a,
              const std::string& filter) {
    WORTDATEI_GROESSE = wortbasis;
    PARAMETER.UNTERSCHWELLE = u;
    PARAMETER.OBERSCHWELLE = o;
    PARAMETER.SPAM_SCHWELLE = static_cast<float>(l / 100.0);
    PARAMETER.GUT_SCHWELLE = static_cast<float>(a / 100.0);
    PARAMETER.FREMDFILTER = filter;
  }
  void zaehler(const std::array<int32_t, 7>& werte) {
    for (int32_t s = 1; s <= 7; ++s) *zaehler_fuer_status(s) = werte[s - 1];
  }
};

// ---- the settings box -------------------------------------------------------

// Message 7 is the widest text of both shipped languages (64 characters);
// the German SpamAssassin line is one wider.
TEST_F(KastenTest, SettingsBoxOfTheShippedLanguagesOnTheScreenOnly) {
  const struct {
    const char* name;
    int32_t sprache;
    int32_t wortbasis;
    std::string filter;
    std::size_t w;
  } faelle[] = {
      {"Deutsch", 1, 1536, "", 64},
      {"Deutsch, SpamAssassin", 1, 5242880, "spamassassin", 65},
      {"English", 2, 1023, "", 64},
      {"English, SpamAssassin", 2, -1, "spamassassin", 64},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    bildschirm.clear();
    ausgeliefert(f.sprache);
    setzen(f.wortbasis, 3000, 5000, 95, 10, f.filter);
    int32_t RC = 17;
    ZEIGEN_VORSPANN(RC);
    EXPECT_EQ(RC, 17);  // left as the caller had it

    const std::size_t w = f.w;
    const std::string kb = f.wortbasis == 1536      ? " 1 KB"
                           : f.wortbasis == 5242880 ? " 5120 KB"
                                                    : " 0 KB";
    std::vector<std::string> inhalte;
    for (int n = 5; n <= 10; ++n) inhalte.push_back(bis(TTT(n), w));
    inhalte.push_back(std::string(w, ' '));
    inhalte.push_back(bis(TTT(11), w));
    inhalte.push_back(bis(TTT(12) + kb, w));
    inhalte.push_back(bis(TTT(13) + " 3000 KB", w));
    inhalte.push_back(bis(TTT(14) + " 5000 KB", w));
    inhalte.push_back(bis(TTT(15) + " 95 %", w));
    inhalte.push_back(bis(TTT(16) + " 10 %", w));
    inhalte.push_back(bis(f.filter.empty() ? TTT(17) : "- SpamAssassin" + TTT(18), w));
    EXPECT_EQ(bildschirm, kasten(inhalte).bildschirm);
  }
  EXPECT_EQ(protokoll(), "");
}

TEST_F(KastenTest, SettingsBoxTextsWiderThanTheCapAreCut) {
  // Every message 100 characters: "<n>" and then its own letter.
  sprache(sprachdatei([](int n) {
    std::string t = std::to_string(n);
    return t + std::string(100 - t.size(), static_cast<char>('a' + n % 26));
  }));
  setzen(-1, 3000, 5000, 95, 10, "spamassassin");
  int32_t RC = 0;
  ZEIGEN_VORSPANN(RC);
  auto cut = [](int n) { return TTT(n).substr(0, 79); };
  std::vector<std::string> inhalte;
  for (int n = 5; n <= 10; ++n) inhalte.push_back(cut(n));
  inhalte.push_back(std::string(79, ' '));
  for (int n = 11; n <= 16; ++n) inhalte.push_back(cut(n));  // the values fall off
  inhalte.push_back("- SpamAssassin" + TTT(18).substr(0, 65));
  EXPECT_EQ(bildschirm, kasten(inhalte).bildschirm);
  for (const std::string& zeile : kolvenix_test::ZEILEN(bildschirm))
    EXPECT_EQ(zeile.size(), KASTEN.size() + 81 + AUS.size());
}

TEST_F(KastenTest, SettingsBoxWithoutTextsIsAsWideAsItsValues) {
  sprache(sprachdatei([](int n) { return n >= 5 && n <= 18 ? "" : "x"; }));
  const struct {
    const char* filter;
    std::size_t w;
  } faelle[] = {{"", 8}, {"spamassassin", 14}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.filter);
    bildschirm.clear();
    setzen(-1, 3000, 5000, 95, 10, f.filter);
    int32_t RC = 0;
    ZEIGEN_VORSPANN(RC);
    std::vector<std::string> inhalte(7, std::string(f.w, ' '));
    inhalte.push_back(std::string(f.w, ' '));
    for (const char* wert : {" 0 KB", " 3000 KB", " 5000 KB", " 95 %", " 10 %"})
      inhalte.push_back(bis(wert, f.w));
    inhalte.push_back(bis(*f.filter ? "- SpamAssassin" : "", f.w));
    EXPECT_EQ(bildschirm, kasten(inhalte).bildschirm);
  }
}

// The thresholds are held as fractions a/100 in single precision; every
// percent from 0 to 100 must come back as the number that was set, however
// the fraction was formed.
TEST_F(KastenTest, ThresholdsShowThePercentThatWasSet) {
  sprache(kolvenix_test::TESTSPRACHDATEI());
  for (int v = 0; v <= 100; ++v) {
    for (bool einfach : {false, true}) {
      SCOPED_TRACE(std::to_string(v) + (einfach ? " float" : " double"));
      bildschirm.clear();
      float anteil = einfach ? static_cast<float>(v) / 100.0f
                             : static_cast<float>(static_cast<double>(v) / 100.0);
      PARAMETER.SPAM_SCHWELLE = anteil;
      PARAMETER.GUT_SCHWELLE = anteil;
      int32_t RC = 0;
      ZEIGEN_VORSPANN(RC);
      auto zeilen = kolvenix_test::ZEILEN(bildschirm);
      ASSERT_EQ(zeilen.size(), 16u);
      // W is 11, set by "M13 3000 KB".
      const std::string prozent = " " + std::to_string(v) + " %";
      EXPECT_EQ(zeilen[12], KASTEN + "\xB3" + bis("M15" + prozent, 11) + "\xB3" + AUS);
      EXPECT_EQ(zeilen[13], KASTEN + "\xB3" + bis("M16" + prozent, 11) + "\xB3" + AUS);
    }
  }
}

TEST_F(KastenTest, SettingsBoxWithIsoFrameIsBlanksAndConverted) {
  ausgeliefert(1);
  CODEPAGE = 1004;
  RAHMENZEICHEN = RAHMEN_ISO;
  setzen(0, 3000, 5000, 95, 10, "");
  int32_t RC = 0;
  ZEIGEN_VORSPANN(RC);
  auto zeilen = kolvenix_test::ZEILEN(bildschirm);
  ASSERT_EQ(zeilen.size(), 16u);
  EXPECT_EQ(zeilen[0], KASTEN + std::string(66, ' ') + AUS);
  // "für" and "Größe" in ISO 8859-1.
  EXPECT_EQ(zeilen[1], KASTEN + " " + bis("KOLVENIX - Spamfilter f\xFCr ein POP3-Postfach", 64) +
                           " " + AUS);
  EXPECT_EQ(zeilen[9], KASTEN + " " + bis("Gr\xF6\xDF" "e der Wortbasis: 0 KB", 64) + " " + AUS);
  EXPECT_EQ(protokoll(), "");
}

// ---- the statistics box -----------------------------------------------------

TEST_F(KastenTest, StatisticsBoxRightAlignsTheCountersOnScreenAndInTheLog) {
  const struct {
    const char* name;
    int32_t sprache;
    std::array<int32_t, 7> werte;
    std::vector<std::string> zahlen;  // as they stand, right-aligned
    std::size_t labelbreite;
  } faelle[] = {
      // The longest labels: 58 and 61, 35 characters in English, 41 in German.
      {"English, all 0", 2, {0, 0, 0, 0, 0, 0, 0}, {"0", "0", "0", "0", "0", "0", "0"}, 36},
      {"Deutsch, 0 7 12", 1, {12, 0, 7, 3, 0, 1, 5}, {"12", " 0", " 7", " 3", " 0", " 1", " 5"}, 42},
      {"English, 1000", 2, {5, 1000, 0, 9, 0, 0, 0},
       {"   5", "1000", "   0", "   9", "   0", "   0", "   0"}, 36},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    ausgeliefert(f.sprache);
    neues_protokoll();
    bildschirm.clear();
    zaehler(f.werte);
    int32_t RC = 99;
    ZEIGEN_STATISTIK(RC);
    EXPECT_EQ(RC, 0);
    std::vector<std::string> inhalte;
    for (int i = 0; i < 7; ++i) inhalte.push_back(bis(TTT(56 + i), f.labelbreite) + f.zahlen[i]);
    KASTENBILD k = kasten(inhalte);
    EXPECT_EQ(bildschirm, k.bildschirm);
    EXPECT_EQ(protokoll(), k.protokoll);
  }
}

TEST_F(KastenTest, StatisticsBoxHasNoCapAndCutsNoLabel) {
  sprache(sprachdatei([](int n) {
    return n == 58 ? std::string(120, 'k') : n >= 56 && n <= 62 ? "L" + std::to_string(n) : "x";
  }));
  zaehler({1, 2, 3, 4, 5, 6, 70});
  int32_t RC = 0;
  ZEIGEN_STATISTIK(RC);
  std::vector<std::string> inhalte;
  for (int n = 56; n <= 62; ++n) {
    std::string zahl = std::to_string(*zaehler_fuer_status(n - 55));
    inhalte.push_back(bis(TTT(n), 121) + (zahl.size() < 2 ? " " : "") + zahl);
  }
  KASTENBILD k = kasten(inhalte);
  EXPECT_EQ(bildschirm, k.bildschirm);
  EXPECT_EQ(protokoll(), k.protokoll);
}

TEST_F(KastenTest, StatisticsBoxWithIsoKeepsThePlainFrameInTheLog) {
  ausgeliefert(1);
  CODEPAGE = 1004;
  RAHMENZEICHEN = RAHMEN_ISO;
  zaehler({0, 2, 0, 0, 0, 0, 0});
  int32_t RC = 0;
  ZEIGEN_STATISTIK(RC);
  // "bestätigt" in ISO 8859-1 on the screen and in the log.
  const std::string zeile3 = bis("Spam, vorgeschlagen und best\xE4tigt", 42) + "2";
  auto zeilen = kolvenix_test::ZEILEN(bildschirm);
  ASSERT_EQ(zeilen.size(), 9u);
  EXPECT_EQ(zeilen[0], KASTEN + std::string(45, ' ') + AUS);
  EXPECT_EQ(zeilen[2], KASTEN + " " + zeile3 + " " + AUS);
  auto log = kolvenix_test::ZEILEN(protokoll());
  ASSERT_EQ(log.size(), 9u);
  EXPECT_EQ(log[0], "+" + std::string(43, '-') + "+");
  EXPECT_EQ(log[2], "|" + zeile3 + "|");
  EXPECT_EQ(log[8], log[0]);
}

TEST_F(KastenTest, StatisticsBoxBetweenItsTraceLines) {
  sprache(kolvenix_test::TESTSPRACHDATEI());
  SPUR = true;
  int32_t RC = 5;
  ZEIGEN_STATISTIK(RC);
  SPUR = false;
  std::vector<std::string> inhalte;
  for (int n = 56; n <= 62; ++n) inhalte.push_back("M" + std::to_string(n) + " 0");
  KASTENBILD k = kasten(inhalte);
  const std::string rein = std::string(FARBE_SPUR) + ">>> Zeigen_statistik:" + AUS + "\r\n";
  const std::string raus = std::string(FARBE_SPUR) + "<<< Zeigen_statistik:0" + AUS + "\r\n";
  EXPECT_EQ(bildschirm, rein + k.bildschirm + raus);
  EXPECT_EQ(protokoll(), ">>> Zeigen_statistik:\r\n" + k.protokoll + "<<< Zeigen_statistik:0\r\n");
}

// The two boxes that leave the code as the caller had it show that code in
// their exit line; around the box the trace changes nothing, on the screen
// or in the log (where the settings box itself does not go).
TEST_F(KastenTest, SettingsAndQuantitiesBoxesBetweenTheirTraceLines) {
  sprache(kolvenix_test::TESTSPRACHDATEI());
  const struct {
    const char* name;
    void (*zeigen)(int32_t&);
  } faelle[] = {
      {"Zeigen_vorspann", ZEIGEN_VORSPANN},
      {"Zeigen_mengen", ZEIGEN_MENGEN},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    auto zeigen = [&](bool spur) {
      neues_protokoll();
      bildschirm.clear();
      SPUR = spur;
      int32_t RC = 5;
      f.zeigen(RC);
      SPUR = false;
      EXPECT_EQ(RC, 5);
      return KASTENBILD{bildschirm, protokoll()};
    };
    const KASTENBILD ohne = zeigen(false);
    const KASTENBILD mit = zeigen(true);
    const std::string rein = std::string(">>> ") + f.name + ":";
    const std::string raus = std::string("<<< ") + f.name + ":5";
    EXPECT_EQ(mit.bildschirm, kolvenix_test::FARBZEILE(FARBE_SPUR, rein) + ohne.bildschirm +
                                  kolvenix_test::FARBZEILE(FARBE_SPUR, raus));
    EXPECT_EQ(mit.protokoll, rein + "\r\n" + ohne.protokoll + raus + "\r\n");
  }
}

// Every box line is a line of its own for the pager: a page prompt can come
// between two lines of a box, and the box goes on after it.
TEST_F(KastenTest, PagePromptFallsInsideABox) {
  sprache(kolvenix_test::TESTSPRACHDATEI());
  ZEILE_OFFEN = false;
  SEITENZEILEN = 24;
  RESTZEILEN = 5;
  tippen("\n");
  int32_t RC = 0;
  ZEIGEN_STATISTIK(RC);
  std::vector<std::string> inhalte;
  for (int n = 56; n <= 62; ++n) inhalte.push_back("M" + std::to_string(n) + " 0");
  std::string k = kasten(inhalte).bildschirm;
  std::size_t vierte = 0;
  for (int i = 0; i < 4; ++i) vierte = k.find("\r\n", vierte) + 2;
  const std::string seitenfrage = std::string(FARBE_SEITENFRAGE) + WEITER_TEXT + AUS;
  EXPECT_EQ(bildschirm, k.substr(0, vierte) + seitenfrage + k.substr(vierte));
}

// ---- the quantities box -----------------------------------------------------

TEST(Bytezahl, UnitsAcrossTheirBorders) {
  const struct {
    int32_t n;
    const char* text;
  } faelle[] = {
      {0, " 0 B"},
      {1, " 1 B"},
      {10239, " 10239 B"},
      {10240, " 10 KB"},
      {10241, " 10 KB"},
      {11263, " 10 KB"},
      {11264, " 11 KB"},
      {1048575, " 1023 KB"},
      {1048576, " 1024 KB"},
      {10485759, " 10239 KB"},
      {10485760, " 10 MB"},
      {11534335, " 10 MB"},
      {11534336, " 11 MB"},
      {INT32_MAX, " 2047 MB"},
      {-1, " -1 B"},
      {-50000, " -50000 B"},
      {INT32_MIN, " -2147483648 B"},
  };
  for (const auto& f : faelle) EXPECT_EQ(FORMATIEREN_BYTEZAHL(f.n), f.text) << f.n;
}

TEST_F(KastenTest, QuantitiesBoxOnScreenAndInTheLog) {
  const struct {
    const char* name;
    int32_t sprache;
    int32_t vorher, empfangen, nachher;
    std::vector<std::string> werte;  // before, received, removed, after
    std::size_t w;
  } faelle[] = {
      {"English", 2, 2000000, 10239, 1500000, {" 1953 KB", " 10239 B", " 488 KB", " 1464 KB"}, 32},
      {"Deutsch, simulation", 1, 0, 52431, 0, {" 0 B", " 51 KB", " 0 B", " 0 B"}, 30},
      {"Deutsch, large", 1, INT32_MAX, 0, 0, {" 2047 MB", " 0 B", " 2047 MB", " 0 B"}, 34},
      // A server whose second count is larger than the first.
      {"English, grown", 2, 100, 300, 20580, {" 100 B", " 300 B", " -20480 B", " 20 KB"}, 34},
      // Odd sizes from a server: the difference does not fit 32 bits.
      {"English, odd", 2, INT32_MAX, 0, -1, {" 2047 MB", " 0 B", " 2048 MB", " -1 B"}, 33},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    ausgeliefert(f.sprache);
    neues_protokoll();
    bildschirm.clear();
    POSTFACHGROESSE_VORHER = f.vorher;
    EMPFANGENE_BYTES = f.empfangen;
    POSTFACHGROESSE_NACHHER = f.nachher;
    int32_t RC = 3;
    ZEIGEN_MENGEN(RC);
    EXPECT_EQ(RC, 3);
    std::vector<std::string> inhalte;
    for (int i = 0; i < 4; ++i) inhalte.push_back(bis(TTT(149 + i) + f.werte[i], f.w));
    KASTENBILD k = kasten(inhalte);
    EXPECT_EQ(bildschirm, k.bildschirm);
    EXPECT_EQ(protokoll(), k.protokoll);
  }
}

TEST_F(KastenTest, QuantitiesBoxWiderThanTheCapIsCut) {
  sprache(sprachdatei([](int n) {
    return n == 150 ? std::string(76, 'e') : n >= 149 && n <= 152 ? "Q" + std::to_string(n) : "x";
  }));
  EMPFANGENE_BYTES = 123456;  // " 120 KB": 76 + 7 characters
  int32_t RC = 0;
  ZEIGEN_MENGEN(RC);
  KASTENBILD k = kasten({bis("Q149 0 B", 79), std::string(76, 'e') + " 12",
                         bis("Q151 0 B", 79), bis("Q152 0 B", 79)});
  EXPECT_EQ(bildschirm, k.bildschirm);
  EXPECT_EQ(protokoll(), k.protokoll);
}

// One box written out in full, so the frame itself is pinned.
TEST_F(KastenTest, QuantitiesBoxBytes) {
  sprache(kolvenix_test::TESTSPRACHDATEI());
  POSTFACHGROESSE_VORHER = 20480;
  POSTFACHGROESSE_NACHHER = 10240;
  int32_t RC = 0;
  ZEIGEN_MENGEN(RC);
  EXPECT_EQ(bildschirm,
            KASTEN + "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF" + AUS + "\r\n" +
            KASTEN + "\xB3M149 20 KB\xB3" + AUS + "\r\n" +
            KASTEN + "\xB3M150 0 B  \xB3" + AUS + "\r\n" +
            KASTEN + "\xB3M151 10 KB\xB3" + AUS + "\r\n" +
            KASTEN + "\xB3M152 10 KB\xB3" + AUS + "\r\n" +
            KASTEN + "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9" + AUS + "\r\n");
  EXPECT_EQ(protokoll(),
            "+----------+\r\n"
            "|M149 20 KB|\r\n"
            "|M150 0 B  |\r\n"
            "|M151 10 KB|\r\n"
            "|M152 10 KB|\r\n"
            "+----------+\r\n");
}

// ---- the boxes in the running program ---------------------------------------

// The daily log of a run: the one file named by a date.
std::string tageslog(const kolvenix_test::ERGEBNIS& e) {
  std::string log = kolvenix_test::TAGESLOG(e);
  if (log.empty()) ADD_FAILURE() << "no daily log";
  return log;
}

// A simulation over an empty mail folder (it holds only a folder), so the
// session reads nothing and asks nothing, whatever it shows in between.
kolvenix_test::LAUF simulation(const std::string& einstellungen) {
  kolvenix_test::LAUF lauf;
  lauf.dateien["kolvenix.prm"] = kolvenix_test::TESTEINSTELLUNGEN() + "m=mail\r\nz=0\r\n" +
                                 einstellungen;
  lauf.dateien["kolvenix.txt"] = kolvenix_test::TESTSPRACHDATEI();
  lauf.dateien["kolvenix.bas"] = "";  // an empty word base, no notice
  lauf.dateien["mail/leer/x"] = "";
  lauf.eingabe = "\n";
  return lauf;
}

const std::string BANNER = std::string(FARBE_HINWEIS) + " KOLVENIX " KOLVENIX_VERSION + AUS + "\r\n";

TEST(KastenLauf, SettingsBoxAtTheStartAndQuantitiesBoxAtTheEnd) {
  auto lauf = simulation("a=29\r\nl=53\r\nu=2000\r\no=4000\r\nx=spamassassin\r\n");
  auto e = kolvenix_test::STARTEN(lauf);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.status, 0) << e.ausgabe;

  // W is 17, from "- SpamAssassin" and "M18".
  std::vector<std::string> vorspann;
  for (int n = 5; n <= 10; ++n) vorspann.push_back(bis("M" + std::to_string(n), 17));
  vorspann.push_back(std::string(17, ' '));
  for (const char* zeile : {"M11", "M12 0 KB", "M13 2000 KB", "M14 4000 KB", "M15 53 %",
                            "M16 29 %", "- SpamAssassinM18"})
    vorspann.push_back(bis(zeile, 17));
  KASTENBILD einstellungen = kasten(vorspann);
  KASTENBILD mengen = kasten({"M149 0 B", "M150 0 B", "M151 0 B", "M152 0 B"});
  EXPECT_TRUE(e.ausgabe.starts_with(BANNER + einstellungen.bildschirm)) << e.ausgabe;
  EXPECT_TRUE(e.ausgabe.ends_with(mengen.bildschirm + std::string(FARBE_FRAGE) + "M4" + AUS)) << e.ausgabe;

  // The log ends with the quantities box and has nothing of the settings box.
  std::string log = tageslog(e);
  EXPECT_TRUE(log.ends_with(mengen.protokoll)) << log;
  EXPECT_EQ(log.find("M11"), std::string::npos) << log;
  EXPECT_EQ(log.find("SpamAssassin"), std::string::npos) << log;
}

TEST(KastenLauf, WithoutQuestionsOnlyTheQuantitiesBoxInIsoBlanks) {
  auto lauf = simulation("r=0\r\nc=iso\r\n");
  lauf.eingabe = "";
  auto e = kolvenix_test::STARTEN(lauf);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.status, 0) << e.ausgabe;
  KASTENBILD mengen = kasten({"M149 0 B", "M150 0 B", "M151 0 B", "M152 0 B"}, RAHMEN_ISO);
  EXPECT_EQ(e.ausgabe.find("M11"), std::string::npos) << e.ausgabe;
  EXPECT_TRUE(e.ausgabe.ends_with(mengen.bildschirm)) << e.ausgabe;
  EXPECT_TRUE(tageslog(e).ends_with(mengen.protokoll)) << tageslog(e);
}

}  // namespace
