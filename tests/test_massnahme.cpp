// The action menu at the end of a pass, called as the session calls it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/konsole.h"
#include "pass/massnahme.h"
#include "pass/nummern.h"
#include "tests/durchgang_fixture.h"
#include "tests/zeitteiler.h"

using namespace kolvenix;
using kolvenix_test::FARBZEILE;

namespace {

// The five menu lines that come back after each refused answer. The report line above them (M63,
// M64 or M65) appears once and is not included, so the tests put it in front.
const std::string MENUE = FARBZEILE(FARBE_FRAGE, "M66") + FARBZEILE(FARBE_FRAGE, "M67") +
                          FARBZEILE(FARBE_FRAGE, "M68") + FARBZEILE(FARBE_FRAGE, "M69") +
                          FARBZEILE(FARBE_FRAGE, "M70");

// Holds the three flags that ERGREIFEN_MASSNAHME changes, so a test can read them after the call.
// A test fills KENNUNGEN with marken, queues answers with tippen, calls massnahme and then
// compares bildschirm. The flags keep their values between calls within one test, so a loop has to
// set them again.
class MassnahmeTest : public kolvenix_test::DurchgangTest {
 protected:
  bool alle = true;
  bool neu = true;
  bool sichern = false;

  // Mails 1 to n; those listed are marked spam.
  void marken(int32_t n, const std::vector<int32_t>& spam) {
    KENNUNGEN.assign(static_cast<std::size_t>(n), kennung_eintrag{});
    for (kennung_eintrag& k : KENNUNGEN) k.MARKE = MARKE_GUT;
    // Mail numbers start at 1 and the vector at 0, so mail 3 is entry 2; at() throws for a number
    // outside 1 to n, 0 included.
    for (int32_t i : spam) KENNUNGEN.at(static_cast<std::size_t>(i) - 1).MARKE = MARKE_SPAM;
  }
  int32_t massnahme(int32_t spamanzahl) {
    // Starts at -1, so a result of 0 shows that the call really set it.
    int32_t rc = -1;
    ERGREIFEN_MASSNAHME(static_cast<int32_t>(KENNUNGEN.size()), spamanzahl, alle, neu,
                        sichern, rc);
    return rc;
  }
  std::vector<uint8_t> alle_marken() const {
    std::vector<uint8_t> m;
    for (const kennung_eintrag& k : KENNUNGEN) m.push_back(k.MARKE);
    return m;
  }
};

TEST_F(MassnahmeTest, AnswersAndWhatTheyLeave) {
  // Enter, blanks or "a" end with the commit flag set and no new pass; "b" clears both flags and
  // closes the word base; a list of numbers leaves neu set.
  const struct {
    const char* antwort;
    bool sichern;
    bool neu;
    bool basis_offen;
  } faelle[] = {
      {"\n", true, false, true},   {"   \n", true, false, true}, {"a\n", true, false, true},
      {"  a \n", true, false, true}, {"b\n", false, false, false}, {" b\n", false, false, false},
      {"2 1\n", true, true, true},  // a list leaves the commit flag as it was
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.antwort);
    // A "b" row leaves the pointer null, so the row after it needs a fresh word base; otherwise "2
    // 1" could not find it open.
    if (WORTBASIS_ZEIGER == nullptr) {
      WORTBASIS_ZEIGER = new WORTBASIS;
      leeren_wortbasis(*WORTBASIS_ZEIGER, GEBIETSGROESSE);
    }
    marken(3, {});
    alle = neu = true;
    sichern = true;
    bildschirm.clear();
    tippen(f.antwort);
    EXPECT_EQ(massnahme(0), 0);
    EXPECT_EQ(bildschirm, FARBZEILE(FARBE_HINWEIS, "M63") + MENUE);
    EXPECT_EQ(sichern, f.sichern);
    EXPECT_EQ(neu, f.neu);
    EXPECT_FALSE(alle);
    EXPECT_EQ(WORTBASIS_ZEIGER != nullptr, f.basis_offen);
  }
  // Only the last row gives numbers, and they are held in reverse of the typed order: "2 1"
  // becomes 1, 2. The 100-character answer further down, typed as 1 and 2, becomes 2, 1, which
  // rules out sorting.
  EXPECT_EQ(AUSGEWAEHLTE_NUMMERN, (std::vector<int32_t>{1, 2}));
}

TEST_F(MassnahmeTest, RejectedAnswersShowTheMenuAgainAndNotTheReport) {
  marken(5, {2, 4});
  // Five refusals, then Enter: capital letters and the range "1-3" are no valid answers (2610), 0
  // is too low (2625) and 6 lies above the five mails (2630).
  tippen("A\nB\n0\n6\n1-3\n\n");
  EXPECT_EQ(massnahme(2), 0);
  EXPECT_EQ(bildschirm,
            FARBZEILE(FARBE_HINWEIS, "2 M65") + MENUE + FARBZEILE(FARBE_MELDUNG, "M75 (2610)") +
                MENUE + FARBZEILE(FARBE_MELDUNG, "M75 (2610)") + MENUE +
                FARBZEILE(FARBE_MELDUNG, "M77 (2625)") + MENUE +
                FARBZEILE(FARBE_MELDUNG, "M76 (2630)") + MENUE +
                FARBZEILE(FARBE_MELDUNG, "M75 (2610)") + MENUE +
                // Enter in simulation mode only lists the spam mails.
                FARBZEILE(FARBE_SPUR, "### 2") + FARBZEILE(FARBE_SPUR, "### 4"));
  EXPECT_TRUE(sichern);
  EXPECT_EQ(alle_marken(),
            (std::vector<uint8_t>{MARKE_GUT, MARKE_SPAM, MARKE_GUT, MARKE_SPAM, MARKE_GUT}));
  EXPECT_EQ((PROGRAMM_RC & RC_GELOESCHT), 0);
  // The menu and its answers are logged, the listed spam mails too.
  EXPECT_NE(protokoll().find("M70\r\nA\r\nM75 (2610)\r\n"), std::string::npos) << protokoll();
  EXPECT_NE(protokoll().find("### 2\r\n### 4\r\n"), std::string::npos);
}

// An answer keeps 100 characters: one of exactly 100 is taken, one of 101
// is refused whole, whatever the cut would have left ("... 2" of "... 23",
// or "a" and blanks).
TEST_F(MassnahmeTest, AnAnswerLongerThanItKeepsIsRefusedWhole) {
  marken(30, {});
  const std::string hundert = "1" + std::string(98, ' ') + "2";
  ASSERT_EQ(hundert.size(), 100u);
  // The first two lines have 101 characters. Each must be read to its end, or the leftover "3"
  // would be taken as the next answer and the screen would show a different run of menus.
  tippen(hundert + "3\na" + std::string(100, ' ') + "\n" + hundert + "\n");
  EXPECT_EQ(massnahme(0), 0);
  const std::string abgelehnt = FARBZEILE(FARBE_MELDUNG, "M160 (2615)");
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_HINWEIS, "M63") + MENUE + abgelehnt + MENUE + abgelehnt +
                            MENUE);
  EXPECT_TRUE(neu);
  EXPECT_EQ(AUSGEWAEHLTE_NUMMERN, (std::vector<int32_t>{2, 1}));
}

TEST_F(MassnahmeTest, UnattendedActsAsEnterWithoutAMenu) {
  PARAMETER.SCHALTER.OHNE_RUECKFRAGE = true;
  marken(3, {1, 2, 3});
  // A leftover answer, put here so that the check for an empty EINGABE below proves it was
  // cleared.
  EINGABE = "a";
  EXPECT_EQ(massnahme(3), 0);
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_HINWEIS, "3 M65") + FARBZEILE(FARBE_SPUR, "### 1") +
                            FARBZEILE(FARBE_SPUR, "### 2") + FARBZEILE(FARBE_SPUR, "### 3"));
  EXPECT_EQ(EINGABE, "");
  EXPECT_TRUE(sichern);
  EXPECT_FALSE(neu);
}

TEST_F(MassnahmeTest, NotDeletingListsTheSpamMailsOnTheServerToo) {
  SIMULATION = false;
  // With SIMULATION off, this switch alone keeps Enter from deleting.
  PARAMETER.SCHALTER.NICHT_LOESCHEN = true;
  marken(4, {3});
  tippen("\n");
  EXPECT_EQ(massnahme(1), 0);
  // The report depends on the count: none gives M63, one gives M64 without a number, and more give
  // the number with M65.
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_HINWEIS, "M64") + MENUE + FARBZEILE(FARBE_SPUR, "### 3"));
  EXPECT_EQ(KENNUNGEN[2].MARKE, MARKE_SPAM);
  EXPECT_TRUE(sichern);
}

TEST_F(MassnahmeTest, EnterDeletesTheSpamMailsOnTheServer) {
  PARAMETER.SCHALTER.OHNE_RUECKFRAGE = true;
  marken(5, {1, 3, 5});
  server({"+OK\r\n", "+OK marked\r\n", "+OK\r\n"});
  EXPECT_EQ(massnahme(3), 0);
  EXPECT_EQ(zeilenserver->BEFEHLE(), (std::vector<std::string>{"DELE 1", "DELE 3", "DELE 5"}));
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_HINWEIS, "3 M65") + FARBZEILE(FARBE_SCHRITT, "M71: 1") +
                            FARBZEILE(FARBE_SCHRITT, "M71: 3") +
                            FARBZEILE(FARBE_SCHRITT, "M71: 5"));
  EXPECT_EQ(alle_marken(), (std::vector<uint8_t>{MARKE_GELOESCHT, MARKE_GUT, MARKE_GELOESCHT,
                                                 MARKE_GUT, MARKE_GELOESCHT}));
  EXPECT_TRUE(sichern);
  // The mails are gone only once the session's QUIT is accepted; the bit
  // says so and is the session's to set.
  EXPECT_EQ(PROGRAMM_RC & RC_GELOESCHT, 0);
}

TEST_F(MassnahmeTest, AFailedDeletionEndsTheMenuUncommitted) {
  kolvenix_test::WarteZeilen wartende;
  kolvenix_test::ZeitTeiler teiler(1000);
  // In both rows mail 2 is deleted and mail 4 fails: once by -ERR, once because the server has no
  // second reply, which adds message M143 before M72.
  const struct {
    const char* fall;
    std::vector<std::string> antworten;
    bool wartet;
    std::string meldungen;
  } faelle[] = {
      {"refused", {"+OK\r\n", "-ERR no\r\n"}, false, FARBZEILE(FARBE_MELDUNG, "M72 (2551)")},
      {"timed out", {"+OK\r\n"}, true,
       FARBZEILE(FARBE_MELDUNG, "M143 (2541)") + FARBZEILE(FARBE_MELDUNG, "M72 (2551)")},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    // A row that waits for a time-out may be skipped here; wartende goes to the macro after the
    // loop.
    if (wartende.AUSLASSEN(f.wartet)) continue;
    marken(8, {2, 4, 7});
    sichern = true;
    server(f.antworten);
    bildschirm.clear();
    tippen("\n");
    EXPECT_NE(massnahme(3), 0);
    // The first failure stops the run, so DELE 7 is never sent.
    EXPECT_EQ(zeilenserver->BEFEHLE(), (std::vector<std::string>{"DELE 2", "DELE 4"}));
    EXPECT_TRUE(bildschirm.ends_with(FARBZEILE(FARBE_SCHRITT, "M71: 2") + f.meldungen))
        << bildschirm;
    EXPECT_FALSE(sichern);
    // Marks follow the server's replies: mail 2 was accepted and stays marked deleted, while 4 and
    // 7 remain spam.
    EXPECT_EQ(KENNUNGEN[1].MARKE, MARKE_GELOESCHT);
    EXPECT_EQ(KENNUNGEN[3].MARKE, MARKE_SPAM);
    EXPECT_EQ(KENNUNGEN[6].MARKE, MARKE_SPAM);
    EXPECT_EQ(PROGRAMM_RC & RC_GELOESCHT, 0);
  }
  KOLVENIX_AUSGELASSENE_ZEILEN(wartende);
}

TEST_F(MassnahmeTest, CountersBecomeBitsOfTheLastPass) {
  marken(2, {});
  PARAMETER.SCHALTER.OHNE_RUECKFRAGE = true;
  const struct {
    int32_t* zaehler;
    int32_t bit;
  } faelle[] = {
      {&ZAEHLER_SPAM_AUTO, RC_SPAM_GEZAEHLT},      {&ZAEHLER_SPAM_BESTAETIGT, RC_SPAM_GEZAEHLT},
      {&ZAEHLER_SPAM_KORRIGIERT, RC_SPAM_GEZAEHLT}, {&ZAEHLER_GUT_AUTO, RC_GUT_GEZAEHLT},
      {&ZAEHLER_GUT_BESTAETIGT, RC_GUT_GEZAEHLT},   {&ZAEHLER_GUT_KORRIGIERT, RC_GUT_GEZAEHLT},
      {&ZAEHLER_UNENTSCHIEDEN, RC_UNENTSCHIEDEN_GEZAEHLT},
  };
  for (const auto& f : faelle) {
    // The counters are global, so one left over from an earlier row could add its own bit and
    // break the exact comparison.
    zaehler_nullsetzen();
    PROGRAMM_RC = 0;
    *f.zaehler = 1;
    massnahme(0);
    EXPECT_EQ(PROGRAMM_RC, f.bit);
  }
  // A later pass in which the spam and the undecided mail were judged good
  // again: the exit status follows the counts the last box shows.
  zaehler_nullsetzen();
  // Bits left from an earlier pass: the call has to clear those whose counters are now zero, not
  // just add new ones. The count of 2 sets the same single bit as a count of 1.
  PROGRAMM_RC = RC_SPAM_GEZAEHLT | RC_UNENTSCHIEDEN_GEZAEHLT;
  ZAEHLER_GUT_KORRIGIERT = 2;
  massnahme(0);
  EXPECT_EQ(PROGRAMM_RC, RC_GUT_GEZAEHLT);
}

// The exit line closes the menu with its code, also when a failed deletion
// ends it early.
TEST_F(MassnahmeTest, TraceLines) {
  const struct {
    const char* fall;
    std::vector<std::string> antworten;  // a server, when there are any
    int32_t spam;
    std::string ende;
  } faelle[] = {
      {"commit", {}, 0, FARBZEILE(FARBE_SPUR, "<<< Ergreifen_ma$nahme:0")},
      {"refused deletion", {"-ERR no\r\n"}, 1,
       FARBZEILE(FARBE_MELDUNG, "M72 (2551)") + FARBZEILE(FARBE_SPUR, "<<< Ergreifen_ma$nahme:1")},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    marken(2, f.spam > 0 ? std::vector<int32_t>{2} : std::vector<int32_t>{});
    if (!f.antworten.empty()) server(f.antworten);
    SPUR = true;
    bildschirm.clear();
    tippen(f.spam > 0 ? "\n" : "a\n");
    massnahme(f.spam);
    // rfind with start 0 can match only at the front, so this checks how the screen begins.
    EXPECT_EQ(bildschirm.rfind(FARBZEILE(FARBE_SPUR, ">>> Ergreifen_ma$nahme:"), 0), 0u);
    EXPECT_TRUE(bildschirm.ends_with(f.ende)) << bildschirm;
  }
}

}  // namespace
