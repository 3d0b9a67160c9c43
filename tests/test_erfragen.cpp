// The decision on one rated mail, called as the per-mail loop calls it: the
// decision rules against status code, counter and result, and the screen
// and log lines byte by byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "console/protokoll.h"
#include "decision/erfragen.h"
#include "include/gemeinsam.h"
#include "mailread/lesezustand.h"
#include "startup/parameter.h"
#include "tests/harness.h"
#include "tests/ordner_fixture.h"
#include "tests/konsole_fixture.h"

using namespace kolvenix;
using kolvenix_test::FARBZEILE;
using kolvenix_test::VORKOMMEN;
namespace fs = std::filesystem;

namespace {

// A threshold as the settings reader stores it.
float schwelle(int prozent) {
  // Some cases sit exactly on a threshold, so the value has to be the very same float: divided in
  // double, then narrowed once.
  return static_cast<float>(static_cast<double>(prozent) / 100.0);
}
// The neighbouring float is the smallest possible step, so a case one step beside a threshold
// tells "greater" from "greater or equal". The targets 2 and -1 lie outside the range of a
// probability and only give the direction.
float darueber(float x) { return std::nextafter(x, 2.0f); }
float darunter(float x) { return std::nextafter(x, -1.0f); }

// A segment of the rating line: coloured, without a line end.
std::string teil(std::string_view farbe, std::string_view text) {
  return FARBZEILE(farbe, std::string(text), false);
}

// The brackets leave out the proposed verdict, here "+", because Enter stands for it. Typing it is
// accepted all the same.
const std::string GUTFRAGE = " ++++++++++ M116 (?/=/-)";
const std::string SPAMFRAGE = " ---------- M117 (?/=/+)";

// SetUp prepares what lasts for a whole test: thresholds, message texts and the open log.
// neue_mail then prepares a single mail, so a table test can run many cases in one test by calling
// it before each. Settings such as the mode, the filter and the switches are left to the cases.
class Erfragen : public kolvenix_test::OrdnerTest {
 protected:
  // The same slot in both fields belongs to one word. An empty text marks an unused slot, whatever
  // its probability.
  wort_wahrsch_feld wahrsch{};
  wort_liste_feld woerter{};

  void SetUp() override {
    OrdnerTest::SetUp();
    setzen_vorgaben();
    als_datenordner();
    // With 20 and 80 the middle value 0.5 and both thresholds lie far apart, so each range can be
    // tested by itself.
    PARAMETER.GUT_SCHWELLE = schwelle(20);
    PARAMETER.SPAM_SCHWELLE = schwelle(80);
    // A fixed start time gives the log a known name: its first eight digits are the file name that
    // protokoll() reads.
    STARTZEIT = "20240301120000000";
    speicher::leeren();
    AKTUELLE_SPRACHE = 1;
    // Each message is just M and its number. A test can thus count which message came out,
    // independent of any wording, and three digits throughout keep one number from matching inside
    // another.
    for (int32_t n : {113, 114, 115, 116, 117, 118, 119, 120, 148})
      MULTI_EINTRAGEN_TEXT(1, n, "M" + std::to_string(n));
    int32_t rc = -1;
    // Opened last, when the data folder and the start time are set.
    VORBEREITEN_PROTOKOLL(rc);
    ASSERT_EQ(rc, 0);
    neue_mail();
  }
  void TearDown() override {
    // The log is closed before the base class takes its own state down. The message store and the
    // code page are global and would otherwise carry over into the next test; IsoConsole changes
    // both.
    NACHBEREITEN_PROTOKOLL();
    speicher::leeren();
    KENNUNGEN.clear();
    CODEPAGE = 850;
    OrdnerTest::TearDown();
  }
  // The state the per-mail loop leaves before it calls the decision.
  void neue_mail() {
    int32_t rc = 0;
    ZURUECKSETZEN(rc);
    // Three entries with the tested mail in the middle: a wrong index would mark one of the
    // neighbours.
    KENNUNGEN.assign(3, kennung_eintrag{});
    // From zero, a decision has to leave exactly one counter at 1.
    zaehler_nullsetzen();
    // 1.0 and an empty text are what the rating leaves in slots without a word.
    wahrsch.fill(1.0f);
    woerter = wort_liste_feld{};
    // Only the screen starts empty. The log goes on growing over the mails of one test.
    bildschirm.clear();
    // No page prompts, so the typed answers go to the questions only.
    SEITENZEILEN = RESTZEILEN = 0;
  }
  std::string protokoll() {
    return kolvenix_test::DATEI_LESEN((ordner / "20240301.log").string());
  }
  // Mail 2 of three, as the loop calls it.
  ENTSCHEIDUNG erfragen(float spamwahrsch, bool alle = false, bool neu = false) {
    // 99 and -1 are values no test expects, so an output that is left unset shows up.
    ENTSCHEIDUNG e = static_cast<ENTSCHEIDUNG>(99);
    int32_t rc = -1;
    // The 0.25 is a second probability that no expected text contains. If it were shown in place
    // of spamwahrsch, the comparisons of the rating line would fail.
    ERFRAGEN(2, wahrsch, woerter, spamwahrsch, 0.25f, alle, neu, e, rc);
    EXPECT_EQ(rc, 0);
    return e;
  }
};

// ---- the decision ---------------------------------------------------------

struct Fall {
  // The defaults describe an attended mail without hits, filter or simulation, so a case names
  // only what differs. The designated initializers must follow the order of these fields.
  const char* name;
  // A list hit in a pass with alle or neu replaces this value before anything is compared: 1 for
  // the min list, 0 for the plu list, and 0 if both hit. The case "min list judged again" thus
  // starts at 0.0 and shows 1.00.
  float W;
  // '+' forces good and '-' forces spam without regard to W, the thresholds, r0 or the pass flags.
  // Only a list decision comes earlier, and that one is made only in a pass without flags.
  char modus = ' ';
  // r0 means no questions: what is not clear stays undecided. alle and neu have the same effect
  // here: they switch off the direct list decision, and in an attended run they turn even a clear
  // result into a question. With r0 they leave the threshold rules as they are.
  bool r0 = false, alle = false, neu = false;
  const char* status = nullptr;  // X-Spam-Status with x=spamassassin; none: x= empty
  // bonus and malus never decide; they only bar one result, bonus the clear spam and malus the
  // clear good. minus and plus decide at once in a pass without flags, and minus wins if both are
  // set.
  bool bonus = false, malus = false, minus = false, plus = false;
  // Typed input for the whole case; each line feed ends one answer.
  std::string antworten = "";
  ENTSCHEIDUNG entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN;
  // 1 is spam without a question, 2 spam confirmed, 3 proposed as spam but answered good. 4 to 6
  // are the same for good: 4 without a question, 5 confirmed, 6 proposed as good but answered
  // spam. 7 is undecided, whether by rule or by answer.
  uint8_t merker = 0;
  int32_t schluss = 0;  // closing line or question; 0: nothing on the screen
  // How often the question is shown. An invalid answer or "?" adds one, so "+x" followed by "-"
  // makes 2.
  std::size_t fragen = 0;
  std::size_t ungueltig = 0;
  // If set, the two-digit probability expected on the screen; used where W is replaced or rounding
  // hides a difference.
  const char* wahrsch_text = nullptr;
};

// Each case checks four results of one call together: the returned decision, the status in the
// mail's entry, the counter of that status and the messages on the screen. They must agree, since
// the decision value alone does not tell a confirmed mail from a clear one.
TEST_F(Erfragen, DecisionTable) {
  const float a = schwelle(20), l = schwelle(80);
  // The verdict is the text before the comma. With a filter set, "yes" bars a clear good, and "no"
  // or a missing header bars a clear spam.
  const char* ja = "yes, hits=3.2 required=5.0 tests=x";
  const char* nein = "no, hits=1.0 required=5.0";
  // A clear good needs W up to and including a, no malus and no verdict yes. A clear spam needs W
  // beyond l, no bonus and no verdict no. The value l itself differs: attended it is already spam,
  // with r0 it is still undecided. What is left becomes undecided with r0 and a question
  // otherwise, which proposes spam only above 0.5. So 0.95 with a bonus is status 7 with r0, but
  // attended and confirmed it is status 2.
  const std::vector<Fall> faelle = {
      // unattended
      {.name = "r0 above l", .W = 0.9f, .r0 = true,
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 1, .schluss = 119},
      {.name = "r0 just above l", .W = darueber(l), .r0 = true,
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 1, .schluss = 119},
      {.name = "r0 exactly l is not spam", .W = l, .r0 = true,
       .entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN, .merker = 7, .schluss = 148},
      {.name = "r0 exactly a", .W = a, .r0 = true,
       .entscheidung = ENTSCHEIDUNG_GUT, .merker = 4, .schluss = 118},
      {.name = "r0 just above a", .W = darueber(a), .r0 = true,
       .entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN, .merker = 7, .schluss = 148,
       .wahrsch_text = "0.20"},
      {.name = "r0 no X-Spam-Status counts as no", .W = 0.95f, .r0 = true, .status = "",
       .entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN, .merker = 7, .schluss = 148},
      {.name = "r0 no X-Spam-Status, good still good", .W = 0.1f, .r0 = true, .status = "",
       .entscheidung = ENTSCHEIDUNG_GUT, .merker = 4, .schluss = 118},
      {.name = "r0 verdict yes keeps from good", .W = 0.1f, .r0 = true, .status = ja,
       .entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN, .merker = 7, .schluss = 148},
      {.name = "r0 verdict yes and spam", .W = 0.95f, .r0 = true, .status = ja,
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 1, .schluss = 119},
      {.name = "r0 verdict no keeps from spam", .W = 0.95f, .r0 = true, .status = nein,
       .entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN, .merker = 7, .schluss = 148},
      {.name = "r0 another verdict has no effect", .W = 0.95f, .r0 = true,
       .status = "maybe, hits=9", .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 1,
       .schluss = 119},
      {.name = "r0 only the exact word counts", .W = 0.1f, .r0 = true,
       .status = "yesno, hits=9", .entscheidung = ENTSCHEIDUNG_GUT, .merker = 4,
       .schluss = 118},
      {.name = "r0 verdict ignored without x=", .W = 0.1f, .r0 = true,
       .entscheidung = ENTSCHEIDUNG_GUT, .merker = 4, .schluss = 118},
      {.name = "r0 bonus keeps from spam", .W = 0.95f, .r0 = true, .bonus = true,
       .entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN, .merker = 7, .schluss = 148},
      {.name = "r0 bonus alone does not decide", .W = 0.5f, .r0 = true, .bonus = true,
       .entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN, .merker = 7, .schluss = 148},
      {.name = "r0 malus keeps from good", .W = 0.1f, .r0 = true, .malus = true,
       .entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN, .merker = 7, .schluss = 148},
      {.name = "r0 malus and spam", .W = 0.95f, .r0 = true, .malus = true,
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 1, .schluss = 119},
      {.name = "r0 ignores the pass flag", .W = 0.1f, .r0 = true, .alle = true,
       .entscheidung = ENTSCHEIDUNG_GUT, .merker = 4, .schluss = 118},
      {.name = "r0 min hit with flag: probability 1", .W = 0.0f, .r0 = true, .alle = true,
       .minus = true, .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 1, .schluss = 119,
       .wahrsch_text = "1.00"},

      // interactive
      {.name = "good below a", .W = 0.1f,
       .entscheidung = ENTSCHEIDUNG_GUT, .merker = 4, .schluss = 118},
      {.name = "good exactly a", .W = a,
       .entscheidung = ENTSCHEIDUNG_GUT, .merker = 4, .schluss = 118},
      {.name = "above a: good proposed, Enter", .W = darueber(a), .antworten = "\n",
       .entscheidung = ENTSCHEIDUNG_GUT, .merker = 5, .schluss = 116, .fragen = 1},
      {.name = "exactly 0.5: good proposed", .W = 0.5f, .antworten = "+\n",
       .entscheidung = ENTSCHEIDUNG_GUT, .merker = 5, .schluss = 116, .fragen = 1},
      {.name = "above 0.5: spam proposed, Enter", .W = darueber(0.5f), .antworten = "\n",
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 2, .schluss = 117, .fragen = 1},
      {.name = "just below l: spam proposed, corrected", .W = darunter(l),
       .antworten = "+\n", .entscheidung = ENTSCHEIDUNG_GUT, .merker = 3,
       .schluss = 117, .fragen = 1},
      {.name = "exactly l is spam", .W = l,
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 1, .schluss = 119},
      {.name = "good proposed, corrected", .W = 0.3f, .antworten = "-\n",
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 6, .schluss = 116, .fragen = 1},
      {.name = "good proposed, left undecided", .W = 0.3f, .antworten = "=\n",
       .entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN, .merker = 7, .schluss = 116,
       .fragen = 1},
      {.name = "spam proposed, left undecided", .W = 0.7f, .antworten = "=\n",
       .entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN, .merker = 7, .schluss = 117,
       .fragen = 1},
      {.name = "spam proposed, confirmed", .W = 0.7f, .antworten = "-\n",
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 2, .schluss = 117, .fragen = 1},
      {.name = "blanks confirm spam", .W = 0.7f, .antworten = "   \n",
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 2, .schluss = 117, .fragen = 1},
      {.name = "plus and blanks is plus", .W = 0.3f, .antworten = "+  \n",
       .entscheidung = ENTSCHEIDUNG_GUT, .merker = 5, .schluss = 116, .fragen = 1},
      {.name = "plus and a letter is asked again", .W = 0.3f, .antworten = "+x\n-\n",
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 6, .schluss = 116, .fragen = 2,
       .ungueltig = 1},
      {.name = "leading blank is invalid", .W = 0.7f, .antworten = " -\n=\n",
       .entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN, .merker = 7, .schluss = 117,
       .fragen = 2, .ungueltig = 1},
      {.name = "question mark, then Enter", .W = 0.7f, .antworten = "?\n\n",
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 2, .schluss = 117, .fragen = 2},
      {.name = "bonus above l: spam proposed", .W = 0.95f, .bonus = true,
       .antworten = "-\n", .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 2,
       .schluss = 117, .fragen = 1},
      {.name = "malus below a: good proposed", .W = 0.1f, .malus = true,
       .antworten = "\n", .entscheidung = ENTSCHEIDUNG_GUT, .merker = 5,
       .schluss = 116, .fragen = 1},
      {.name = "no X-Spam-Status: spam proposed", .W = 0.95f, .status = "",
       .antworten = "\n", .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 2,
       .schluss = 117, .fragen = 1},
      {.name = "verdict yes below a: good proposed", .W = 0.1f, .status = ja,
       .antworten = "\n", .entscheidung = ENTSCHEIDUNG_GUT, .merker = 5,
       .schluss = 116, .fragen = 1},
      {.name = "verdict yes above l: spam", .W = 0.95f, .status = ja,
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 1, .schluss = 119},

      // a pass that asks about every mail, or judges chosen mails again
      {.name = "flag: good proposed below a", .W = 0.1f, .alle = true, .antworten = "\n",
       .entscheidung = ENTSCHEIDUNG_GUT, .merker = 5, .schluss = 116, .fragen = 1},
      {.name = "flag: spam proposed above l", .W = 0.95f, .alle = true,
       .antworten = "\n", .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 2,
       .schluss = 117, .fragen = 1},
      {.name = "flag: exactly 0.5 good proposed", .W = 0.5f, .neu = true,
       .antworten = "=\n", .entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN, .merker = 7,
       .schluss = 116, .fragen = 1},
      {.name = "judged again: spam proposed", .W = 0.99f, .neu = true,
       .antworten = "+\n", .entscheidung = ENTSCHEIDUNG_GUT, .merker = 3,
       .schluss = 117, .fragen = 1},

      // the lists
      {.name = "min list", .W = 0.0f, .minus = true,
       .entscheidung = ENTSCHEIDUNG_SPAM_LISTE, .merker = 1},
      {.name = "plu list", .W = 0.99f, .plus = true,
       .entscheidung = ENTSCHEIDUNG_GUT_LISTE, .merker = 4},
      {.name = "both lists: min wins", .W = 0.5f, .minus = true, .plus = true,
       .entscheidung = ENTSCHEIDUNG_SPAM_LISTE, .merker = 1},
      {.name = "min list before the thresholds with r0", .W = 0.0f, .r0 = true,
       .minus = true, .entscheidung = ENTSCHEIDUNG_SPAM_LISTE, .merker = 1},
      {.name = "both lists with flag: probability 0", .W = 0.9f, .alle = true,
       .minus = true, .plus = true, .antworten = "\n",
       .entscheidung = ENTSCHEIDUNG_GUT, .merker = 5, .schluss = 116, .fragen = 1,
       .wahrsch_text = "0.00"},
      {.name = "min list judged again: spam proposed", .W = 0.0f, .neu = true,
       .minus = true, .antworten = "\n", .entscheidung = ENTSCHEIDUNG_SPAM,
       .merker = 2, .schluss = 117, .fragen = 1, .wahrsch_text = "1.00"},
      {.name = "plu list with flag: good proposed", .W = 0.99f, .alle = true,
       .plus = true, .antworten = "-\n", .entscheidung = ENTSCHEIDUNG_SPAM,
       .merker = 6, .schluss = 116, .fragen = 1},

      // simulation
      {.name = "m=ok", .W = 0.99f, .modus = '+',
       .entscheidung = ENTSCHEIDUNG_GUT, .merker = 4, .schluss = 114},
      {.name = "m=spam", .W = 0.01f, .modus = '-',
       .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 1, .schluss = 115},
      {.name = "m=ok with r0 and flag", .W = 0.99f, .modus = '+', .r0 = true,
       .alle = true, .entscheidung = ENTSCHEIDUNG_GUT, .merker = 4, .schluss = 114},
      {.name = "m=spam over a plu hit with flag", .W = 0.01f, .modus = '-',
       .alle = true, .plus = true, .entscheidung = ENTSCHEIDUNG_SPAM, .merker = 1,
       .schluss = 115},
      {.name = "m=ok: the min list comes first", .W = 0.5f, .modus = '+',
       .minus = true, .entscheidung = ENTSCHEIDUNG_SPAM_LISTE, .merker = 1},
  };

  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Must come before the case's values: it resets the mail, the entries and the counters and
    // clears the screen.
    neue_mail();
    MODUSZEICHEN = f.modus;
    PARAMETER.SCHALTER.OHNE_RUECKFRAGE = f.r0;
    // Two different cases: a null status means that no filter is set, an empty one that a filter
    // is set but the mail lacks its header. Only the second counts as a verdict no.
    PARAMETER.FREMDFILTER = f.status != nullptr ? "spamassassin" : "";
    MAIL_SPAM_STATUS = f.status != nullptr ? f.status : "";
    TREFFER_BONUS = f.bonus;
    TREFFER_MALUS = f.malus;
    TREFFER_MINUS = f.minus;
    TREFFER_PLUS = f.plus;
    tippen(f.antworten);

    EXPECT_EQ(erfragen(f.W, f.alle, f.neu), f.entscheidung);

    // Mail 2 is index 1, as the table counts from 0. Its neighbours must stay untouched.
    EXPECT_EQ(KENNUNGEN[1].MERKER, f.merker);
    EXPECT_EQ(KENNUNGEN[0].MERKER, 0);
    EXPECT_EQ(KENNUNGEN[2].MERKER, 0);
    EXPECT_EQ(KENNUNGEN[1].MARKE, MARKE_NEU);  // the caller's
    // The counters are numbered like the statuses. A list decision raises counter 1 or 4, the same
    // as a clear one by probability.
    for (int32_t s = 1; s <= 7; ++s)
      EXPECT_EQ(*zaehler_fuer_status(s), s == f.merker ? 1 : 0) << "status " << s;

    // Only the cases decided by a list have no closing line; for them not even the header lines
    // may appear.
    if (f.schluss == 0) {
      EXPECT_EQ(bildschirm, "");
    } else {
      for (int32_t m : {114, 115, 116, 117, 118, 119, 148}) {
        // A question counts as often as it was asked, a closing line once, and each other message
        // must be absent. For "+x" then "-" that is M116 twice and the rest zero.
        std::size_t erwartet = m != f.schluss ? 0 : f.fragen > 0 ? f.fragen : 1;
        EXPECT_EQ(VORKOMMEN(bildschirm, "M" + std::to_string(m)), erwartet) << "M" << m;
      }
      // The header lines are shown once, however often the question comes.
      EXPECT_EQ(VORKOMMEN(bildschirm, "<<<<<: "), 1u);
    }
    // "?" is a valid answer and must not bring this message.
    EXPECT_EQ(VORKOMMEN(bildschirm, "M120 (5445)"), f.ungueltig);
    if (f.wahrsch_text != nullptr) {
      // The colour reset right behind the digits ties the match to the probability field, so
      // digits elsewhere on the screen do not count.
      EXPECT_NE(bildschirm.find(std::string(f.wahrsch_text) + std::string(FARBE_RESET)),
                std::string::npos);
    }
  }
}

// ---- the display, byte by byte -------------------------------------------

// A spam proposal with the filter's score and a malus hit, asked three
// times: "?" lists the rating text, an invalid answer gets the message, "-"
// confirms. The header lines come once; the listing is not logged.
TEST_F(Erfragen, SpamProposalShownAndLogged) {
  // 0.93 lies below the raised threshold of 95 percent, so spam is only proposed. The verdict no
  // colours the filter part green amid red, which makes each segment's own colour visible.
  PARAMETER.FREMDFILTER = "spamassassin";
  PARAMETER.SPAM_SCHWELLE = schwelle(95);
  MAIL_FROM = "Ann <a@x.example>";
  MAIL_TO = "bob@y.example";
  // The TAB must come out as one blank on the screen and in the log.
  MAIL_SUBJECT = "Hi\tthere";
  MAIL_DATE = "Mon, 1 Jan 2024 10:00:00 +0100";
  MAIL_SPAM_STATUS = "no, hits=3.2 required=5.0 tests=none";
  TREFFER_MALUS = true;
  // 73 characters: one full slice of 72 and a second one holding only the b.
  BEWERTUNGSTEXT = std::string(72, 'a') + "b";
  woerter[0] = "viagra";
  wahrsch[0] = 0.99f;
  woerter[1] = "hallo";
  wahrsch[1] = 0.125f;  // a half: rounded up
  // Slot 2 stays empty, and this word must still be logged: a gap is skipped and does not end the
  // list. The two high bytes become 0x81 and 0xE1, their places in code page 850.
  woerter[3] = "gr\xFC\xDF";
  wahrsch[3] = 0.5f;
  tippen("?\nx\n-\n");

  EXPECT_EQ(erfragen(0.93f), ENTSCHEIDUNG_SPAM);
  EXPECT_EQ(KENNUNGEN[1].MERKER, 2);
  EXPECT_EQ(ZAEHLER_SPAM_BESTAETIGT, 1);

  // The same line is expected three times, once for each answer typed. After the first come the
  // slices, after the second the message about the invalid answer.
  const std::string bewertung = teil(FARBE_ROT, "0.93") + teil(FARBE_GRUEN, " [3.2 / 5.0]") +
                                teil(FARBE_ROT, " <Malus>") + teil(FARBE_ROT, SPAMFRAGE);
  EXPECT_EQ(bildschirm,
            "<<<<<: Ann <a@x.example>\r\n"
            ">>>>>: bob@y.example\r\n"
            "====>: Hi there\r\n" +
                bewertung +
                "..." + std::string(72, 'a') + "\r\n"
                "...b\r\n" +
                bewertung + FARBZEILE(FARBE_MELDUNG, "M120 (5445)") + bewertung);

  // The log has the same line without colours, and the answer follows the question directly.
  const std::string log_bewertung = "0.93 [3.2 / 5.0] <Malus>" + SPAMFRAGE;
  // The order in the log is word list, empty line, header lines, rating text, questions. The date
  // appears only here, and the slices come once although "?" listed them on the screen as well.
  EXPECT_EQ(protokoll(),
            "0.99:viagra\r\n"
            "0.13:hallo\r\n"
            "0.50:gr\x81\xE1\r\n"
            "\r\n"
            "<<<<<: Ann <a@x.example>\r\n"
            ">>>>>: bob@y.example\r\n"
            "M113: Mon, 1 Jan 2024 10:00:00 +0100\r\n"
            "====>: Hi there\r\n"
            "..." + std::string(72, 'a') + "\r\n"
            "...b\r\n" +
                log_bewertung + "?\r\n" + log_bewertung + "x\r\n" + "M120 (5445)\r\n" +
                log_bewertung + "-\r\n");
}

// Unattended and undecided with both a bonus and a malus hit and no filter:
// the empty filter part is still a segment, the tag reads <Malus> in the
// malus colour. Control bytes of the mail reach neither screen nor log.
TEST_F(Erfragen, UndecidedWithBothHitsAndControlBytes) {
  // Without questions 0.5 lies between the thresholds and stays undecided.
  PARAMETER.SCHALTER.OHNE_RUECKFRAGE = true;
  MAIL_FROM = "Evil\x1b[2J <e@x>";
  // The literal is split because b is a hex digit and would be taken into the escape.
  MAIL_TO = "a\x7f" "b";
  // A folded header value: line end and blanks together shrink to a single blank.
  MAIL_SUBJECT = "s\r\n  t";
  MAIL_DATE = "Tue,\x1b[31m 2 Jan";
  BEWERTUNGSTEXT = "x\x1b" "y";
  // With both hits only the malus is shown.
  TREFFER_BONUS = TREFFER_MALUS = true;

  EXPECT_EQ(erfragen(0.5f), ENTSCHEIDUNG_UNENTSCHIEDEN);
  EXPECT_EQ(ZAEHLER_UNENTSCHIEDEN, 1);

  EXPECT_EQ(bildschirm,
            "<<<<<: Evil [2J <e@x>\r\n"
            ">>>>>: a b\r\n"
            "====>: s t\r\n" +
                teil(FARBE_UNENTSCHIEDEN, "0.50") + teil(FARBE_UNENTSCHIEDEN, "") +
                teil(FARBE_ROT_AUF_UNENTSCHIEDEN, " <Malus>") +
                FARBZEILE(FARBE_UNENTSCHIEDEN, " ================ M148"));
  // The escape byte in the date becomes a blank, but the rest of the sequence stays as readable
  // text.
  EXPECT_EQ(protokoll(),
            "\r\n"  // no word: just the empty line
            "<<<<<: Evil [2J <e@x>\r\n"
            ">>>>>: a b\r\n"
            "M113: Tue, [31m 2 Jan\r\n"
            "====>: s t\r\n"
            "...x y\r\n"
            "0.50 <Malus> ================ M148\r\n");
}

// The colours of the rating line by branch, filter verdict and hits.
TEST_F(Erfragen, RatingLineColours) {
  struct Farbfall {
    const char* name;
    float W;
    bool r0;
    const char* status;  // nullptr: x= empty
    bool bonus, malus;
    const char* antwort;
    std::string erwartet;
  };
  // The table keeps pointers into this string through c_str(), so it must live as long as the
  // table and stay unchanged.
  const std::string ja = "yes, hits=3.2 required=5.0";
  // The number has the colour of the result or, at a question, of the proposal: green for good,
  // red for spam. The filter part and the hit are coloured by their own meaning, so a good
  // proposal can hold a red filter part. In a closing line they keep that line's background, for
  // which the combined colours exist. In clear spam a verdict yes or a malus simply has the spam
  // colour, as it agrees with the result.
  const std::vector<Farbfall> faelle = {
      {"spam, verdict yes, malus", 0.97f, false, "yes, hits=7 required=5", false, true, "",
       teil(FARBE_SPAM, "0.97") + teil(FARBE_SPAM, " [7 / 5]") + teil(FARBE_SPAM, " <Malus>") +
           FARBZEILE(FARBE_SPAM, " ---------- M119")},
      {"spam, another verdict, malus", 0.97f, false, "maybe, hits=7 required=5", false, true,
       "",
       teil(FARBE_SPAM, "0.97") + teil(FARBE_GRUEN_AUF_SPAM, " [7 / 5]") +
           teil(FARBE_SPAM, " <Malus>") + FARBZEILE(FARBE_SPAM, " ---------- M119")},
      {"spam unattended, no filter", 0.97f, true, nullptr, false, false, "",
       teil(FARBE_SPAM, "0.97") + teil(FARBE_GRUEN_AUF_SPAM, "") +
           FARBZEILE(FARBE_SPAM, " ---------- M119")},
      {"good, no header, bonus", 0.05f, false, "", true, false, "",
       teil(FARBE_GUT, "0.05") + teil(FARBE_GUT, " []") + teil(FARBE_GUT, " <Bonus>") +
           FARBZEILE(FARBE_GUT, " ++++++++++ M118")},
      {"undecided, bonus", 0.5f, true, nullptr, true, false, "",
       teil(FARBE_UNENTSCHIEDEN, "0.50") + teil(FARBE_UNENTSCHIEDEN, "") +
           teil(FARBE_GRUEN_AUF_UNENTSCHIEDEN, " <Bonus>") +
           FARBZEILE(FARBE_UNENTSCHIEDEN, " ================ M148")},
      {"undecided, malus", 0.1f, true, "no, hits=1 required=5", false, true, "",
       teil(FARBE_UNENTSCHIEDEN, "0.10") + teil(FARBE_UNENTSCHIEDEN, " [1 / 5]") +
           teil(FARBE_ROT_AUF_UNENTSCHIEDEN, " <Malus>") +
           FARBZEILE(FARBE_UNENTSCHIEDEN, " ================ M148")},
      {"good proposed, verdict yes, bonus", 0.3f, false, ja.c_str(), true, false, "\n",
       teil(FARBE_GRUEN, "0.30") + teil(FARBE_ROT, " [3.2 / 5.0]") +
           teil(FARBE_GRUEN, " <Bonus>") + teil(FARBE_GRUEN, GUTFRAGE)},
      {"good proposed, verdict no, malus", 0.3f, false, "no, hits=1 required=5", false, true,
       "\n",
       teil(FARBE_GRUEN, "0.30") + teil(FARBE_GRUEN, " [1 / 5]") +
           teil(FARBE_ROT, " <Malus>") + teil(FARBE_GRUEN, GUTFRAGE)},
      {"good proposed, both hits", 0.3f, false, nullptr, true, true, "\n",
       teil(FARBE_GRUEN, "0.30") + teil(FARBE_GRUEN, "") + teil(FARBE_ROT, " <Malus>") +
           teil(FARBE_GRUEN, GUTFRAGE)},
      {"spam proposed, bonus, no filter", 0.9f, false, nullptr, true, false, "\n",
       teil(FARBE_ROT, "0.90") + teil(FARBE_GRUEN, "") + teil(FARBE_GRUEN, " <Bonus>") +
           teil(FARBE_ROT, SPAMFRAGE)},
      {"spam proposed, verdict yes", 0.7f, false, ja.c_str(), false, false, "\n",
       teil(FARBE_ROT, "0.70") + teil(FARBE_ROT, " [3.2 / 5.0]") + teil(FARBE_ROT, SPAMFRAGE)},
  };
  // These cases set no header fields, so just the three labels remain.
  const std::string kopf = "<<<<<: \r\n>>>>>: \r\n====>: \r\n";
  for (const Farbfall& f : faelle) {
    SCOPED_TRACE(f.name);
    neue_mail();
    PARAMETER.SCHALTER.OHNE_RUECKFRAGE = f.r0;
    PARAMETER.FREMDFILTER = f.status != nullptr ? "spamassassin" : "";
    MAIL_SPAM_STATUS = f.status != nullptr ? f.status : "";
    TREFFER_BONUS = f.bonus;
    TREFFER_MALUS = f.malus;
    tippen(f.antwort);
    erfragen(f.W);
    // Comparing the whole screen also rules out additional segments or line ends between the
    // parts.
    EXPECT_EQ(bildschirm, kopf + f.erwartet);
  }
}

// The filter part and the probability field, through the rating line of a
// good proposal (the filter part is red exactly when the verdict is yes).
TEST_F(Erfragen, FilterTextAndProbabilityField) {
  struct Textfall {
    const char* status;
    // Whether the filter part is expected in red, not the text of the verdict.
    bool ja;
    std::string fremdtext;
  };
  // Each value starts after its name and any blanks, ends at the next blank and is cut to 10
  // characters, which is why "hits=1," keeps its comma. The whole part is then cut to 20
  // characters: two numbers of 10 need 2 + 10 + 3 = 15 for the first and its separator, which
  // leaves 5 for the second and no closing bracket. Blanks around the verdict are dropped before
  // it is compared.
  const std::vector<Textfall> faelle = {
      {"", false, " []"},
      {"yes, hits=3.2 required=5.0", true, " [3.2 / 5.0]"},
      {"yes , hits=  3.2 required=   5.0 tests=a", true, " [3.2 / 5.0]"},
      {"yes", true, " [ / ]"},
      {"  yes  ,x", true, " [ / ]"},
      {"yes hits=1, x", false, " [1, / ]"},  // the verdict is all before the comma
      {"yesyesyesyes, hits=1", false, " [1 / ]"},
      {"yes, required=5.0 hits=1", true, " [1 / 5.0]"},
      {"no, hits=", false, " [ / ]"},
      {"no, Hits=3", false, " [ / ]"},     // searched as stored, case and all
      {"no, hits=12345678901234 required=5", false, " [1234567890 / 5]"},
      {"no, hits=12345678 required=123456", false, " [12345678 / 123456]"},  // 19 + "]"
      {"no, hits=123456789 required=123456", false, " [123456789 / 123456"},  // 20
      {"no, hits=1234567890 required=1234567890", false, " [1234567890 / 12345"},
      {"no, hits=\x1b[31m", false, " [ [31m / ]"},
  };
  PARAMETER.FREMDFILTER = "spamassassin";
  for (const Textfall& f : faelle) {
    SCOPED_TRACE(f.status);
    neue_mail();
    MAIL_SPAM_STATUS = f.status;
    tippen("\n");
    // 0.3 lies between a and 0.5, so good is proposed whatever the verdict says, and the part's
    // colour depends on the filter alone.
    erfragen(0.3f);
    // The neighbouring segments are part of the search text, so a filter part that is too long or
    // too short cannot match.
    EXPECT_NE(bildschirm.find(teil(FARBE_GRUEN, "0.30") +
                              teil(f.ja ? FARBE_ROT : FARBE_GRUEN, f.fremdtext) +
                              teil(FARBE_GRUEN, GUTFRAGE)),
              std::string::npos)
        << bildschirm;
  }

  struct Zahlfall {
    float W;
    const char* text;
  };
  // Rounded from the value the float really holds. 0.125 is an exact half and goes up to 0.13.
  // 0.995f is stored slightly above its decimal value and gives 1.00, while 0.005f is stored
  // slightly below and gives 0.00.
  const std::vector<Zahlfall> zahlen = {
      {0.0f, "0.00"},  {1.0f, "1.00"},   {0.125f, "0.13"}, {0.994f, "0.99"},
      {0.995f, "1.00"}, {0.005f, "0.00"}, {0.07f, "0.07"},  {0.5f, "0.50"},
  };
  PARAMETER.FREMDFILTER.clear();
  // The values fall into different ranges; without questions none of them waits for an answer.
  PARAMETER.SCHALTER.OHNE_RUECKFRAGE = true;
  for (const Zahlfall& z : zahlen) {
    SCOPED_TRACE(z.text);
    neue_mail();
    woerter[0] = "w";
    wahrsch[0] = z.W;
    // The log still holds the earlier mails, so only what comes after this length belongs to the
    // present one.
    const std::size_t bisher = protokoll().size();
    // On the screen the digits are searched between the m that ends a colour sequence and the
    // reset, which leaves no room for a further digit.
    erfragen(z.W);
    // The same field in the rating line and in the word list.
    EXPECT_NE(bildschirm.find(std::string("m") + z.text + std::string(FARBE_RESET)),
              std::string::npos)
        << bildschirm;
    // Four digits and point, a colon, the word and the line end make 8 characters.
    EXPECT_EQ(protokoll().substr(bisher, 8), std::string(z.text) + ":w\r\n");
  }
}

// m=ok: the header lines and the closing line, no rating line.
TEST_F(Erfragen, SimulationShowsOnlyItsClosingLine) {
  MODUSZEICHEN = '+';
  MAIL_FROM = "f";
  MAIL_TO = "t";
  MAIL_SUBJECT = "s";
  // 0.99 would be clear spam; the mode overrides it.
  EXPECT_EQ(erfragen(0.99f), ENTSCHEIDUNG_GUT);
  EXPECT_EQ(bildschirm, "<<<<<: f\r\n>>>>>: t\r\n====>: s\r\n" +
                            FARBZEILE(FARBE_GUT, " ++++++++++ M114"));

  neue_mail();
  MODUSZEICHEN = '-';
  EXPECT_EQ(erfragen(0.01f), ENTSCHEIDUNG_SPAM);
  // The labels stand alone because neue_mail has emptied the header fields of the first mail.
  EXPECT_EQ(bildschirm, "<<<<<: \r\n>>>>>: \r\n====>: \r\n" +
                            FARBZEILE(FARBE_SPAM, " ---------- M115"));
}

// A list decision: nothing on the screen, only the word list in the log.
TEST_F(Erfragen, ListDecisionLogsOnlyItsWordList) {
  TREFFER_PLUS = true;
  // Sender, date and rating text are filled so that they would show up if a list decision wrote
  // them.
  MAIL_FROM = "f";
  MAIL_DATE = "d";
  BEWERTUNGSTEXT = "text";
  woerter[0] = "eins";
  wahrsch[0] = 0.01f;
  // The last slot, after thirteen empty ones, has to be reached too.
  woerter[14] = "letztes";
  wahrsch[14] = 0.9f;
  EXPECT_EQ(erfragen(0.5f), ENTSCHEIDUNG_GUT_LISTE);
  EXPECT_EQ(bildschirm, "");
  EXPECT_EQ(protokoll(), "0.01:eins\r\n0.90:letztes\r\n\r\n");
}

// "?" with an empty rating text lists nothing and asks again.
TEST_F(Erfragen, QuestionMarkWithEmptyRatingText) {
  // "?" takes the first line, and the empty second line confirms the proposal.
  tippen("?\n\n");
  EXPECT_EQ(erfragen(0.7f), ENTSCHEIDUNG_SPAM);
  const std::string bewertung =
      teil(FARBE_ROT, "0.70") + teil(FARBE_GRUEN, "") + teil(FARBE_ROT, SPAMFRAGE);
  // The two rating lines stand directly next to each other, so not even an empty slice was listed.
  EXPECT_EQ(bildschirm, "<<<<<: \r\n>>>>>: \r\n====>: \r\n" + bewertung + bewertung);
}

// The listing pages like every output; an "x" at its page prompt asks for a
// stop, but the listing and the decision go on.
TEST_F(Erfragen, ListingPagesAndIsNotStopped) {
  // Short pages from the answer on, when the count starts again.
  SEITENZEILEN = 3;
  // Large enough that the header lines and the first question bring no page prompt, which would
  // swallow the "?".
  RESTZEILEN = 100;
  std::string text;
  // Five slices of 72, each of one letter, so every line can be counted separately; they need more
  // than one page of three lines.
  for (char c : std::string("abcde")) text += std::string(72, c);
  BEWERTUNGSTEXT = text;
  // The "x" is read by the page prompt within the listing and the "-" by the question that follows
  // it.
  tippen("?\nx\n-\n");
  EXPECT_EQ(erfragen(0.7f), ENTSCHEIDUNG_SPAM);
  EXPECT_TRUE(ABBRUCH_GEWUENSCHT);
  EXPECT_EQ(KENNUNGEN[1].MERKER, 2);
  for (char c : std::string("abcde"))
    EXPECT_EQ(VORKOMMEN(bildschirm, "..." + std::string(72, c) + "\r\n"), 1u) << c;
  // Two questions, one before and one after the listing. A third would mean that the "x" had been
  // taken as an answer.
  EXPECT_EQ(VORKOMMEN(bildschirm, SPAMFRAGE), 2u);
  // The listing is not logged: only the log's own slices.
  for (char c : std::string("abcde"))
    EXPECT_EQ(VORKOMMEN(protokoll(), "..." + std::string(72, c) + "\r\n"), 1u) << c;
}

// With c=iso the console converts header, rating and closing lines for
// screen and log; the word list and the rating text stay in code page 850 in
// the log, the Date stays as read.
TEST_F(Erfragen, IsoConsole) {
  CODEPAGE = 1004;
  // The message is stored in code page 850, where 0x94 is the o umlaut; the console has to turn it
  // into 0xF6.
  MULTI_EINTRAGEN_TEXT(1, 118, "gut\x94");
  MAIL_FROM = "J\xFCrgen";
  MAIL_DATE = "D\xFC";
  BEWERTUNGSTEXT = "\xFC";
  woerter[0] = "\xFC";
  wahrsch[0] = 0.1f;
  EXPECT_EQ(erfragen(0.1f), ENTSCHEIDUNG_GUT);
  // The sender arrives in ISO form and must look the same on the screen, neither converted twice
  // nor left in code page 850.
  EXPECT_EQ(bildschirm, "<<<<<: J\xFCrgen\r\n>>>>>: \r\n====>: \r\n" +
                            teil(FARBE_GUT, "0.10") + teil(FARBE_GUT, "") +
                            FARBZEILE(FARBE_GUT, " ++++++++++ gut\xF6"));
  // The same u umlaut appears in two forms: 0x81 in the word list and the rating text, 0xFC in the
  // sender and the date.
  EXPECT_EQ(protokoll(),
            "0.10:\x81\r\n\r\n"
            "<<<<<: J\xFCrgen\r\n>>>>>: \r\n"
            "M113: D\xFC\r\n"
            "====>: \r\n"
            "...\x81\r\n"
            "0.10 ++++++++++ gut\xF6\r\n");
}

// The one-line forms of long header values, and a rating text cut where X
// joins blanks.
TEST_F(Erfragen, LongValuesAndSlices) {
  PARAMETER.SCHALTER.OHNE_RUECKFRAGE = true;
  // Cut to 69 characters and three dots, 72 in all; with the label of 7 the line is 79 wide.
  MAIL_SUBJECT = std::string(100, 's');
  // The first slice takes 72 characters as stored, and only then are its blanks joined. If they
  // were joined first, the text would have 71 characters and the d would not get a line of its
  // own.
  BEWERTUNGSTEXT = "a   b" + std::string(67, 'c') + "d";  // 73 characters
  erfragen(0.5f);
  EXPECT_NE(bildschirm.find("====>: " + std::string(69, 's') + "...\r\n"), std::string::npos);
  EXPECT_NE(protokoll().find("...a b" + std::string(67, 'c') + "\r\n...d\r\n"),
            std::string::npos);
}

TEST_F(Erfragen, TraceLines) {
  SPUR = true;
  TREFFER_MINUS = true;
  EXPECT_EQ(erfragen(0.5f), ENTSCHEIDUNG_SPAM_LISTE);
  // The early way out of a list decision must write the exit line too, with nothing in between.
  EXPECT_EQ(bildschirm,
            FARBZEILE(FARBE_SPUR, ">>> Erfragen:") + FARBZEILE(FARBE_SPUR, "<<< Erfragen:0"));

  neue_mail();
  PARAMETER.SCHALTER.OHNE_RUECKFRAGE = true;
  erfragen(0.5f);
  EXPECT_EQ(bildschirm.find(FARBZEILE(FARBE_SPUR, ">>> Erfragen:")), 0u);
  const std::string ende = FARBZEILE(FARBE_SPUR, "<<< Erfragen:0");
  // The exit line has to end the screen, so the whole display of the mail lies between the two
  // trace lines.
  EXPECT_EQ(bildschirm.rfind(ende), bildschirm.size() - ende.size());
  SPUR = false;
}

// No mail is ever judged by a missing answer: end of input or "/*" at the
// question ends the program before anything is recorded.
TEST_F(Erfragen, EndOfInputAtTheQuestionEndsTheProgram) {
  for (const char* eingabe : {"", "?\n", "/*\n"}) {
    // EXPECT_EXIT runs this in a child process, so the end of the program does not end the test
    // run.
    auto fragen = [&] {
      tippen(eingabe);
      erfragen(0.7f);
      // Reached only if the call returns. The exit code 0 then differs from the expected 232 and
      // fails the test.
      std::_Exit(0);
    };
    EXPECT_EXIT(fragen(), ::testing::ExitedWithCode(232), "") << eingabe;
  }
}

TEST_F(Erfragen, MailNumberOutsideTheTableIsFatal) {
  // Mail numbers run from 1 to 3 here. 0 and 4 are the first values beyond either end, and -1
  // stands for a negative number.
  for (int32_t nummer : {0, 4, -1}) {
    auto aufrufen = [&] {
      ENTSCHEIDUNG e;
      int32_t rc;
      ERFRAGEN(nummer, wahrsch, woerter, 0.5f, 0.5f, false, false, e, rc);
      std::_Exit(0);
    };
    EXPECT_EXIT(aufrufen(), ::testing::ExitedWithCode(224), "") << nummer;
  }
}

}  // namespace
