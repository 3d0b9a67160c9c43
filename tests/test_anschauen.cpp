// One pass over the mails, called as the session calls it, over the files of
// a simulation folder or over lines served in place of a server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/konsole.h"
#include "pass/anschauen.h"
#include "pass/nummern.h"
#include "tests/durchgang_fixture.h"
#include "tests/zeitteiler.h"

using namespace kolvenix;
using kolvenix_test::FARBZEILE;
using kolvenix_test::VORKOMMEN;
using kolvenix_test::MAIL;

namespace {

const std::string STREIFEN = std::string(60, '=');

class AnschauenTest : public kolvenix_test::DurchgangTest {
 protected:
  int32_t durchgang(bool alle = false, bool neu = false) {
    int32_t rc = -1;
    ANSCHAUEN_MAILS(static_cast<int32_t>(KENNUNGEN.size()), alle, neu, rc);
    return rc;
  }
  kennung_eintrag& mail(int32_t i) { return KENNUNGEN.at(static_cast<std::size_t>(i) - 1); }
  // A mark trained in an earlier run, as the known-mail file gives it.
  void bekannt(int32_t i, uint8_t marke) {
    mail(i).MARKE = marke;
    mail(i).gelernt = lernstand::FRUEHER;
    mail(i).SRVZEILE2 = "Fr\xE4nzi <f@example.org>";
    mail(i).SRVZEILE3 = "an\x1b[2Jna";
    mail(i).SRVZEILE4 = "Betreff " + std::to_string(i);
  }
};

TEST_F(AnschauenTest, KnownMailsAreCountedAndShownByTheirStoredLines) {
  mails({MAIL("eins", "alphawort"), MAIL("zwei", "bravowort"), MAIL("drei", "charliewort")});
  bekannt(1, MARKE_GUT);
  bekannt(2, MARKE_SPAM);
  tippen("=\n");
  EXPECT_EQ(durchgang(), 0);

  auto gespeichert = [](int32_t i, std::string_view farbe, const std::string& balken) {
    return FARBZEILE(FARBE_HINWEIS, std::to_string(i) + " " + STREIFEN) +
           "<<<<<: Fr\x84nzi <f@example.org>\r\n>>>>>: an [2Jna\r\n====>: Betreff " +
           std::to_string(i) + "\r\n" + FARBZEILE(farbe, balken + " M85");
  };
  const std::string erwartet = gespeichert(1, FARBE_GUT_GESPEICHERT, std::string(16, '+')) +
                               gespeichert(2, FARBE_SPAM_GESPEICHERT, std::string(16, '-')) +
                               FARBZEILE(FARBE_HINWEIS, "3 " + STREIFEN);
  EXPECT_EQ(bildschirm.substr(0, erwartet.size()), erwartet);
  EXPECT_NE(protokoll().find("1 " + STREIFEN + "\r\n<<<<<: Fr\x84nzi <f@example.org>\r\n"
                             ">>>>>: an [2Jna\r\n====>: Betreff 1\r\n" +
                             std::string(16, '+') + " M85\r\n"),
            std::string::npos)
      << protokoll();
  EXPECT_EQ(ZAEHLER_GUT_AUTO, 1);
  EXPECT_EQ(ZAEHLER_SPAM_AUTO, 1);
  EXPECT_EQ(ZAEHLER_UNENTSCHIEDEN, 1);
  EXPECT_EQ(PROGRAMM_RC, RC_GUT_GEZAEHLT | RC_SPAM_GEZAEHLT);
  // Known mails keep their marks and stored lines; only mail 3 was read.
  EXPECT_EQ(mail(1).MARKE, MARKE_GUT);
  EXPECT_EQ(mail(2).MARKE, MARKE_SPAM);
  EXPECT_EQ(mail(2).SRVZEILE4, "Betreff 2");
  EXPECT_EQ(mail(3).MARKE, MARKE_UNENTSCHIEDEN);
  EXPECT_EQ(mail(3).SRVZEILE4, "drei");
  EXPECT_EQ(zaehler("alphawort"), std::make_pair(0, 0));
}

TEST_F(AnschauenTest, QuietKnownMailsShowNothingButAreCounted) {
  PARAMETER.SCHALTER.LEISE = true;
  mails({MAIL("eins", "alphawort"), MAIL("zwei", "bravowort")});
  bekannt(1, MARKE_SPAM);
  bekannt(2, MARKE_SPAM);
  EXPECT_EQ(durchgang(/*alle=*/true), 0);
  EXPECT_EQ(bildschirm, "");
  EXPECT_EQ(ZAEHLER_SPAM_AUTO, 2);
  EXPECT_EQ(PROGRAMM_RC, RC_SPAM_GEZAEHLT);
}

TEST_F(AnschauenTest, TrainingMarksAndTheDisplayFormsOfEachMail) {
  MODUSZEICHEN = '-';
  mails({"From: =?ISO-8859-1?Q?J=FCrgen?= <j@example.org>\r\nTo: anna@example.org\r\n"
         "Subject: " + std::string(80, 'x') + "\r\n\r\nspamwort \r\n",
         MAIL("zwei", "spamwort")});
  EXPECT_EQ(durchgang(), 0);
  EXPECT_EQ(mail(1).MARKE, MARKE_SPAM);
  EXPECT_EQ(mail(1).MERKER, 1);
  EXPECT_EQ(mail(1).SRVZEILE2, "J\xFCrgen <j@example.org>");
  EXPECT_EQ(mail(1).SRVZEILE3, "anna@example.org");
  EXPECT_EQ(mail(1).SRVZEILE4, std::string(69, 'x') + "...");
  EXPECT_EQ(zaehler("spamwort"), std::make_pair(0, 2));
  EXPECT_EQ(zaehler("j\xFCrgen"), std::make_pair(0, 1));  // From is rated decoded
  EXPECT_EQ(zaehler("anna@example.org"), std::make_pair(0, 0));  // To is not rated
  EXPECT_EQ(zaehler("text/plain"), std::make_pair(0, 2));
  EXPECT_EQ(ZAEHLER_SPAM_AUTO, 2);
  // A plain one-part mail ends its rating text with its three lists and
  // the blank that ends its last word.
  EXPECT_TRUE(BEWERTUNGSTEXT.ends_with(" sender@example.org zwei us-ascii  7bit  text/plain  "))
      << BEWERTUNGSTEXT;
}

TEST_F(AnschauenTest, JudgingAgainWithdrawsWhatWasLearnedAndTakesBackEveryCount) {
  MINUSLISTE.paare = {{"subject", "viagra"}};
  mails({MAIL("eins", "alphawort"), MAIL("zwei", "bravowort"), MAIL("viagra", "charliewort")});
  // Mail 1 was learned as good in an earlier run; mail 3's word is known as
  // spam from elsewhere.
  bekannt(1, MARKE_GUT);
  lernen(" alphawort ", ART_GUT);
  lernen(" charliewort ", ART_SPAM);
  tippen("-\n");  // mail 2: spam, whatever was proposed
  ASSERT_EQ(durchgang(), 0);
  EXPECT_EQ(mail(2).MARKE, MARKE_SPAM);
  EXPECT_EQ(mail(3).MARKE, MARKE_SPAM);  // by the "min" list, learned nothing
  EXPECT_NE(bildschirm.find(FARBZEILE(FARBE_MINUS, "<Minus>")), std::string::npos);
  EXPECT_EQ(protokoll().find("<Minus>"), std::string::npos);
  EXPECT_EQ(zaehler("bravowort"), std::make_pair(0, 1));
  EXPECT_EQ(zaehler("charliewort"), std::make_pair(0, 1));
  EXPECT_EQ(ZAEHLER_GUT_AUTO, 1);
  EXPECT_EQ(ZAEHLER_SPAM_AUTO, 1);

  ASSERT_TRUE(GUELTIGE_NUMMERN("1 2 3", 3));
  bildschirm.clear();
  tippen("=\n=\n-\n");
  ASSERT_EQ(durchgang(false, /*neu=*/true), 0);
  // Mail 1 is read this time; its earlier learning is withdrawn by its mark.
  EXPECT_NE(bildschirm.find("1 " + STREIFEN), std::string::npos);
  EXPECT_EQ(bildschirm.find("M85"), std::string::npos);
  EXPECT_EQ(zaehler("alphawort"), std::make_pair(0, 0));
  EXPECT_EQ(zaehler("bravowort"), std::make_pair(0, 0));
  // Nothing was withdrawn for the list decision; the new spam answer learns.
  EXPECT_EQ(zaehler("charliewort"), std::make_pair(0, 2));
  EXPECT_EQ(mail(1).MARKE, MARKE_UNENTSCHIEDEN);
  EXPECT_EQ(mail(2).MARKE, MARKE_UNENTSCHIEDEN);
  EXPECT_EQ(mail(3).MARKE, MARKE_SPAM);
  // Every mail is counted once: the short-path count, the first answer and
  // the list decision were taken back.
  EXPECT_EQ(ZAEHLER_GUT_AUTO, 0);
  EXPECT_EQ(ZAEHLER_SPAM_AUTO, 0);
  EXPECT_EQ(ZAEHLER_SPAM_KORRIGIERT + ZAEHLER_SPAM_BESTAETIGT, 1);
  EXPECT_EQ(ZAEHLER_UNENTSCHIEDEN, 2);
  EXPECT_TRUE(AUSGEWAEHLTE_NUMMERN.empty());
}

TEST_F(AnschauenTest, ChosenNumbersInTheTypedOrderAtMostNOfThem) {
  mails({MAIL("eins", "alphawort"), MAIL("zwei", "bravowort"), MAIL("drei", "charliewort")});
  MODUSZEICHEN = '+';
  mails({MAIL("eins", "alphawort"), MAIL("zwei", "bravowort"), MAIL("drei", "charliewort")});
  ASSERT_EQ(durchgang(), 0);
  EXPECT_EQ(zaehler("bravowort"), std::make_pair(1, 0));
  ASSERT_TRUE(GUELTIGE_NUMMERN("2 3 2 1", 3));
  bildschirm.clear();
  ASSERT_EQ(durchgang(false, true), 0);
  std::vector<std::size_t> stellen;
  for (const char* n : {"2 ", "3 ", "2 "})
    stellen.push_back(bildschirm.find(FARBE_HINWEIS.data() + std::string(n) + STREIFEN,
                                      stellen.empty() ? 0 : stellen.back() + 1));
  EXPECT_LT(stellen[0], stellen[1]);
  EXPECT_LT(stellen[1], stellen[2]);
  EXPECT_NE(stellen[2], std::string::npos);
  // Only three mails, so only three numbers are taken; the fourth stays.
  EXPECT_EQ(VORKOMMEN(bildschirm, STREIFEN), 3u);
  EXPECT_EQ(AUSGEWAEHLTE_NUMMERN, std::vector<int32_t>{1});
  // The second look at mail 2 withdraws what the first look learned.
  EXPECT_EQ(zaehler("bravowort"), std::make_pair(1, 0));
  EXPECT_EQ(zaehler("charliewort"), std::make_pair(1, 0));
  EXPECT_EQ(ZAEHLER_GUT_AUTO, 3);
}

TEST_F(AnschauenTest, AStopAtAPagePromptEndsThisPassAfterItsMail) {
  MODUSZEICHEN = '+';
  mails({MAIL("eins", "alphawort"), MAIL("zwei", "bravowort")});
  SEITENZEILEN = RESTZEILEN = 3;
  tippen("x\n");
  ASSERT_EQ(durchgang(), 0);
  EXPECT_TRUE(ABBRUCH_GEWUENSCHT);
  EXPECT_EQ(mail(1).MARKE, MARKE_GUT);
  EXPECT_EQ(mail(2).MARKE, MARKE_NEU);
  EXPECT_EQ(bildschirm.find("2 " + STREIFEN), std::string::npos);
  // The next pass is not stopped by it.
  SEITENZEILEN = RESTZEILEN = 0;
  ASSERT_TRUE(GUELTIGE_NUMMERN("2", 2));
  ASSERT_EQ(durchgang(false, true), 0);
  EXPECT_EQ(mail(2).MARKE, MARKE_GUT);
}

TEST_F(AnschauenTest, TraceFromTheMailNumberOfTOn) {
  MODUSZEICHEN = '+';
  PARAMETER.SPUR_AB = 2;
  mails({MAIL("eins", "alphawort"), MAIL("zwei", "bravowort")});
  ASSERT_EQ(durchgang(), 0);
  // Mail 1 is shown without trace; the trace starts with the reset of the
  // reading state for mail 2.
  const std::size_t ende_eins = bildschirm.find("M114");
  ASSERT_NE(ende_eins, std::string::npos);
  EXPECT_EQ(bildschirm.find(">>> "), bildschirm.find(">>> Zur\x81" "cksetzen:", ende_eins))
      << bildschirm;
  EXPECT_NE(bildschirm.find("<<< Untersuchen_mailkopfzeile:", bildschirm.find("2 " + STREIFEN)),
            std::string::npos);
  EXPECT_TRUE(SPUR);
  EXPECT_NE(bildschirm.find(FARBZEILE(FARBE_SPUR, "<<< Anschauen_mails:0")), std::string::npos);
}

TEST_F(AnschauenTest, NoMailsNothingShown) {
  mails({});
  EXPECT_EQ(durchgang(), 0);
  EXPECT_EQ(bildschirm, "");
}

// ---- a server on the other end of the connection ------------------------------

using kolvenix_test::TOP_ANTWORT;
using DANACH = kolvenix_test::ZeilenServer::DANACH;

TEST_F(AnschauenTest, ReaderResultsAndTheirMessages) {
  kolvenix_test::WarteZeilen wartende;
  kolvenix_test::ZeitTeiler teiler(1000);
  const std::string ZWEI = TOP_ANTWORT({"Subject: zwei", "", "b"});
  const struct {
    const char* fall;
    bool wartet;  // needs a time-out
    std::vector<std::string> antworten;
    DANACH danach;
    int32_t rc;
    std::string meldung;
    uint8_t marke_eins;
    std::vector<std::string> befehle;
  } faelle[] = {
      {"TOP refused", false, {"-ERR no such mail\r\n"}, DANACH::HALTEN, 1, "M53 (2088)",
       MARKE_NEU, {"TOP 1 50"}},
      {"mail ends in its header", false, {TOP_ANTWORT({"Subject: kurz"}), ZWEI},
       DANACH::HALTEN, 0, "M144 (2093)", MARKE_UNENTSCHIEDEN, {"TOP 1 50", "TOP 2 50"}},
      {"connection closed in the body", false, {TOP_ANTWORT({"Subject: x", "", "a"}, false)},
       DANACH::SCHLIESSEN, 1, "M53 (2075)", MARKE_NEU, {"TOP 1 50"}},
      {"whole mails", false, {TOP_ANTWORT({"Subject: x", "", "a"}), ZWEI}, DANACH::HALTEN, 0,
       "", MARKE_UNENTSCHIEDEN, {"TOP 1 50", "TOP 2 50"}},
      // A time-out leaves the connection unusable: the mail is still rated,
      // the next one cannot be fetched.
      {"TOP times out", true, {}, DANACH::HALTEN, 1, "M143 (2098)", MARKE_UNENTSCHIEDEN,
       {"TOP 1 50"}},
      {"body times out", true, {TOP_ANTWORT({"Subject: x", "", "a"}, false)}, DANACH::HALTEN, 1,
       "M143 (2082)", MARKE_UNENTSCHIEDEN, {"TOP 1 50"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    if (wartende.AUSLASSEN(f.wartet)) continue;
    KENNUNGEN.assign(2, kennung_eintrag{});
    server(f.antworten, f.danach);
    bildschirm.clear();
    tippen("=\n=\n");
    EXPECT_EQ(durchgang(/*alle=*/true), f.rc);
    if (!f.meldung.empty()) {
      EXPECT_NE(bildschirm.find(FARBZEILE(FARBE_MELDUNG, f.meldung)), std::string::npos)
          << bildschirm;
    }
    EXPECT_EQ(mail(1).MARKE, f.marke_eins);
    EXPECT_EQ(mail(2).MARKE, f.rc == 0 ? MARKE_UNENTSCHIEDEN : MARKE_NEU);
    EXPECT_EQ(zeilenserver->BEFEHLE(), f.befehle);
  }
  KOLVENIX_AUSGELASSENE_ZEILEN(wartende);
}

// The exit line closes the pass with its code, also when a mail that cannot
// be fetched ends it early.
TEST_F(AnschauenTest, TraceExitLineEndsEveryPass) {
  const std::string ENDE_NULL = FARBZEILE(FARBE_SPUR, "<<< Anschauen_mails:0");
  const std::string ENDE_EINS = FARBZEILE(FARBE_SPUR, "<<< Anschauen_mails:1");
  const struct {
    const char* fall;
    int32_t mails;
    std::vector<std::string> antworten;
    int32_t rc;
    std::string ende;
  } faelle[] = {
      {"no mails", 0, {}, 0, FARBZEILE(FARBE_SPUR, ">>> Anschauen_mails:") + ENDE_NULL},
      {"TOP refused", 2, {"-ERR no such mail\r\n"}, 1,
       FARBZEILE(FARBE_MELDUNG, "M53 (2088)") + ENDE_EINS},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    KENNUNGEN.assign(static_cast<std::size_t>(f.mails), kennung_eintrag{});
    server(f.antworten);
    SPUR = true;
    bildschirm.clear();
    EXPECT_EQ(durchgang(), f.rc);
    EXPECT_TRUE(bildschirm.starts_with(FARBZEILE(FARBE_SPUR, ">>> Anschauen_mails:")));
    EXPECT_TRUE(bildschirm.ends_with(f.ende)) << bildschirm;
    EXPECT_EQ(VORKOMMEN(bildschirm, "<<< Anschauen_mails:"), 1u);
    EXPECT_TRUE(protokoll().ends_with("<<< Anschauen_mails:" + std::to_string(f.rc) + "\r\n"));
  }
}

TEST_F(AnschauenTest, RawLinesAreSavedForUntrainedMailsOnly) {
  PARAMETER.SCHALTER.MAILS_ABLEGEN = true;
  PARAMETER.GUT_SCHWELLE = 0.0f;  // nothing good without a question
  MINUSLISTE.paare = {{"subject", "viagra"}};
  KENNUNGEN.assign(3, kennung_eintrag{});
  server({TOP_ANTWORT({"Subject: viagra", "", "body"}),
          TOP_ANTWORT({"Subject: gut", "", "body"}),
          TOP_ANTWORT({"Subject: offen", "", ".anders"})});
  tippen("+\n=\n");
  ASSERT_EQ(durchgang(/*alle=*/false), 0);
  // Mail 1 by the "min" list, mail 2 learned as good, mail 3 undecided.
  EXPECT_EQ(mail(1).MARKE, MARKE_SPAM);
  EXPECT_EQ(mail(2).MARKE, MARKE_GUT);
  EXPECT_EQ(mail(3).MARKE, MARKE_UNENTSCHIEDEN);
  EXPECT_EQ(lesen("kolvenix.n"), "2\r\n20240301\r\n");
  // The lines as the server sent them, up to the end line of the reply.
  EXPECT_EQ(lesen("mail/20240301.001"),
            "Subject: viagra\r\n\r\nbody\r\n.\r\n");
  EXPECT_EQ(lesen("mail/20240301.002"),
            "Subject: offen\r\n\r\n.anders\r\n.\r\n");
  EXPECT_FALSE(vorhanden("mail/20240301.003"));
  // The list is emptied after every mail read.
  VK_ELEMENT* e = nullptr;
  int32_t n = -1;
  VK_ERFRAGEN_ANFANG(ROHZEILEN, e, n);
  EXPECT_EQ(n, 0);
}

TEST_F(AnschauenTest, NoSavedMailsInSimulationMode) {
  PARAMETER.SCHALTER.MAILS_ABLEGEN = true;
  mails({MAIL("eins", "alphawort")});
  tippen("=\n");
  ASSERT_EQ(durchgang(), 0);
  EXPECT_EQ(mail(1).MARKE, MARKE_UNENTSCHIEDEN);
  EXPECT_FALSE(vorhanden("kolvenix.n"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ordner / "mail"),
                          std::filesystem::directory_iterator()),
            1);  // the mail file itself
}

}  // namespace
