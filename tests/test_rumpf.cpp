/*
 * Checks how mail text is decoded and how a mail body is read. The first tests feed single lines
 * to the quoted-printable and base64 converters; base64 keeps its unfinished group in the global
 * BASE64_REST, so the order of calls matters there. The later tests run LESEN_RUMPF against a
 * small line server: neu() builds the global mail state, teil() sets type and encoding, zeilen()
 * queues the reply and lesen() sends the request and reads the body. The results show up in
 * globals such as BEWERTUNGSTEXT, EMPFANGENE_BYTES and ROHZEILEN, which is why neu() has to come
 * before each further body within a test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/zeilenliste.h"
#include "include/text.h"
#include "mailread/boundary_stapel.h"
#include "mailread/lesezustand.h"
#include "mailread/rumpf.h"
#include "pop3/pop3.h"
#include "startup/hauptprogramm.h"
#include "startup/parameter.h"
#include "tests/konsole_fixture.h"
#include "tests/zeilenserver.h"
#include "tests/zeitteiler.h"

using namespace kolvenix;
using kolvenix_test::FARBZEILE;

namespace {

// The output starts as "alt" and RC as -1, so a converter that appends instead of replacing, or
// leaves RC unset, fails the check.
std::string qp(std::string_view zeile, std::size_t hoechstens = LAENGE_POP3_ZEILE) {
  std::string dekodiert = "alt";
  int32_t RC = -1;
  UMWANDELN_QUOTED_PRINTABLE(zeile, dekodiert, hoechstens, RC);
  EXPECT_EQ(RC, 0) << zeile;
  return dekodiert;
}

// Decodes the lines one after the other, as the body reader does for one
// part, and joins what they give.
std::string b64(const std::vector<std::string>& zeilen,
                std::size_t hoechstens = LAENGE_POP3_ZEILE) {
  // The carry is global and outlives a call; without this, characters left by an earlier check
  // would shift every group that follows.
  BASE64_REST.clear();
  std::string alles;
  for (const auto& z : zeilen) {
    std::string dekodiert = "alt";
    int32_t RC = -1;
    UMWANDELN_BASE64(z, dekodiert, hoechstens, RC);
    EXPECT_EQ(RC, 0);
    EXPECT_LE(dekodiert.size(), hoechstens);
    // Four characters make a group and are decoded at once, so at most three can wait for the next
    // line.
    EXPECT_LE(BASE64_REST.size(), 3u);
    alles += dekodiert;
  }
  return alles;
}

}  // namespace

TEST(QuotedPrintable, LineTable) {
  struct Fall {
    std::string zeile, erwartet;
  };
  const Fall faelle[] = {
      {"plain text", "plain text"},
      {"a=3Db", "a=b"},
      {"=e4=E4", "\xE4\xE4"},
      {"x=4", "x"},
      {"x=", "x"},
      {"=41=42=43", "ABC"},
      {"keeps blanks  ", "keeps blanks  "},
      {"under_score", "under_score"},
      // An "=" without two hex digits after it is text; the scan goes on
      // behind the "=".
      {"a=ZZb", "a=ZZb"},
      {"=4G", "=4G"},
      {"==41", "=A"},
      {"100=% off", "100=% off"},
      {"100=%", "100"},  // fewer than two characters after "=": dropped
      {"=\xE4\xE4", "=\xE4\xE4"},
      {"a=ZZ=4", "a=ZZ"},
      {std::string("n\0l=00", 6), std::string("n\0l\0", 4)},
      {"", ""},
  };
  for (const auto& f : faelle) EXPECT_EQ(qp(f.zeile), f.erwartet) << f.zeile;
}

// The limit counts decoded bytes, not characters read: "=41=42=43=44" with a limit of 2 gives "AB"
// although six characters were used up.
TEST(QuotedPrintable, NeverWritesBeyondTheField) {
  EXPECT_EQ(qp("abcdef", 3), "abc");
  EXPECT_EQ(qp("=41=42=43=44", 2), "AB");
  EXPECT_EQ(qp("ab=ZZ", 3), "ab=");
  // Of the 5000 signs all but the last two would come out as text, since only those two have fewer
  // than two characters behind them. The default limit cuts these 4998 bytes to 1001.
  std::string lang(5000, '=');
  EXPECT_EQ(qp(lang).size(), 1001u);
}

// The hex pair behind an "=": both cases of the digits give the byte; a
// pair with any other character gives none, and the "=" stays as text.
TEST(HexPair, Conversion) {
  EXPECT_EQ(qp("=3D"), "=");
  EXPECT_EQ(qp("=e4"), "\xE4");
  for (std::string_view schlecht : {"G0", "0g", " 1"})
    EXPECT_EQ(qp("=" + std::string(schlecht)), "=" + std::string(schlecht)) << schlecht;
  // Fewer than two characters after the "=" are no pair at all.
  EXPECT_EQ(qp("=1"), "");
  EXPECT_EQ(qp("="), "");
}

TEST(Base64, GroupTable) {
  struct Fall {
    std::string gruppe, erwartet;
  };
  // A group yields three bytes, or two or one when "=" stands fourth or third. In "QUJ=" the two
  // low bits of the "J" have no byte to go to and are dropped. In "==AA" the values 61, 61, 0, 0
  // give the bits 11110111 11010000 00000000, that is F7 D0 00. A character outside the alphabet,
  // or a group shorter than four, empties the whole result.
  const Fall faelle[] = {
      {"QUJD", "ABC"},
      {"QUI=", "AB"},
      {"QQ==", "A"},
      {"QQ=A", "A"},  // c3 "=" gives one byte, c4 is not looked at
      {"QUJ=", "AB"},
      {"==AA", std::string("\xF7\xD0\x00", 3)},  // "=" in front counts 61
      {"////", "\xFF\xFF\xFF"},
      {"++++", "\xFB\xEF\xBE"},
      {"QU D", ""},
      {"QU{D", ""},
      {"QU\xC1" "D", ""},
      {std::string("QU\0D", 4), ""},
      {"QUJ", ""},
  };
  for (const auto& f : faelle) {
    std::string bytes = "alt";
    int32_t RC = -1;
    U_DEBASE64(f.gruppe, bytes, RC);
    // A bad group is no error: RC is 0 for the rows that give no bytes too.
    EXPECT_EQ(RC, 0);
    EXPECT_EQ(bytes, f.erwartet) << f.gruppe;
  }
}

// "QUJDRE" gives "ABC" and leaves "RE"; with "VG" from the next line that becomes "REVG" and gives
// "DEF". Four bad characters in a row fill exactly one group, so only that group is lost and the
// next one is still aligned.
TEST(Base64, CarryAcrossLines) {
  EXPECT_EQ(b64({"QUJDRE", "VG"}), "ABCDEF");
  EXPECT_EQ(b64({"QUJDREV", "G"}), "ABCDEF");
  EXPECT_EQ(b64({"QUJD", "QQ=="}), "ABCA");
  EXPECT_EQ(b64({"Q", "U", "J", "D"}), "ABC");
  EXPECT_EQ(b64({"QUJD    QUJD"}), "ABCABC");
  EXPECT_EQ(b64({"QUJD{{{{QUJD"}), "ABCABC");
  EXPECT_EQ(b64({"QUJD\xFF\xFF\xFF\xFFQUJD"}), "ABCABC");
  // A blank is not skipped: it takes its place, and the groups behind it
  // are taken by position.
  EXPECT_EQ(b64({"QU JD"}), "");
  // "QU J" was taken as one group and dropped, which leaves the "D" alone in the carry.
  EXPECT_EQ(BASE64_REST, "D");
}

// Each row fed whole, split once at every position, and byte by byte: the
// carry must make the seams invisible.
TEST(Base64, EverySplitGivesTheSameBytes) {
  // The rows cover full groups, padding, bytes above 7F, bad characters that push later groups out
  // of step, and ends that leave a carry. The fourth row has 26 characters, so its last two, "JD",
  // stay behind.
  const std::string zeilen[] = {
      "QUJDREVGR0hJSktMTU5PUA==",
      "SGFsbG8gV2VsdCE=",
      "5OT8",
      "QUJD QUJD{QUJDQUI=QQ==QUJD",
      "QUJDRE",
  };
  for (const auto& ganz : zeilen) {
    const std::string erwartet = b64({ganz});
    const std::string rest = BASE64_REST;
    // Both ends are included, so one of the two pieces is empty at k = 0 and at k = size; an empty
    // line must leave the carry as it is.
    for (std::size_t k = 0; k <= ganz.size(); ++k) {
      EXPECT_EQ(b64({ganz.substr(0, k), ganz.substr(k)}), erwartet) << ganz << " @" << k;
      EXPECT_EQ(BASE64_REST, rest);
    }
    std::vector<std::string> einzeln;
    for (char c : ganz) einzeln.emplace_back(1, c);
    EXPECT_EQ(b64(einzeln), erwartet) << ganz;
  }
  EXPECT_EQ(b64({"SGFsbG8gV2VsdCE="}), "Hallo Welt!");
  EXPECT_EQ(b64({"5OT8"}), "\xE4\xE4\xFC");
}

TEST(Base64, OnlyTheFirst200CharactersOfALineCount) {
  std::string lang;
  while (lang.size() < 248) lang += "QUJD";
  // 62 groups and two more characters. The cut at 200 leaves 50 groups, hence 150 bytes, and what
  // lies behind the cut must not get into the carry either.
  lang += "QU";  // 250 characters
  std::string erwartet;
  for (int i = 0; i < 50; ++i) erwartet += "ABC";
  EXPECT_EQ(b64({lang}), erwartet);
  EXPECT_EQ(BASE64_REST, "");

  // With a carry of two, 198 characters of the line fill the 200.
  EXPECT_EQ(b64({"QU", "JD" + lang}), erwartet);
  EXPECT_EQ(BASE64_REST, "");

  // The output limit may fall inside a group: three groups give nine bytes, and only the first
  // byte of the fourth still fits.
  EXPECT_EQ(b64({lang}, 10), "ABCABCABCA");
  EXPECT_EQ(b64({std::string(100000, '\0')}), "");
}

// ---- Reading a body ----------------------------------------------------

namespace {

// Fixture for LESEN_RUMPF. It sets up the global state of one mail, plays the server's reply and
// hands back the state and return code; the tests then look at the globals.
class Rumpf : public kolvenix_test::KonsoleTest {
 protected:
  void SetUp() override {
    KonsoleTest::SetUp();
    neu();
  }
  // A fresh mail with the two delimiters "--aussen" and "--innen" open.
  void neu() {
    // The tests compare the screen as a whole, so output of an earlier body would spoil the next
    // comparison.
    bildschirm.clear();
    SPUR = false;
    SIMULATION = false;
    PARAMETER.SCHALTER.MAILS_ABLEGEN = true;
    // The list is released before it is created anew, so each body starts with no raw lines and
    // rohzeilen() counts only its own.
    VK_FREIGEBEN_LISTE(ROHZEILEN);
    VK_ANLEGEN_LISTE(ROHZEILEN, 10000);
    EMPFANGENE_BYTES = 0;
    anlegen_boundary_stapel();
    int32_t RC = 0;
    ZURUECKSETZEN(RC);
    anlegen_kopfebene();
    // The order is the nesting: "--innen" is remembered last and is the current delimiter. Meeting
    // it gives BOUNDARY_GEFUNDEN, while "--aussen" below it gives BOUNDARY_UEBERSCHLAGEN.
    MERKEN_BOUNDARY("--aussen", RC);
    MERKEN_BOUNDARY("--innen", RC);
    zufuhr.clear();
    schluss = SCHLUSS::PUNKT;
    server.reset();
  }
  void TearDown() override {
    server.reset();
    // The switch is global and would otherwise stay on for tests that run later in the same
    // process.
    PARAMETER.SCHALTER.MAILS_ABLEGEN = false;
    VK_FREIGEBEN_LISTE(ROHZEILEN);
    KonsoleTest::TearDown();
  }

  // Writes to the innermost header level. back() needs an entry, so neu() must have run, and after
  // another neu() the part has to be described again.
  void teil(const std::string& typ, const std::string& kodierung) {
    CONTENT_TYPE.back() = typ;
    CONTENT_TRANSFER_ENCODING.back() = kodierung;
  }
  // What the server delivers after TOP, line by line, and how its reply
  // ends: with ".", by closing the connection, or not at all.
  enum class SCHLUSS { PUNKT, GESCHLOSSEN, STILLE };
  std::vector<std::string> zufuhr;
  SCHLUSS schluss = SCHLUSS::PUNKT;
  std::unique_ptr<kolvenix_test::ZeilenServer> server;

  void zeilen(const std::vector<std::string>& z) {
    zufuhr.insert(zufuhr.end(), z.begin(), z.end());
  }
  // The body as the server's reply to TOP, its status line already read.
  BOUNDARY_ZUSTAND lesen(int32_t& RC,
                         BOUNDARY_ZUSTAND zustand = BOUNDARY_ZUSTAND::KEINE_BOUNDARY_GEFUNDEN) {
    using kolvenix_test::ZeilenServer;
    // Ends the previous server before the next one is built; the assignment alone would create the
    // new one while the old one still ran.
    server.reset();
    // PUNKT and STILLE both hold the connection open and differ only in whether the "." is sent.
    // Without it the reader has to wait until its time-out.
    server = std::make_unique<ZeilenServer>(
        std::vector<std::string>{kolvenix_test::TOP_ANTWORT(zufuhr, schluss == SCHLUSS::PUNKT)},
        schluss == SCHLUSS::GESCHLOSSEN ? ZeilenServer::DANACH::SCHLIESSEN
                                        : ZeilenServer::DANACH::HALTEN);
    // The trace is off while the request is sent, so that the screen shows only what LESEN_RUMPF
    // itself writes.
    const bool spur = SPUR;
    SPUR = false;
    int32_t r = -1;
    POP3_ANFORDERN_KOPF(VERBINDUNG, 1, 50, r);
    SPUR = spur;
    EXPECT_EQ(r, 0);
    RC = -1;
    // The caller's state goes in and comes back, which lets a test see whether the reader wrote it
    // at all.
    LESEN_RUMPF(zustand, RC);
    return zustand;
  }
  int32_t rohzeilen() {
    VK_ELEMENT* erstes = nullptr;
    int32_t anzahl = 0;
    VK_ERFRAGEN_ANFANG(ROHZEILEN, erstes, anzahl);
    return anzahl;
  }
};

}  // namespace

TEST_F(Rumpf, PartTable) {
  using Z = BOUNDARY_ZUSTAND;
  struct Fall {
    const char* name;
    std::string typ, kodierung;
    std::vector<std::string> zeilen;  // then "." ends the reply
    std::string erwartet;
    // 0 when a delimiter ended the part, 3 when the "." of the reply did.
    int32_t rc;
    Z zustand;
  };
  // The separators differ by encoding: 7bit puts a blank in front of each line, quoted-printable
  // one behind each line that has no soft break, base64 none. So "abc=" and "def" give "abcdef ",
  // while "x=4" is no soft break and gives "x ". HTML is stripped after decoding and across line
  // ends: "k=" and "lick" join to "klick", and a tag may begin on one line and end on the next.
  const Fall faelle[] = {
      {"7bit", "text/plain", "7bit", {"Hello", "World"}, " Hello World", 3,
       Z::KEINE_BOUNDARY_GEFUNDEN},
      {"unknown encoding as 7bit", "text/plain", "8bit", {"a=41"}, " a=41", 3,
       Z::KEINE_BOUNDARY_GEFUNDEN},
      {"qp soft break", "text/plain", "quoted-printable", {"abc=", "def", "--innen"},
       "abcdef ", 0, Z::BOUNDARY_GEFUNDEN},
      {"qp pairs", "text/plain", "quoted-printable", {"a=3Db", "x=4", "y=ZZ"},
       "a=b x y=ZZ ", 3, Z::KEINE_BOUNDARY_GEFUNDEN},
      {"qp empty line", "text/plain", "quoted-printable", {"a", "", "="}, "a  ", 3,
       Z::KEINE_BOUNDARY_GEFUNDEN},
      {"base64 carry", "text/plain", "base64", {"QUJDRE", "VG", "--innen--"}, "ABCDEF", 0,
       Z::ENDBOUNDARY_GEFUNDEN},
      {"base64 bad group", "text/plain", "base64", {"QU D", "QUJD"}, "ABC", 3,
       Z::KEINE_BOUNDARY_GEFUNDEN},
      {"outer delimiter", "text/plain", "7bit", {"x", "--aussen"}, " x", 0,
       Z::BOUNDARY_UEBERSCHLAGEN},
      {"signature line is text", "text/plain", "7bit", {"a", "-- ", "--", "b"},
       " a --  -- b", 3, Z::KEINE_BOUNDARY_GEFUNDEN},
      {"other case is text", "text/plain", "7bit", {"--INNEN"}, " --INNEN", 3,
       Z::KEINE_BOUNDARY_GEFUNDEN},
      {"image", "image/gif", "base64", {"R0lGODlh", "AAAA", "--innen"}, "", 0,
       Z::BOUNDARY_GEFUNDEN},
      {"html across lines", "text/html", "7bit", {"<p", "class=x>Hi&nbsp;</p><br>"},
       " Hi       ", 3, Z::KEINE_BOUNDARY_GEFUNDEN},
      {"html link", "text/html", "quoted-printable",
       {"<a href=3D\"http://spam.example.com/x\">k=", "lick</a>"},
       " SPAM.EXAMPLE.COM klick ", 3, Z::KEINE_BOUNDARY_GEFUNDEN},
      {"html in base64", "text/html", "base64", {"PGI+aGk8L2I+"}, "hi", 3,
       Z::KEINE_BOUNDARY_GEFUNDEN},
      {"html/x is not html", "text/htmlx", "7bit", {"<b>"}, " <b>", 3,
       Z::KEINE_BOUNDARY_GEFUNDEN},
  };
  for (const auto& f : faelle) {
    // SetUp runs once per test, not once per row, so every row needs its own fresh mail.
    neu();
    teil(f.typ, f.kodierung);
    zeilen(f.zeilen);
    int32_t RC = 0;
    Z zustand = lesen(RC);
    EXPECT_EQ(BEWERTUNGSTEXT, f.erwartet) << f.name;
    EXPECT_EQ(RC, f.rc) << f.name;
    EXPECT_EQ(zustand, f.zustand) << f.name;
    // Every line fetched is counted and kept, the "." of the end too.
    std::size_t bytes = 0;
    // Line ends are not counted, the delimiter line is. "Hello" and "World" make 10 bytes, 11 with
    // the ".", and three raw lines.
    for (const auto& z : f.zeilen) bytes += z.size();
    if (f.rc == 3) bytes += 1;
    EXPECT_EQ(EMPFANGENE_BYTES, static_cast<int32_t>(bytes)) << f.name;
    EXPECT_EQ(rohzeilen(), static_cast<int32_t>(f.zeilen.size()) + (f.rc == 3 ? 1 : 0))
        << f.name;
  }
}

// A quoted-printable line split by a soft break anywhere outside an escape
// gives the same text as the whole line.
TEST_F(Rumpf, SoftBreakAtEveryPosition) {
  const std::string ganz = "Gr=FC=DFe aus K=F6ln, 50=25 =3D halb";
  teil("text/plain", "quoted-printable");
  zeilen({ganz});
  int32_t RC = 0;
  lesen(RC);
  const std::string erwartet = BEWERTUNGSTEXT;
  // The loop measures everything against this text, so a wrong one ends the test here.
  ASSERT_EQ(erwartet, "Gr\xFC\xDF" "e aus K\xF6ln, 50% = halb ");
  for (std::size_t k = 0; k <= ganz.size(); ++k) {
    // True when the cut falls right behind an "=" or between its two digits. In "Gr=FC" these are
    // k = 3 and k = 4; k = 5 is behind the whole escape and is tested.
    bool in_escape = (k >= 1 && ganz[k - 1] == '=') || (k >= 2 && ganz[k - 2] == '=');
    if (in_escape) continue;
    neu();
    teil("text/plain", "quoted-printable");
    zeilen({ganz.substr(0, k) + "=", ganz.substr(k)});
    lesen(RC);
    EXPECT_EQ(BEWERTUNGSTEXT, erwartet) << k;
  }
}

TEST_F(Rumpf, AppendsToTheRatingTextWithoutASeparator) {
  BEWERTUNGSTEXT = "vorher";
  BASE64_REST = "QU";  // left by an earlier part; never reaches this one
  teil("text/plain", "base64");
  zeilen({"QUJD", "QQ"});
  int32_t RC = 0;
  lesen(RC);
  EXPECT_EQ(BEWERTUNGSTEXT, "vorherABC");
  // The two characters at the end never fill a group. They give no text and stay in the carry when
  // the part is over.
  EXPECT_EQ(BASE64_REST, "QQ");
}

TEST_F(Rumpf, FetchErrorDropsThePartTimeoutKeepsIt) {
  teil("text/plain", "7bit");
  zeilen({"eins"});
  schluss = SCHLUSS::GESCHLOSSEN;
  int32_t RC = 0;
  lesen(RC);
  EXPECT_EQ(RC, 1);
  // "eins" had arrived before the connection closed, yet nothing of it reaches the rating text.
  EXPECT_EQ(BEWERTUNGSTEXT, "");
  EXPECT_EQ(bildschirm, "");

  // The skip leaves the test only here, so the closed connection above is checked in every build.
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs the test build's time-outs";
  kolvenix_test::ZeitTeiler teiler(1000);
  neu();
  teil("text/plain", "7bit");
  zeilen({"eins"});
  schluss = SCHLUSS::STILLE;
  lesen(RC);
  EXPECT_EQ(RC, 7);
  EXPECT_EQ(BEWERTUNGSTEXT, " eins");
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, "??? (4008)"));
}

// A line of 1500 characters arrives as pieces of 1001 and 499, and each is treated as a line of
// its own. The message appears once, and the count is 1500 plus the ".".
TEST_F(Rumpf, PiecesOfALongLineEachGetABlank) {
  teil("text/plain", "7bit");
  zeilen({std::string(1001, 'a') + std::string(499, 'b')});
  int32_t RC = 0;
  lesen(RC);
  EXPECT_EQ(RC, 3);
  EXPECT_EQ(BEWERTUNGSTEXT, " " + std::string(1001, 'a') + " " + std::string(499, 'b'));
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, "??? (4001)"));
  EXPECT_EQ(EMPFANGENE_BYTES, 1501);
}

TEST_F(Rumpf, TextBeyondTheLimitIsCutAndTheBodyStillRead) {
  BEWERTUNGSTEXT = "kopf";
  teil("text/plain", "quoted-printable");
  // Far more text than the limit holds. The reader must go on fetching after the text is full, or
  // it would miss the delimiter and leave the rest of the part to the next read.
  for (int i = 0; i < 40; ++i) zeilen({std::string(1000, 'q')});
  zeilen({"--innen"});
  int32_t RC = 0;
  BOUNDARY_ZUSTAND zustand = lesen(RC);
  EXPECT_EQ(RC, 0);
  EXPECT_EQ(zustand, BOUNDARY_ZUSTAND::BOUNDARY_GEFUNDEN);
  EXPECT_EQ(BEWERTUNGSTEXT.size(), LAENGE_BEWERTUNGSTEXT);
  EXPECT_EQ(BEWERTUNGSTEXT.substr(0, 5), "kopfq");
  // 40 lines of 1000 bytes and the 7 of "--innen"; the "." of the reply is not read.
  EXPECT_EQ(EMPFANGENE_BYTES, 40007);
}

// "ohne" and the final "." are not compared with the delimiters, so the state passed in survives,
// and a caller has to set it beforehand. "--fremd" is compared, matches nothing and sets the state
// back.
TEST_F(Rumpf, StateIsWrittenOnlyByAComparedLine) {
  teil("text/plain", "7bit");
  zeilen({"ohne"});
  int32_t RC = 0;
  BOUNDARY_ZUSTAND zustand = lesen(RC, BOUNDARY_ZUSTAND::BOUNDARY_GEFUNDEN);
  EXPECT_EQ(RC, 3);
  EXPECT_EQ(zustand, BOUNDARY_ZUSTAND::BOUNDARY_GEFUNDEN);

  neu();
  teil("text/plain", "7bit");
  zeilen({"--fremd"});
  zustand = lesen(RC, BOUNDARY_ZUSTAND::BOUNDARY_GEFUNDEN);
  EXPECT_EQ(RC, 3);
  EXPECT_EQ(zustand, BOUNDARY_ZUSTAND::KEINE_BOUNDARY_GEFUNDEN);
}

TEST_F(Rumpf, TraceShowsControlBytesAsBlanks) {
  SPUR = true;
  teil("text/plain", "quoted-printable");
  // One control byte comes from an escape and one stands raw in the line. The trace shows both as
  // blanks, but the rating text keeps the bytes themselves.
  zeilen({"a=1Bb\x07" "c"});
  int32_t RC = 0;
  lesen(RC);
  EXPECT_EQ(bildschirm.rfind(FARBZEILE(FARBE_SPUR, "\x10\x10\x10 Lesen_rumpf:"), 0), 0u);
  EXPECT_NE(bildschirm.find(FARBZEILE(FARBE_SPUR, "~~~ QP: <a b c>")), std::string::npos);
  EXPECT_NE(bildschirm.find(FARBZEILE(FARBE_SPUR, "<<< Lesen_rumpf: 3")), std::string::npos);
  EXPECT_EQ(BEWERTUNGSTEXT, "a\x1b" "b\x07" "c ");

  neu();
  // neu() switched the trace off, so it has to be turned on again after it.
  SPUR = true;
  teil("image/gif", "base64");
  zeilen({"AAAA", "--innen"});
  lesen(RC);
  // For a part that is not text the lines are fetched but not decoded: "AAAA" leaves no trace, and
  // only "--innen" goes to the comparison.
  EXPECT_EQ(bildschirm,
            FARBZEILE(FARBE_SPUR, "\x10\x10\x10 Lesen_rumpf:") +
            FARBZEILE(FARBE_SPUR, "KEIN TEXT (image/gif)!") +
            FARBZEILE(FARBE_SPUR, ">>> Vergleichen_boundary:--innen!") +
            FARBZEILE(FARBE_SPUR, "===--innen!") +
            FARBZEILE(FARBE_SPUR, "Ergebnis:0!, Fund: BOUNDARY_GEFUNDEN") +
            FARBZEILE(FARBE_SPUR, "<<< Vergleichen_boundary: 0") +
            FARBZEILE(FARBE_SPUR, "<<< Lesen_rumpf: 0"));
  SPUR = false;
}
