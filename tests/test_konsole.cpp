/*
 * Checks the console down to the byte: coloured lines, page prompts, the reading of answers, and
 * the conversion between the code page 850 and ISO bytes. In the fixture tests tippen supplies the
 * typed input, the calls write their output into bildschirm, and EINGABE holds the last answer.
 * Output and input share global state: RESTZEILEN counts down from SEITENZEILEN, ZEILE_OFFEN says
 * whether the next text continues a line, and a page prompt can set ABBRUCH_GEWUENSCHT. Tests that
 * depend on the count therefore set these variables before their first line. The character set
 * tests call pure conversions and need no fixture.
 */
#include <gtest/gtest.h>

#include "console/zeichensatz.h"
#include "tests/harness.h"
#include "tests/konsole_fixture.h"

using namespace kolvenix;
using kolvenix_test::KonsoleTest;
using kolvenix_test::FARBZEILE;
using kolvenix_test::VORKOMMEN;

namespace {

// The visible prompt is 7 + 59 + 13 = 79 characters wide.
const std::string PROMPT = std::string(FARBE_SEITENFRAGE) + "Weiter?" +
                           std::string(59, ' ') + "Eingabetaste!" +
                           std::string(FARBE_RESET);

}  // namespace

// The colours as the terminal gets them, byte for byte; the other tests name
// them by their constants, so this is where a changed sequence shows.
TEST(Farben, AreTheTerminalSequences) {
  const struct {
    std::string_view farbe;
    std::string_view bytes;
  } faelle[] = {
      {FARBE_OHNE, ""},
      {FARBE_RESET, "\x1b[0;37;40m"},
      {FARBE_SEITENFRAGE, "\x1b[0;30;5;43m"},
      {FARBE_MELDUNG, "\x1b[1;35m"},
      {FARBE_SPUR, "\x1b[1;36m"},
      {FARBE_HINWEIS, "\x1b[1;37m"},
      {FARBE_FRAGE, "\x1b[1;33m"},
      {FARBE_SCHRITT, "\x1b[1;30m"},
      {FARBE_KASTEN, "\x1b[1;37;5;44m"},
      {FARBE_VERDECKT, "\x1b[0;30;40m"},
      {FARBE_ANKUENDIGUNG, "\x1b[30;5;43m"},
  };
  for (const auto& f : faelle) EXPECT_EQ(f.farbe, f.bytes);
}

TEST_F(KonsoleTest, LineFormsAreByteExact) {
  // The texts of one call are joined without a separator.
  AUSGEBEN_ZEILE(FARBE_HINWEIS, {"ab", "cd"});
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_HINWEIS, "abcd"));
  bildschirm.clear();
  AUSGEBEN_ZEILE(FARBE_FRAGE, {"teil"}, false);
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_FRAGE, "teil", false));
  EXPECT_TRUE(ZEILE_OFFEN);
  bildschirm.clear();
  // With FARBE_OHNE neither a colour nor a reset is written, just the text and the line end.
  AUSGEBEN_ZEILE(FARBE_OHNE, {"schlicht"});
  EXPECT_EQ(bildschirm, "schlicht\r\n");
}

// The limit of 300 includes the colour sequence. FARBE_MELDUNG and FARBE_HINWEIS are 7 bytes each,
// which leaves 293 for text.
TEST_F(KonsoleTest, ScreenLineIsCutAfter300BytesOfColourAndText) {
  std::string lang(400, 'a');
  AUSGEBEN_ZEILE(FARBE_MELDUNG, {lang});
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, std::string(293, 'a')));
  bildschirm.clear();
  // Texts after the cut are dropped entirely.
  AUSGEBEN_ZEILE(FARBE_HINWEIS, {std::string(295, 'b'), "XYZ"});
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_HINWEIS, std::string(293, 'b')));
}

TEST_F(KonsoleTest, PagePromptComesAfterTheCountedLines) {
  tippen("\n\n\n");
  // With an open line the first text would count as its continuation, and the prompt would come
  // one line later.
  ZEILE_OFFEN = false;  // a fresh count after a settings read
  for (int i = 0; i < 23; ++i) AUSGEBEN_ZEILE(FARBE_HINWEIS, {"z"});
  EXPECT_EQ(VORKOMMEN(bildschirm, PROMPT), 0u);
  AUSGEBEN_ZEILE(FARBE_HINWEIS, {"z24"});
  EXPECT_EQ(VORKOMMEN(bildschirm, PROMPT), 1u);
  // The prompt stands before the 24th line.
  EXPECT_NE(bildschirm.find(PROMPT + std::string(FARBE_HINWEIS) + "z24"), std::string::npos);
  for (int i = 0; i < 23; ++i) AUSGEBEN_ZEILE(FARBE_HINWEIS, {"z"});
  EXPECT_EQ(VORKOMMEN(bildschirm, PROMPT), 1u);
  AUSGEBEN_ZEILE(FARBE_HINWEIS, {"z"});
  EXPECT_EQ(VORKOMMEN(bildschirm, PROMPT), 2u);
  EXPECT_FALSE(ABBRUCH_GEWUENSCHT);
}

TEST_F(KonsoleTest, PartLinesAndAnswersAreNotCountedTwice) {
  tippen("antwort\n");
  // Traced through: "a" takes the count from 3 to 2, "b" leaves it, the answer sets it back to 3,
  // the next line is free and the one after it gives 2.
  SEITENZEILEN = RESTZEILEN = 3;
  ZEILE_OFFEN = false;
  AUSGEBEN_ZEILE(FARBE_HINWEIS, {"a"}, false);  // counts 1
  AUSGEBEN_ZEILE(FARBE_HINWEIS, {"b"}, true);   // continues the line
  EXPECT_EQ(RESTZEILEN, 2);
  EINLESEN_ANTWORT(FARBE_FRAGE, {"frage? "}, frageform::GLEICHE_ZEILE, false);
  EXPECT_EQ(RESTZEILEN, 3);  // the count starts again after an answer
  AUSGEBEN_ZEILE(FARBE_HINWEIS, {"nicht gezaehlt"});
  EXPECT_EQ(RESTZEILEN, 3);
  AUSGEBEN_ZEILE(FARBE_HINWEIS, {"gezaehlt"});
  EXPECT_EQ(RESTZEILEN, 2);
}

TEST_F(KonsoleTest, StopRequestOnlyForLowerCaseX) {
  struct Fall {
    const char* antwort;
    bool stopp;
  } faelle[] = {{"x\n", true}, {"xyz\n", true}, {"X\n", false},
                {"/*\n", false}, {"\n", false}, {"", false}};
  for (const auto& f : faelle) {
    tippen(f.antwort);
    ABBRUCH_GEWUENSCHT = false;
    // A page of one line makes the very first output raise the prompt.
    SEITENZEILEN = 1;
    RESTZEILEN = 1;
    ZEILE_OFFEN = false;
    AUSGEBEN_ZEILE(FARBE_HINWEIS, {"z"});
    EXPECT_EQ(ABBRUCH_GEWUENSCHT, f.stopp) << f.antwort;
  }
}

// A page length of 0 turns the counting off.
TEST_F(KonsoleTest, NoPagePromptWithZeroPageLines) {
  SEITENZEILEN = RESTZEILEN = 0;
  ZEILE_OFFEN = false;
  for (int i = 0; i < 100; ++i) AUSGEBEN_ZEILE(FARBE_HINWEIS, {"z"});
  EXPECT_EQ(VORKOMMEN(bildschirm, PROMPT), 0u);
}

TEST_F(KonsoleTest, AnswersAreKeptAsTyped) {
  // 100 characters are exactly the limit and are accepted; the CR before the line end does not
  // count and is not kept.
  tippen(std::string(100, 'q') + "\r\n" + "Gr\x94\xE1" + "e\n");
  EINLESEN_ANTWORT(FARBE_FRAGE, {"?"}, frageform::EIGENE_ZEILE, false);
  EXPECT_EQ(EINGABE, std::string(100, 'q'));
  EINLESEN_ANTWORT(FARBE_FRAGE, {"?"}, frageform::EIGENE_ZEILE, false);
  // The literal is split because a hex escape takes in every hex digit after it: "\xE1e" would be
  // read as one character.
  EXPECT_EQ(EINGABE, "Gr\x94\xE1" "e");
}

// An answer longer than the 100 characters EINGABE keeps is refused whole
// in every form of question: a cut could change its meaning (300 "=" and a
// "-"). The rest of its line is dropped, the message shown, the question
// asked again, and the next line is the answer. No message texts are loaded
// here, so the message reads "???".
TEST_F(KonsoleTest, AnOverlongAnswerIsRefusedAndAskedAgain) {
  const std::string abgelehnt = FARBZEILE(FARBE_MELDUNG, "??? (6300)");
  const struct {
    const char* fall;
    frageform form;
    std::string zeile;
  } faelle[] = {
      {"one over", frageform::GLEICHE_ZEILE, std::string(101, '=')},
      {"the cut-off minus", frageform::GLEICHE_ZEILE, std::string(300, '=') + "-"},
      {"blanks before a choice", frageform::EIGENE_ZEILE, std::string(100, ' ') + "a"},
      {"longer than one read", frageform::EIGENE_ZEILE, std::string(5000, 'w') + "REST"},
      {"hidden", frageform::VERDECKT, std::string(300, 'p') + "GEHEIM"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    bildschirm.clear();
    // Three lines are typed: the refused one, the "-" that answers the repeated question, and
    // "nachher". If the tail of the first line were left over, the last question would not get
    // "nachher".
    tippen(f.zeile + "\r\n-\nnachher\n");
    EINLESEN_ANTWORT(FARBE_FRAGE, {"Frage? "}, f.form, false);
    EXPECT_EQ(EINGABE, "-");
    EXPECT_EQ(VORKOMMEN(bildschirm, abgelehnt), 1u);
    EXPECT_EQ(VORKOMMEN(bildschirm, "Frage? "), 2u);
    EXPECT_EQ(bildschirm.find("REST"), std::string::npos);
    EXPECT_EQ(bildschirm.find("GEHEIM"), std::string::npos);
    EINLESEN_ANTWORT(FARBE_FRAGE, {"?"}, frageform::GLEICHE_ZEILE, false);
    EXPECT_EQ(EINGABE, "nachher");
  }
}

// Where any answer will do (the final prompt, the pause at the end of a
// cycle, a page prompt) an over-long line is taken, and its rest still
// never becomes the next answer.
TEST_F(KonsoleTest, WhereAnyAnswerWillDoTheRestOfALongLineIsDropped) {
  // The fifth argument marks a question that takes any answer: 100 of the 400 characters are kept
  // and the other 300 are dropped.
  tippen(std::string(400, 'e') + "\nja\n");
  EINLESEN_ANTWORT(FARBE_FRAGE, {"Ende"}, frageform::GLEICHE_ZEILE, false, true);
  EXPECT_EQ(EINGABE, std::string(100, 'e'));
  EINLESEN_ANTWORT(FARBE_FRAGE, {"?"}, frageform::GLEICHE_ZEILE, false);
  EXPECT_EQ(EINGABE, "ja");

  tippen(std::string(400, 'x') + "\nja\n");
  SEITENZEILEN = RESTZEILEN = 1;
  ZEILE_OFFEN = false;
  AUSGEBEN_ZEILE(FARBE_HINWEIS, {"z"});
  EXPECT_TRUE(ABBRUCH_GEWUENSCHT);
  SEITENZEILEN = RESTZEILEN = 0;  // no second page prompt before the question
  EINLESEN_ANTWORT(FARBE_FRAGE, {"?"}, frageform::GLEICHE_ZEILE, false);
  EXPECT_EQ(EINGABE, "ja");
  EXPECT_EQ(bildschirm.find(std::string(110, 'x')), std::string::npos);
}

// A menu shows its lines again after a refusal: the one read reports it.
TEST_F(KonsoleTest, OneReadOfAMenuReportsTheRefusalWithItsLocation) {
  // A refusal returns false with EINGABE empty and does not ask again itself; the caller must call
  // once more to reach the "1".
  tippen(std::string(101, '1') + "\n1\n");
  EXPECT_FALSE(einlesen_antwort_einmal(FARBE_FRAGE, {"Wahl:"}, frageform::EIGENE_ZEILE, false,
                                       2615));
  EXPECT_EQ(EINGABE, "");
  EXPECT_NE(bildschirm.find(FARBZEILE(FARBE_MELDUNG, "??? (2615)")), std::string::npos);
  EXPECT_TRUE(einlesen_antwort_einmal(FARBE_FRAGE, {"Wahl:"}, frageform::EIGENE_ZEILE, false,
                                      2615));
  EXPECT_EQ(EINGABE, "1");
}

// The colour is set before the typing, so that the terminal's echo is invisible, and reset
// afterwards. The program itself never writes the answer.
TEST_F(KonsoleTest, HiddenAnswerIsTypedBlackOnBlack) {
  tippen("geheim\n");
  EINLESEN_ANTWORT(FARBE_FRAGE, {"Passwort: "}, frageform::VERDECKT, true);
  EXPECT_EQ(EINGABE, "geheim");
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_FRAGE, "Passwort: ", false) + std::string(FARBE_VERDECKT) +
                            std::string(FARBE_VERDECKT) + "\r" + std::string(FARBE_RESET));
  EXPECT_EQ(bildschirm.find("geheim"), std::string::npos);
}

// EXPECT_EXIT runs the question in a child process, so the redirection is done inside it and
// leaves the other tests alone. If the question returns, _Exit(0) gives the wrong status and the
// test fails.
TEST(KonsoleEnde, SlashStarAndEndOfInputStopWithStatus232) {
  for (const char* antwort : {"/*\n", "/*abc\n", ""}) {
    auto fragen = [antwort] {
      std::string b, t = antwort;
      PLATTFORM_AUSGABE_UMLEITEN(&b);
      PLATTFORM_EINGABE_VORGEBEN(&t);
      EINLESEN_ANTWORT(FARBE_FRAGE, {"?"}, frageform::GLEICHE_ZEILE, false);
      std::_Exit(0);
    };
    EXPECT_EXIT(fragen(), ::testing::ExitedWithCode(232), "") << antwort;
  }
}

TEST_F(KonsoleTest, SlashAloneDoesNotStop) {
  tippen("/\n/x\n");
  EINLESEN_ANTWORT(FARBE_FRAGE, {"?"}, frageform::GLEICHE_ZEILE, false);
  EXPECT_EQ(EINGABE, "/");
  EINLESEN_ANTWORT(FARBE_FRAGE, {"?"}, frageform::GLEICHE_ZEILE, false);
  EXPECT_EQ(EINGABE, "/x");
}

// The same empty input ends the program with 232 when the fifth argument is left out.
TEST_F(KonsoleTest, EndOfInputCountsAsEnterWhereNothingFollows) {
  tippen("");
  EINLESEN_ANTWORT(FARBE_FRAGE, {"Ende"}, frageform::GLEICHE_ZEILE, false, true);
  EXPECT_EQ(EINGABE, "");
}

// Conversion covers the colour sequences too, but they are ASCII, which maps to itself.
TEST_F(KonsoleTest, IsoOutputConvertsEveryScreenByte) {
  CODEPAGE = 1004;
  AUSGEBEN_ZEILE(FARBE_HINWEIS, {"Gr\x94\xE1" "e \xC4"});
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_HINWEIS, "Gr\xF6\xDF" "e \x80"));
}

TEST(Zeichensatz, TablesAreInverseForEveryByte) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int b = 0; b < 256; ++b) {
    uint8_t c = static_cast<uint8_t>(b);
    EXPECT_EQ(nach_850(nach_iso(c)), c) << b;
    EXPECT_EQ(nach_iso(nach_850(c)), c) << b;
    if (b < 0x80) {
      EXPECT_EQ(nach_iso(c), c);
    }
  }
  // The direction matters: 0xC4 as an ISO byte becomes 0x8E, while 0xC4 as an 850 byte becomes
  // 0x80.
  struct {
    uint8_t iso, cp;
  } paare[] = {{0xE4, 0x84}, {0xF6, 0x94}, {0xFC, 0x81}, {0xC4, 0x8E},
               {0xD6, 0x99}, {0xDC, 0x9A}, {0xDF, 0xE1}, {0x80, 0xC4},
               {0x8F, 0xF2}, {0x9F, 0x9F}, {0x9E, 0xFE}, {0x90, 0xCD}};
  for (auto p : paare) {
    EXPECT_EQ(nach_850(p.iso), p.cp);
    EXPECT_EQ(nach_iso(p.cp), p.iso);
  }
  EXPECT_EQ(UMSETZEN_850("\xFC\x80"), "\x81\xC4");
  // The conversion also cuts its result at 300 bytes.
  EXPECT_EQ(UMSETZEN_850(std::string(400, 'a')).size(), 300u);
}

// Text must be in ISO before it is lowered: 0xC4 becomes 0xE4, but 0x8E, the same umlaut in code
// page 850, stays as it is.
TEST(Zeichensatz, KleinLowersAsciiAndIsoUmlautsOnly) {
  EXPECT_EQ(KLEIN("\xC4RGER"), "\xE4rger");
  EXPECT_EQ(KLEIN("\x8E\xD6\xDC\xE4"), "\x8E\xF6\xFC\xE4");
  EXPECT_EQ(KLEIN("Weiter?" + std::string(59, ' ') + "Eingabetaste!").substr(0, 7),
            "weiter?");
  EXPECT_EQ(KLEIN(std::string(301, 'A')), std::string(300, 'a'));
}
