// Whole sessions of the built program over the local mail folders
// (simulation mode), and the session's questions that need no server.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "pass/aktion.h"
#include "pass/mail_lesen.h"
#include "startup/chiffre.h"
#include "tests/durchgang_fixture.h"
#include "tests/harness.h"
#include "wordbase/zerleger.h"

using namespace kolvenix;
using kolvenix_test::ERGEBNIS;
using kolvenix_test::FARBZEILE;
using kolvenix_test::VORKOMMEN;
using kolvenix_test::LAUF;
using kolvenix_test::STARTEN;

namespace {

const std::string TEXTE = kolvenix_test::TESTSPRACHDATEI();

std::string einstellungen(const std::string& zusatz, int l = 80) {
  // Thresholds of their own, so that the rating does not depend on the size
  // of the base; no page prompts.
  return kolvenix_test::TESTEINSTELLUNGEN() + "a=20\r\nl=" + std::to_string(l) +
         "\r\nz=0\r\n" + zusatz;
}

const std::string SPAM_1 =
    "From: Cheap Pills <pills@spam.example>\r\nTo: anna@example.org\r\n"
    "Subject: Cheap pills today\r\nContent-Type: text/plain; charset=iso-8859-1\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n\r\n"
    "Buy cheap pills now, gro=DFe Rabatte!\r\nVisit pharmacy-online today.\r\n";
const std::string SPAM_2 =
    "From: Lottery <win@spam.example>\r\nSubject: You have won\r\n"
    "Content-Type: multipart/alternative; boundary=\"b1\"\r\n\r\n"
    "--b1\r\nContent-Type: text/plain\r\n\r\nClaim your lottery prize today\r\n"
    "--b1\r\nContent-Type: text/html\r\n\r\n<p>Claim your <b>prize</b></p>\r\n--b1--\r\n";
const std::string GUT_1 =
    "From: Bernd <bernd@example.org>\r\nTo: anna@example.org\r\n"
    "Subject: Meeting tomorrow\r\n\r\nDear Anna, the project meeting is at ten.\r\n";

using SimulationTest = kolvenix_test::DurchgangTest;
using kolvenix_test::WOERTER;
using kolvenix_test::woerter_der_basis;

TEST_F(SimulationTest, TrainingFromSpamAndOkThenRatingMail) {
  // Unattended training from the folder "spam".
  LAUF spam;
  spam.dateien = {{"kolvenix.txt", TEXTE},
                  {"kolvenix.prm", einstellungen("m=spam\r\nr=0\r\n")},
                  {"spam/1.eml", SPAM_1},
                  {"spam/2.eml", SPAM_2}};
  ERGEBNIS a = STARTEN(spam);
  ASSERT_FALSE(a.zeit_abgelaufen);
  EXPECT_EQ(a.status, RC_SPAM_GEZAEHLT) << a.ausgabe;
  EXPECT_NE(a.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "2 M31 \"spam\"!")), std::string::npos)
      << a.ausgabe;
  EXPECT_NE(a.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "2 M65")), std::string::npos);
  MODUSZEICHEN = '-';
  WOERTER erwartet;
  erwarten(erwartet, SPAM_1, true);
  erwarten(erwartet, SPAM_2, true);
  ASSERT_TRUE(a.dateien.count("kolvenix.bas"));
  EXPECT_EQ(woerter_der_basis(a.dateien["kolvenix.bas"]), erwartet);
  // The decoded words are among them; the To address is not rated.
  EXPECT_EQ(erwartet.count("gro\xDF" "e"), 1u);
  EXPECT_EQ(erwartet.count("anna@example.org"), 0u);
  EXPECT_EQ(erwartet["prize"], std::make_pair(0, 1));
  EXPECT_EQ(erwartet["today"], std::make_pair(0, 2));

  // Interactive training from the folder "ok": the start prompt, no
  // question about the mail, Enter at the menu.
  LAUF ok;
  ok.dateien = {{"kolvenix.txt", TEXTE},
                {"kolvenix.prm", einstellungen("m=ok\r\n")},
                {"kolvenix.bas", a.dateien["kolvenix.bas"]},
                {"ok/1.eml", GUT_1}};
  ok.eingabe = "\n\n\n";
  ERGEBNIS b = STARTEN(ok);
  EXPECT_EQ(b.status, RC_GUT_GEZAEHLT) << b.ausgabe;
  EXPECT_NE(b.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "M30 \"ok\"!")), std::string::npos);
  EXPECT_NE(b.ausgabe.find(FARBZEILE(FARBE_FRAGE, "M41")), std::string::npos);
  MODUSZEICHEN = '+';
  erwarten(erwartet, GUT_1, false);
  EXPECT_EQ(woerter_der_basis(b.dateien["kolvenix.bas"]), erwartet);
  EXPECT_EQ(b.dateien["kolvenix.alt"], a.dateien["kolvenix.bas"]);

  // Rating the folder "mail": a copy of a spam mail is spam by its words.
  // With n=1 nothing is saved into the folder being read.
  LAUF mail;
  mail.dateien = {{"kolvenix.txt", TEXTE},
                  {"kolvenix.prm", einstellungen("m=mail\r\nr=0\r\nn=1\r\n", 60)},
                  {"kolvenix.bas", b.dateien["kolvenix.bas"]},
                  {"mail/1.eml", SPAM_1}};
  ERGEBNIS c = STARTEN(mail);
  EXPECT_EQ(c.status, RC_SPAM_GEZAEHLT) << c.ausgabe;
  EXPECT_NE(c.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "M64")), std::string::npos) << c.ausgabe;
  EXPECT_NE(c.ausgabe.find(FARBZEILE(FARBE_SPUR, "### 1")), std::string::npos);
  MODUSZEICHEN = ' ';
  erwarten(erwartet, SPAM_1, true);
  EXPECT_EQ(woerter_der_basis(c.dateien["kolvenix.bas"]), erwartet);
  EXPECT_EQ(c.dateien.count("kolvenix.n"), 0u);
  for (const auto& [name, inhalt] : c.dateien)
    EXPECT_TRUE(!name.starts_with("mail/") || name == "mail/1.eml") << name;
  EXPECT_EQ(c.dateien["mail/1.eml"], SPAM_1);
}

TEST_F(SimulationTest, JudgingChosenMailsAgainLearnsEachMailOnce) {
  LAUF lauf;
  lauf.dateien = {{"kolvenix.txt", TEXTE},
                  {"kolvenix.prm", einstellungen("m=mail\r\n")},
                  {"mail/1.eml", SPAM_1},
                  {"mail/2.eml", GUT_1}};
  lauf.eingabe =
      "a\n"       // start prompt: ask about every mail
      "-\n+\n"    // first pass
      "x\n3\n0\n" // rejected lists
      "2\n-\n"    // mail 2 again: now spam
      "1  2\n+\n-\n"  // both again: good, spam
      "a\n"       // commit without deleting
      "\n";       // final prompt
  ERGEBNIS e = STARTEN(lauf);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.status, RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT) << e.ausgabe;
  for (const char* meldung : {"M75 (2610)", "M76 (2630)", "M77 (2625)"})
    EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, meldung)), std::string::npos) << meldung;
  // The menu came six times, the report line once per pass.
  EXPECT_EQ(VORKOMMEN(e.ausgabe, FARBZEILE(FARBE_FRAGE, "M70")), 6u);
  EXPECT_EQ(VORKOMMEN(e.ausgabe, FARBZEILE(FARBE_HINWEIS, "M64")), 2u);
  EXPECT_EQ(VORKOMMEN(e.ausgabe, FARBZEILE(FARBE_HINWEIS, "2 M65")), 1u);
  // Mail 1 ends good, mail 2 spam, each learned exactly once.
  WOERTER erwartet;
  erwarten(erwartet, SPAM_1, false);
  erwarten(erwartet, GUT_1, true);
  for (auto& [wort, z] : woerter_der_basis(e.dateien["kolvenix.bas"]))
    EXPECT_EQ(z, erwartet[wort]) << wort;
  EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
}

// An answer longer than the 100 characters that an answer keeps is refused
// whole: cut at 100, "1 2 ... 40" would end in "3" (from "37") and judge
// mail 3 again. The rest of a line longer than one read is dropped with it,
// so that it never becomes the next answer ("5" would judge mail 5 again).
TEST_F(SimulationTest, AnOverlongAnswerAtTheMenuSelectsNothing) {
  LAUF lauf;
  lauf.dateien = {{"kolvenix.txt", TEXTE}, {"kolvenix.prm", einstellungen("m=mail\r\n")}};
  std::vector<std::string> inhalte;
  std::string alle;
  for (int i = 1; i <= 40; ++i) {
    const std::string n = std::to_string(i);
    inhalte.push_back(kolvenix_test::MAIL("Mail " + n, "wort" + n));
    lauf.dateien["mail/" + std::to_string(1000 + i)] = inhalte.back();
    alle += (i > 1 ? " " : "") + n;
  }
  ASSERT_EQ(alle.size(), 110u);
  lauf.eingabe = "a\n";  // start prompt: ask about every mail
  for (int i = 1; i <= 40; ++i) lauf.eingabe += "+\n";
  lauf.eingabe += alle + "\n" + std::string(300, ' ') + "5\n" +
                  "a\n"  // commit without deleting
                  "\n";  // final prompt
  ERGEBNIS e = STARTEN(lauf);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.status, RC_GUT_GEZAEHLT) << e.ausgabe;
  EXPECT_EQ(VORKOMMEN(e.ausgabe, FARBZEILE(FARBE_MELDUNG, "M160 (2615)")), 2u) << e.ausgabe;
  EXPECT_EQ(VORKOMMEN(e.ausgabe, FARBZEILE(FARBE_FRAGE, "M70")), 3u);
  // Each mail was put to the question once, in the first pass only.
  EXPECT_EQ(VORKOMMEN(e.ausgabe, "M116 (?/=/-)") + VORKOMMEN(e.ausgabe, "M117 (?/=/+)"), 40u);
  WOERTER erwartet;
  for (const std::string& m : inhalte) erwarten(erwartet, m, false);
  EXPECT_EQ(woerter_der_basis(e.dateien["kolvenix.bas"]), erwartet);
}

TEST_F(SimulationTest, LeavingOrDiscardingKeepsTheBaseAsItWas) {
  const struct {
    const char* fall;
    std::string eingabe;
    int status;
  } faelle[] = {
      {"b at the start prompt", "x\nb\n\n", RC_START_VERLASSEN},
      {"b at the action menu", "\n+\nb\n\n", RC_GUT_GEZAEHLT},
      {"end of input at the start prompt", "", 232},
      {"end of input at the question", "\n", 232},
      {"end of input at the menu", "\n+\n", 232},
      {"/* at the question", "\n/*\n", 232},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    LAUF lauf;
    lauf.dateien = {{"kolvenix.txt", TEXTE},
                    {"kolvenix.prm", einstellungen("m=mail\r\n")},
                    {"mail/1.eml", GUT_1}};
    lauf.eingabe = f.eingabe;
    ERGEBNIS e = STARTEN(lauf);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(e.status, f.status) << e.ausgabe;
    EXPECT_EQ(e.dateien.count("kolvenix.bas"), 0u);
    // Every file left is one the run started with, the day's log, or the
    // data folder's lock.
    for (const auto& [name, inhalt] : e.dateien)
      EXPECT_TRUE(name == "kolvenix.txt" || name == "kolvenix.prm" || name == "mail/1.eml" ||
                  name == "kolvenix.spr" || name == "kolvenix.lck" || name.ends_with(".log"))
          << name;
  }
}

// The session's exit line closes it with its code, also when a pass that
// cannot read a mail ends it early.
TEST_F(SimulationTest, TraceExitLineEndsTheSession) {
  PARAMETER.SCHALTER.OHNE_RUECKFRAGE = true;
  const struct {
    const char* fall;
    bool datei_weg;
    int32_t rc;
    std::string ende;
  } faelle[] = {
      {"whole session", false, 0, FARBZEILE(FARBE_SPUR, "<<< Aktion:0")},
      {"mail file gone", true, 1,
       FARBZEILE(FARBE_SPUR, "<<< Anschauen_mails:1") + FARBZEILE(FARBE_SPUR, "<<< Aktion:1")},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    mails({GUT_1});
    if (f.datei_weg) std::filesystem::remove(ordner / "mail" / SIMULATIONSDATEIEN.at(0));
    SPUR = true;
    bildschirm.clear();
    bool sichern = false;
    bool geaendert = false;
    int32_t rc = -1;
    AKTION(sichern, geaendert, rc);
    EXPECT_EQ(rc, f.rc);
    EXPECT_TRUE(bildschirm.starts_with(FARBZEILE(FARBE_SPUR, ">>> Aktion:"))) << bildschirm;
    EXPECT_TRUE(bildschirm.ends_with(f.ende)) << bildschirm;
    EXPECT_TRUE(protokoll().ends_with("<<< Aktion:" + std::to_string(f.rc) + "\r\n"));
  }
}

TEST(Sitzungsfragen, ConnectFailureAsksForAnotherServer) {
  const struct {
    const char* fall;
    std::string zusatz;
    std::string eingabe;
    int status;
    std::size_t fragen;
  } faelle[] = {
      {"given up", "", "\n\n", 32, 1},
      {"another name, then blanks", "", "127.0.0.1:2\n   \n\n", 32, 2},
      {"r=0 asks nothing", "r=0\r\n", "", 32, 0},
      {"end of input", "", "127.0.0.1:2\n", 232, 2},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    LAUF lauf;
    const std::string prm = "s=127.0.0.1:1\r\nk=nutzer\r\np=" +
                            kolvenix::ENCRYPT("geheim", kolvenix::SCHLUESSEL) + "\r\nz=0\r\n" +
                            f.zusatz;
    lauf.dateien = {{"kolvenix.txt", TEXTE}, {"kolvenix.prm", prm}};
    lauf.eingabe = f.eingabe;
    ERGEBNIS e = STARTEN(lauf);
    EXPECT_EQ(e.status, f.status) << e.ausgabe;
    EXPECT_EQ(VORKOMMEN(e.ausgabe, FARBZEILE(FARBE_FRAGE, "M21")), f.fragen);
    // A new server name is not a changed setting, and the session failed.
    EXPECT_EQ(e.dateien["kolvenix.prm"], prm);
    EXPECT_EQ(e.dateien.count("kolvenix.bas"), 0u);
  }
}

}  // namespace
