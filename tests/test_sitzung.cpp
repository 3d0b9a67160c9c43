// Whole sessions of the built program against a real POP3 server (Dovecot),
// with the answers on standard input; the Maildir, the known-mail file and
// the word base are checked afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pass/anschauen.h"
#include "startup/chiffre.h"
#include "tests/dovecot.h"
#include "tests/durchgang_fixture.h"
#include "tests/harness.h"
#include "tests/zeitteiler.h"

using namespace kolvenix;
using kolvenix_test::DovecotServer;
using kolvenix_test::ERGEBNIS;
using kolvenix_test::FARBZEILE;
using kolvenix_test::LAUF;
using kolvenix_test::MAIL_BESPRECHUNG;
using kolvenix_test::MAIL_FOTOS;
using kolvenix_test::MAIL_FRAGE;
using kolvenix_test::MAIL_PILLEN;
using kolvenix_test::STARTEN;
using kolvenix_test::TAGESLOG;
using kolvenix_test::VORKOMMEN;
using kolvenix_test::WOERTER;
using kolvenix_test::woerter_der_basis;

namespace {

const std::string TEXTE = kolvenix_test::TESTSPRACHDATEI();
const std::string STREIFEN = std::string(60, '=');


class SitzungTest : public kolvenix_test::DurchgangTest {
 protected:
  // Settings for the Dovecot of the test: its address, its user, a password
  // (the right one unless given); thresholds of their own; no page prompts.
  std::string einstellungen(const DovecotServer& server, const std::string& zusatz = "",
                            const std::string& nutzer = "", const std::string& passwort = "") {
    return "s=" + server.HOST() + ":" + std::to_string(server.PORT()) + "\r\nk=" +
           (nutzer.empty() ? server.BENUTZER() : nutzer) + "\r\np=" +
           ENCRYPT(passwort.empty() ? server.PASSWORT() : passwort, SCHLUESSEL) +
           "\r\na=20\r\nl=80\r\nz=0\r\n" + zusatz;
  }
  LAUF lauf(const DovecotServer& server, const std::string& eingabe,
            const std::string& zusatz = "") {
    LAUF l;
    l.dateien = {{"kolvenix.txt", TEXTE}, {"kolvenix.prm", einstellungen(server, zusatz)}};
    l.eingabe = eingabe;
    return l;
  }
  // The known-mail group of a mail as the program writes it.
  static std::string gruppe(char marke, int uid, const std::string& von, const std::string& an,
                            const std::string& betreff) {
    return std::string(1, marke) + DovecotServer::UIDL(uid) + "\r\n" + von + "\r\n" + an +
           "\r\n" + betreff + "\r\n";
  }
  void pruefen(const ERGEBNIS& e) {
    ASSERT_FALSE(e.zeit_abgelaufen) << e.ausgabe;
    // The password reaches neither screen nor log nor any file in clear.
    EXPECT_EQ(e.ausgabe.find("geheim"), std::string::npos);
    for (const auto& [name, inhalt] : e.dateien)
      EXPECT_EQ(inhalt.find("geheim"), std::string::npos) << name;
  }
  // The run after a stop or a failed commit, with the files of `namen` that
  // the earlier run left: it must learn the session's two mails exactly once
  // (the base then holds `gesamt`) and delete the spam one.
  ERGEBNIS lernt_einmal(const DovecotServer& server, const std::string& antworten,
                        const ERGEBNIS& vorher, std::initializer_list<const char*> namen,
                        const WOERTER& gesamt) {
    LAUF weiter = lauf(server, antworten);
    for (const char* name : namen)
      if (vorher.dateien.count(name)) weiter.dateien[name] = vorher.dateien.at(name);
    ERGEBNIS z = STARTEN(weiter);
    pruefen(z);
    EXPECT_EQ(woerter_der_basis(z.dateien["kolvenix.bas"]), gesamt) << z.ausgabe;
    EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1})) << z.ausgabe;
    return z;
  }
  // The commit tests' answers: every mail asked about, mail 1 good, mail 2
  // spam, Enter deletes it. A known mail is not asked about, so in the next
  // run the two judgements go to the menu, which asks again until the Enter.
  static inline const std::string GUT_DANN_SPAM = "a\n+\n-\n\n\n\n";
  // What those answers train from the two mails.
  WOERTER beide_mails() {
    WOERTER erwartet;
    erwarten(erwartet, MAIL_BESPRECHUNG, false);
    erwarten(erwartet, MAIL_PILLEN, true);
    return erwartet;
  }
  // A base of other words before the session, as its file holds it.
  std::string alte_basis() {
    lernen(" zebu quokka wombat ", ART_SPAM);
    return wortbasis_abbild(WORTBASIS_ZEIGER);
  }
  // The words of that base, added.
  static WOERTER mit_alter_basis(WOERTER erwartet) {
    for (const char* w : {"zebu", "quokka", "wombat"}) erwartet[w].second += 1;
    return erwartet;
  }
};

TEST_F(SitzungTest, ConfirmCorrectLeaveUndecidedDeleteTheSpamAndComeBack) {
  DovecotServer server({.mails = {MAIL_BESPRECHUNG, MAIL_PILLEN, MAIL_FRAGE}});
  KOLVENIX_DOVECOT_BEREIT(server);
  // Asked about every mail; the base knows only good mails, so good is
  // proposed each time. Mail 1 confirmed good, mail 2 corrected to spam,
  // mail 3 left undecided; Enter deletes the spam.
  ERGEBNIS e = STARTEN(lauf(server, "a\n+\n-\n=\n\n\n", "i=1\r\n"));
  pruefen(e);
  EXPECT_EQ(e.status, RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_UNENTSCHIEDEN_GEZAEHLT |
                          RC_GELOESCHT)
      << e.ausgabe;
  // The count, the beep right after it, no known mail yet.
  EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "3 M34") + "\a"), std::string::npos)
      << e.ausgabe;
  EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "3 M37")), std::string::npos);
  EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "M64")), std::string::npos);
  EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_SCHRITT, "M71: 2")), std::string::npos);
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 3}));
  // The statistics box in the log: confirmed good, corrected to spam,
  // undecided.
  const std::string log = TAGESLOG(e);
  for (const char* zeile : {"|M56 0|", "|M57 0|", "|M58 0|", "|M59 0|", "|M60 1|", "|M61 1|",
                            "|M62 1|"})
    EXPECT_NE(log.find(zeile), std::string::npos) << zeile << "\n" << log;
  // The deleted mail is not remembered; the undecided one is.
  EXPECT_EQ(e.dateien["kolvenix.srv"],
            gruppe('+', 1, "Bernd <bernd@example.org>", "Anna <anna@example.org>",
                   "Meeting tomorrow") +
                gruppe('=', 3, "Carla <carla@example.net>", "anna@example.org", "Question"));
  WOERTER erwartet;
  erwarten(erwartet, MAIL_BESPRECHUNG, false);
  erwarten(erwartet, MAIL_PILLEN, true);
  EXPECT_EQ(woerter_der_basis(e.dateien["kolvenix.bas"]), erwartet);

  // The next run: mail 1 is known and only shown, even when every mail is
  // to be asked about; mail 3 (undecided) and a new mail are read. "a" at
  // the menu keeps the results without deleting.
  server.MAIL_HINZUFUEGEN(MAIL_FOTOS);
  LAUF weiter = lauf(server, "a\n+\n+\na\n\n");
  weiter.dateien["kolvenix.srv"] = e.dateien["kolvenix.srv"];
  weiter.dateien["kolvenix.bas"] = e.dateien["kolvenix.bas"];
  ERGEBNIS z = STARTEN(weiter);
  pruefen(z);
  EXPECT_EQ(z.status, RC_GUT_GEZAEHLT) << z.ausgabe;
  EXPECT_EQ(z.ausgabe.find('\a'), std::string::npos);  // i=0
  EXPECT_NE(z.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "2 M37")), std::string::npos) << z.ausgabe;
  EXPECT_NE(z.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "1 " + STREIFEN) +
                           "<<<<<: Bernd <bernd@example.org>\r\n"
                           ">>>>>: Anna <anna@example.org>\r\n"
                           "====>: Meeting tomorrow\r\n" +
                           FARBZEILE(FARBE_GUT_GESPEICHERT, std::string(16, '+') + " M85")),
            std::string::npos)
      << z.ausgabe;
  EXPECT_EQ(VORKOMMEN(z.ausgabe, "Dear Anna"), 0u);
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(z.dateien["kolvenix.srv"],
            gruppe('+', 1, "Bernd <bernd@example.org>", "Anna <anna@example.org>",
                   "Meeting tomorrow") +
                gruppe('+', 3, "Carla <carla@example.net>", "anna@example.org", "Question") +
                gruppe('+', 4, "Dora <dora@example.net>", "anna@example.org", "Holiday photos"));
  erwarten(erwartet, MAIL_FRAGE, false);
  erwarten(erwartet, MAIL_FOTOS, false);
  EXPECT_EQ(woerter_der_basis(z.dateien["kolvenix.bas"]), erwartet);
  EXPECT_EQ(z.dateien["kolvenix.alt"], e.dateien["kolvenix.bas"]);
}

TEST_F(SitzungTest, MailsThatShareTheirIdAreNeverTakenAsKnown) {
  DovecotServer server({.mails = {MAIL_BESPRECHUNG, MAIL_FRAGE}, .uidl_format = "%08Xv"});
  KOLVENIX_DOVECOT_BEREIT(server);
  ERGEBNIS e = STARTEN(lauf(server, "a\n+\n+\n\n\n"));
  pruefen(e);
  EXPECT_EQ(e.status, RC_GUT_GEZAEHLT) << e.ausgabe;
  // Both were judged good, and the next run still reads both: a shared id
  // says nothing about which mail it was.
  LAUF weiter = lauf(server, "a\n=\n=\na\n\n");
  weiter.dateien["kolvenix.srv"] = e.dateien["kolvenix.srv"];
  weiter.dateien["kolvenix.bas"] = e.dateien["kolvenix.bas"];
  ERGEBNIS z = STARTEN(weiter);
  pruefen(z);
  EXPECT_NE(z.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "2 M37")), std::string::npos) << z.ausgabe;
  EXPECT_EQ(z.ausgabe.find("M85"), std::string::npos);
  EXPECT_EQ(z.status, RC_UNENTSCHIEDEN_GEZAEHLT) << z.ausgabe;
}

TEST_F(SitzungTest, MenuAnswersOtherThanEnter) {
  const struct {
    const char* fall;
    std::string eingabe;
    std::string zusatz;
    int status;
    std::vector<int> uebrig;
    bool gesichert;
  } faelle[] = {
      {"a keeps without deleting", "a\n-\n+\na\n\n", "", RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT,
       {1, 2}, true},
      {"b throws the session away", "a\n-\n+\nb\n\n", "", RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT,
       {1, 2}, false},
      {"d=0: Enter only lists", "a\n-\n+\n\n\n", "d=0\r\n", RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT,
       {1, 2}, true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    DovecotServer server({.mails = {MAIL_PILLEN, MAIL_BESPRECHUNG}});
    KOLVENIX_DOVECOT_BEREIT(server);
    ERGEBNIS e = STARTEN(lauf(server, f.eingabe, f.zusatz));
    pruefen(e);
    EXPECT_EQ(e.status, f.status) << e.ausgabe;
    EXPECT_EQ(server.UEBRIGE_NUMMERN(), f.uebrig);
    EXPECT_EQ(e.dateien.count("kolvenix.bas"), f.gesichert ? 1u : 0u);
    EXPECT_EQ(e.dateien.count("kolvenix.srv"), f.gesichert ? 1u : 0u);
    if (f.gesichert) {
      EXPECT_EQ(e.dateien["kolvenix.srv"].rfind("-" + DovecotServer::UIDL(1) + "\r\n", 0), 0u);
    }
    EXPECT_EQ(e.ausgabe.find("M71"), std::string::npos);
    EXPECT_EQ(VORKOMMEN(e.ausgabe, FARBZEILE(FARBE_SPUR, "### 1")), f.zusatz.empty() ? 0u : 1u);
  }
}

TEST_F(SitzungTest, ChosenMailsAreFetchedAndJudgedAgain) {
  DovecotServer server({.mails = {MAIL_BESPRECHUNG, MAIL_PILLEN}});
  KOLVENIX_DOVECOT_BEREIT(server);
  // Both good at first (every mail asked about); then invalid lists, then
  // mail 2 again: spam.
  ERGEBNIS e = STARTEN(lauf(server, "a\n+\n+\n1,2\n3\n00000\n2\n-\n\n\n"));
  pruefen(e);
  EXPECT_EQ(e.status, RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_GELOESCHT) << e.ausgabe;
  EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, "M75 (2610)")), std::string::npos);
  EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, "M76 (2630)")), std::string::npos);
  EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, "M77 (2625)")), std::string::npos);
  EXPECT_EQ(VORKOMMEN(e.ausgabe, FARBZEILE(FARBE_HINWEIS, "2 " + STREIFEN)), 2u);
  EXPECT_EQ(VORKOMMEN(e.ausgabe, FARBZEILE(FARBE_HINWEIS, "1 " + STREIFEN)), 1u);
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1}));
  // Mail 2's good learning was withdrawn before it was learned as spam.
  WOERTER erwartet;
  erwarten(erwartet, MAIL_BESPRECHUNG, false);
  erwarten(erwartet, MAIL_PILLEN, true);
  for (const auto& [wort, z] : woerter_der_basis(e.dateien["kolvenix.bas"]))
    EXPECT_EQ(z, erwartet[wort]) << wort;
  EXPECT_EQ(e.dateien["kolvenix.srv"],
            gruppe('+', 1, "Bernd <bernd@example.org>", "Anna <anna@example.org>",
                   "Meeting tomorrow"));
}

TEST_F(SitzungTest, UnattendedRunSavesTheUndecidedMailsThenTheyAreReadBack) {
  DovecotServer server({.mails = {MAIL_BESPRECHUNG, "Subject: .dots\r\n\r\n.\r\n..two\r\nend\r\n"}});
  KOLVENIX_DOVECOT_BEREIT(server);
  LAUF l = lauf(server, "", "r=0\r\nn=1\r\n");
  ERGEBNIS e = STARTEN(l);
  pruefen(e);
  // Nothing is known, so with r=0 both stay undecided and are saved.
  EXPECT_EQ(e.status, RC_UNENTSCHIEDEN_GEZAEHLT) << e.ausgabe;
  EXPECT_EQ(e.ausgabe.find(FARBZEILE(FARBE_FRAGE, "M41")), std::string::npos);
  EXPECT_EQ(e.ausgabe.find(FARBZEILE(FARBE_FRAGE, "M70")), std::string::npos);
  std::vector<std::string> gespeichert;
  for (const auto& [name, inhalt] : e.dateien)
    if (name.starts_with("mail/")) gespeichert.push_back(name);
  ASSERT_EQ(gespeichert.size(), 2u);
  const std::string tag = gespeichert[0].substr(5, 8);
  EXPECT_EQ(tag.find_first_not_of("0123456789"), std::string::npos) << tag;
  EXPECT_EQ(gespeichert[0], "mail/" + tag + ".001");
  EXPECT_EQ(gespeichert[1], "mail/" + tag + ".002");
  EXPECT_EQ(e.dateien["mail/" + tag + ".001"], MAIL_BESPRECHUNG + ".\r\n");
  // The lines as the reader delivered them: the dots of the server's
  // stuffing removed, the end line kept.
  EXPECT_EQ(e.dateien["mail/" + tag + ".002"], "Subject: .dots\r\n\r\n.\r\n..two\r\nend\r\n.\r\n");
  EXPECT_EQ(e.dateien["kolvenix.n"], "2\r\n" + tag + "\r\n");
  EXPECT_EQ(e.dateien["kolvenix.srv"].substr(0, 17), "=" + DovecotServer::UIDL(1));
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 2}));

  // Read back in simulation mode: the same two mails, nothing saved again.
  LAUF zurueck;
  zurueck.dateien = {{"kolvenix.txt", TEXTE},
                     {"kolvenix.prm", einstellungen(server, "r=0\r\nn=1\r\nm=mail\r\n")},
                     {"kolvenix.n", e.dateien["kolvenix.n"]}};
  for (const std::string& name : gespeichert) zurueck.dateien[name] = e.dateien[name];
  ERGEBNIS s = STARTEN(zurueck);
  pruefen(s);
  EXPECT_EQ(s.status, RC_UNENTSCHIEDEN_GEZAEHLT) << s.ausgabe;
  EXPECT_NE(s.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "2 M31 \"mail\"!")), std::string::npos);
  EXPECT_NE(s.ausgabe.find("====>: Meeting tomorrow"), std::string::npos) << s.ausgabe;
  EXPECT_NE(s.ausgabe.find("====>: .dots"), std::string::npos);
  EXPECT_EQ(s.dateien["kolvenix.n"], e.dateien["kolvenix.n"]);
  std::size_t dateien = 0;
  for (const auto& [name, inhalt] : s.dateien) dateien += name.starts_with("mail/");
  EXPECT_EQ(dateien, 2u);
}

// The quantities box of a real session: the mailbox before and after as
// the server counts it, what was read of the mails (header and the first 50
// lines, without line ends, the end line of each reply included) and what
// the deletion removed. The "min" list makes the pills spam, which r=0
// deletes.
TEST_F(SitzungTest, TheQuantitiesBoxCountsTheMailboxAndWhatWasRead) {
  const std::vector<std::string> mails = {MAIL_BESPRECHUNG, MAIL_PILLEN, MAIL_FRAGE};
  DovecotServer server({.mails = mails});
  KOLVENIX_DOVECOT_BEREIT(server);
  LAUF l = lauf(server, "", "r=0\r\n");
  l.dateien["kolvenix.min"] = "subject:cheap pills\r\n";
  ERGEBNIS e = STARTEN(l);
  pruefen(e);
  ASSERT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 3})) << e.ausgabe;
  std::size_t vorher = 0, gelesen = 0;
  for (const std::string& mail : mails) {
    vorher += mail.size();
    gelesen += mail.size() - 2 * VORKOMMEN(mail, "\r\n") + 1;
  }
  const std::size_t entfernt = MAIL_PILLEN.size();
  const std::string log = TAGESLOG(e);
  for (const std::string& zeile :
       {"|M149 " + std::to_string(vorher) + " B", "|M150 " + std::to_string(gelesen) + " B",
        "|M151 " + std::to_string(entfernt) + " B",
        "|M152 " + std::to_string(vorher - entfernt) + " B"})
    EXPECT_NE(log.find(zeile), std::string::npos) << zeile << "\n" << log;
  EXPECT_NE(e.ausgabe.find(std::string(FARBE_KASTEN) + "\xB3M149 " + std::to_string(vorher)),
            std::string::npos)
      << e.ausgabe;
}

TEST_F(SitzungTest, LeavingAtTheStartPromptAndAnEmptyMailbox) {
  {
    DovecotServer server({.mails = {MAIL_BESPRECHUNG}});
    KOLVENIX_DOVECOT_BEREIT(server);
    ERGEBNIS e = STARTEN(lauf(server, "A\nb\n\n", "i=1\r\n"));
    pruefen(e);
    EXPECT_EQ(e.status, RC_START_VERLASSEN) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "M33") + "\a"), std::string::npos);
    EXPECT_EQ(VORKOMMEN(e.ausgabe, FARBZEILE(FARBE_FRAGE, "M41")), 2u);
    EXPECT_EQ(e.ausgabe.find(STREIFEN), std::string::npos);
    EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
    EXPECT_EQ(e.dateien.count("kolvenix.bas"), 0u);
    // Logged out and closed after the second count.
    EXPECT_NE(e.ausgabe.find("M81"), std::string::npos);
    EXPECT_NE(e.ausgabe.find("M84"), std::string::npos);
  }
  {
    DovecotServer server;
    KOLVENIX_DOVECOT_BEREIT(server);
    ERGEBNIS e = STARTEN(lauf(server, "\n", "i=1\r\n"));
    pruefen(e);
    EXPECT_EQ(e.status, 0) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_HINWEIS, "M32")), std::string::npos);
    EXPECT_EQ(e.ausgabe.find('\a'), std::string::npos);
    EXPECT_EQ(e.ausgabe.find("M41"), std::string::npos);
    EXPECT_EQ(e.ausgabe.find("M70"), std::string::npos);
    EXPECT_NE(e.ausgabe.find("M81"), std::string::npos);
    EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
  }
}

TEST_F(SitzungTest, LoginRetryWithANewUserNameOrPassword) {
  // Umlaut in the password: typed in code page 850, sent as ISO 8859-1.
  DovecotServer server({.mails = {MAIL_BESPRECHUNG}, .passwort = "gr\xFCn"});
  KOLVENIX_DOVECOT_BEREIT(server);
  const struct {
    const char* fall;
    std::string nutzer, passwort, eingabe;
  } faelle[] = {
      {"new password", "kolvenix", "falsch", "x\nA\nb\ngr\x81n\nb\n\n"},
      {"new user name", "anna", "gr\xFCn", "a\n  kolvenix  \nb\n\n"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    LAUF l;
    l.dateien = {{"kolvenix.txt", TEXTE},
                 {"kolvenix.prm", einstellungen(server, "", f.nutzer, f.passwort)}};
    l.eingabe = f.eingabe;
    ERGEBNIS e = STARTEN(l);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(e.status, RC_START_VERLASSEN) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, "M50 (1743)")), std::string::npos);
    // The four lines again after an answer that is no choice.
    EXPECT_EQ(VORKOMMEN(e.ausgabe, FARBZEILE(FARBE_FRAGE, "M25")), f.fall[4] == 'p' ? 3u : 1u);
    // The settings are written back with the new value, the password
    // enciphered; neither password is shown or logged.
    const std::string prm = e.dateien["kolvenix.prm"];
    EXPECT_NE(prm.find("k=kolvenix\r\n"), std::string::npos) << prm;
    const std::size_t p = prm.find("p=") + 2;
    EXPECT_EQ(DECRYPT(prm.substr(p, prm.find("\r\n", p) - p), SCHLUESSEL), "gr\xFCn");
    for (const std::string& geheim : {std::string("gr\x81n"), std::string("gr\xFCn"),
                                      std::string("falsch")}) {
      EXPECT_EQ(e.ausgabe.find(geheim), std::string::npos);
      EXPECT_EQ(TAGESLOG(e).find(geheim), std::string::npos);
    }
    if (f.fall[4] == 'p') {
      // The hidden question: the answer is typed in black on black.
      EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_FRAGE, "M28", false) + std::string(FARBE_VERDECKT)),
                std::string::npos);
    }
  }

  // The password typed at the log-in is what the user asked to keep: a
  // rewrite that fails makes the run a failure, after the message.
  if (kolvenix_test::ZeitTeiler::WIRKT()) {
    LAUF l;
    l.dateien = {{"kolvenix.txt", TEXTE},
                 {"kolvenix.prm", einstellungen(server, "", "kolvenix", "falsch")}};
    l.eingabe = "b\ngr\x81n\nb\n\n";
    l.umgebung = {{"KOLVENIX_HALT_BEIM_SCHREIBEN", "0:kolvenix.prm"}};
    ERGEBNIS e = STARTEN(l);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(e.status, 160) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, "M109")), std::string::npos) << e.ausgabe;
    EXPECT_EQ(e.dateien["kolvenix.prm"], l.dateien["kolvenix.prm"]);
  }
}

TEST_F(SitzungTest, LoginGivenUpOrEndOfInput) {
  DovecotServer server({.mails = {MAIL_BESPRECHUNG}});
  KOLVENIX_DOVECOT_BEREIT(server);
  const struct {
    const char* fall;
    std::string zusatz, eingabe;
    int status;
  } faelle[] = {
      {"empty answer", "", "\n\n", 96},
      {"empty user name", "", "a\n  \n\n", 96},
      {"empty password", "", "b\n\n\n", 96},
      {"r=0 asks nothing", "r=0\r\n", "", 96},
      {"end of input at the question", "", "", 232},
      {"end of input at the user name", "", "a\n", 232},
      {"end of input at the password", "", "b\n", 232},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    LAUF l;
    const std::string prm = einstellungen(server, f.zusatz, "", "falsch");
    l.dateien = {{"kolvenix.txt", TEXTE}, {"kolvenix.prm", prm}};
    l.eingabe = f.eingabe;
    ERGEBNIS e = STARTEN(l);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(e.status, f.status) << e.ausgabe;
    EXPECT_EQ(e.dateien["kolvenix.prm"], prm);
    EXPECT_EQ(e.ausgabe.find("M81"), std::string::npos);  // no QUIT
  }
}

TEST_F(SitzungTest, EndOfInputAtAQuestionOfThePassChangesNothing) {
  const struct {
    const char* fall;
    std::string eingabe;
  } faelle[] = {
      {"start prompt", ""},
      {"decision", "\n"},
      {"action menu", "\n-\n"},
      {"after a rejected list", "\n-\n9\n"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    DovecotServer server({.mails = {MAIL_PILLEN}});
    KOLVENIX_DOVECOT_BEREIT(server);
    ERGEBNIS e = STARTEN(lauf(server, f.eingabe));
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(e.status, 232) << e.ausgabe;
    EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1}));
    EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
    EXPECT_EQ(e.dateien.count("kolvenix.bas"), 0u);
    EXPECT_EQ(e.ausgabe.find("M71"), std::string::npos);
    EXPECT_EQ(e.ausgabe.find("M80"), std::string::npos);  // no logout begun
  }
}

// True for the files the program keeps: its own names, the day's logs and
// the saved mails. Anything else in the folder is left over.
bool eigene_datei(const std::string& name) {
  auto ziffern = [](const std::string& t) {
    return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  };
  for (const char* datei : {"kolvenix.txt", "kolvenix.prm", "kolvenix.spr", "kolvenix.log",
                            "kolvenix.bas", "kolvenix.alt", "kolvenix.srv", "kolvenix.n",
                            "kolvenix.lck"})
    if (name == datei) return true;
  if (name.size() == 12 && name.ends_with(".log")) return ziffern(name.substr(0, 8));
  return name.size() == 17 && name.starts_with("mail/") && name[13] == '.' &&
         ziffern(name.substr(5, 8)) && ziffern(name.substr(14));
}

// The test build stops the program with a signal inside one rewrite, once
// its temporary file is written and before it is renamed. The stop ends as
// "/*" does, the file being written is as it was, and no temporary file is
// left behind. Inside the commit (the word base and kolvenix.srv) the stop
// is held back until both are in place.
TEST_F(SitzungTest, AStopInsideARewriteLeavesTheOldFileWholeAndNoTemporaryFile) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs a build with KOLVENIX_TESTZEITEN";
  DovecotServer server({.mails = {MAIL_BESPRECHUNG, MAIL_FRAGE}});
  KOLVENIX_DOVECOT_BEREIT(server);
  // Each file the session rewrites exists already, with contents it will
  // change: an expired day in the log index and in the counter file, a known
  // mail the server no longer has, a base of other words (both mails stay
  // undecided and are saved, nothing is deleted), and a filter name that is
  // corrected, so that the settings are written at the end.
  lernen(" zebu quokka wombat ", ART_SPAM);
  LAUF l = lauf(server, "", "r=0\r\nn=1\r\nx=unbekannt\r\n");
  l.dateien["kolvenix.bas"] = wortbasis_abbild(WORTBASIS_ZEIGER);
  l.dateien["kolvenix.log"] = "20000101";
  l.dateien["kolvenix.n"] = "7\r\n20000101\r\n";
  l.dateien["kolvenix.srv"] = gruppe('=', 99, "Xaver <xaver@example.com>", "anna@example.org", "Zither");
  const struct {
    std::string datei;  // the part of the path that picks the rewrite
    int signal;
  } faelle[] = {
      {"kolvenix.spr", SIGTERM}, {"kolvenix.log", SIGTERM}, {"kolvenix.n", SIGTERM},
      {"mail/", SIGTERM},        {"kolvenix.srv", SIGTERM}, {"kolvenix.srv", SIGINT},
      {"kolvenix.bas", SIGTERM}, {"kolvenix.prm", SIGTERM},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.datei + " " + std::to_string(f.signal));
    l.umgebung = {{"KOLVENIX_HALT_BEIM_SCHREIBEN", std::to_string(f.signal) + ":" + f.datei}};
    ERGEBNIS e = STARTEN(l);
    pruefen(e);
    EXPECT_EQ(e.status, 232) << e.ausgabe;
    for (const auto& [name, inhalt] : e.dateien) EXPECT_TRUE(eigene_datei(name)) << name;
    if (f.datei == "mail/") {
      for (const auto& [name, inhalt] : e.dateien) EXPECT_FALSE(name.starts_with("mail/")) << name;
    } else if (f.datei == "kolvenix.bas" || f.datei == "kolvenix.srv") {
      EXPECT_EQ(e.dateien["kolvenix.alt"], l.dateien["kolvenix.bas"]);
      EXPECT_EQ(e.dateien["kolvenix.srv"],
                gruppe('=', 1, "Bernd <bernd@example.org>", "Anna <anna@example.org>",
                       "Meeting tomorrow") +
                    gruppe('=', 2, "Carla <carla@example.net>", "anna@example.org", "Question"));
    } else {
      EXPECT_EQ(e.dateien.count(f.datei), l.dateien.count(f.datei));
      EXPECT_EQ(e.dateien[f.datei], l.dateien[f.datei]);
    }
  }
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 2}));
}

// A stop at the commit costs no training twice. Every signal that would
// end the program (a closed terminal, kill, a timer, a limit) inside the
// base's save or kolvenix.srv's rewrite is held back until both files are in
// place, so the next run knows the session's mails and learns nothing again.
// SIGPIPE is ignored: the run goes on. A SIGKILL inside the base's save ends
// the run before kolvenix.srv is touched (the base is saved first): the
// next run finds the old base and the old file and learns the mails once.
// Each case ends with the words of both mails counted exactly once.
TEST_F(SitzungTest, AStopAtTheCommitLeavesEveryMailTrainedOnce) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs a build with KOLVENIX_TESTZEITEN";
  const struct {
    const char* datei;  // the part of the path that picks the rewrite
    int signal;
  } faelle[] = {
      {"kolvenix.bas", SIGTERM},   {"kolvenix.bas", SIGINT},    {"kolvenix.srv", SIGTERM},
      {"kolvenix.srv", SIGINT},    {"kolvenix.bas", SIGKILL},   {"kolvenix.bas", SIGHUP},
      {"kolvenix.srv", SIGHUP},    {"kolvenix.srv", SIGQUIT},   {"kolvenix.srv", SIGPIPE},
      {"kolvenix.srv", SIGALRM},   {"kolvenix.srv", SIGUSR1},   {"kolvenix.srv", SIGUSR2},
      {"kolvenix.srv", SIGXCPU},   {"kolvenix.srv", SIGXFSZ},   {"kolvenix.srv", SIGVTALRM},
      {"kolvenix.srv", SIGPROF},   {"kolvenix.srv", SIGIO},     {"kolvenix.srv", SIGPWR},
      {"kolvenix.srv", SIGSTKFLT}, {"kolvenix.srv", SIGRTMIN},  {"kolvenix.srv", SIGRTMAX},
  };
  const WOERTER erwartet = beide_mails();
  const std::string& antworten = GUT_DANN_SPAM;
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.datei) + " " + std::to_string(f.signal));
    DovecotServer server({.mails = {MAIL_BESPRECHUNG, MAIL_PILLEN}});
    KOLVENIX_DOVECOT_BEREIT(server);
    LAUF l = lauf(server, antworten);
    l.umgebung = {{"KOLVENIX_HALT_BEIM_SCHREIBEN", std::to_string(f.signal) + ":" + f.datei}};
    ERGEBNIS e = STARTEN(l);
    pruefen(e);
    if (f.signal == SIGPIPE) {
      EXPECT_EQ(e.status, RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_GELOESCHT) << e.ausgabe;
      EXPECT_EQ(woerter_der_basis(e.dateien["kolvenix.bas"]), erwartet);
      EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1}));
    } else {
      if (f.signal != SIGKILL) {
        EXPECT_EQ(e.status, 232) << e.ausgabe;
        EXPECT_EQ(woerter_der_basis(e.dateien["kolvenix.bas"]), erwartet);
        EXPECT_NE(e.dateien["kolvenix.srv"].find("-" + DovecotServer::UIDL(2)),
                  std::string::npos);
        for (const auto& [name, inhalt] : e.dateien) EXPECT_TRUE(eigene_datei(name)) << name;
      } else {
        EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
      }
      // The stop came before the QUIT: the server deleted nothing.
      EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 2}));
    }

    lernt_einmal(server, antworten, e, {"kolvenix.bas", "kolvenix.alt", "kolvenix.srv"},
                 erwartet);
  }
}

// kolvenix.srv cannot be written after the word base was saved: its mails
// are new again in the next run, so the base is put back as it was before
// the session, the session ends without the QUIT, and the next run learns
// them once. Without a base before the session, there is none after it.
TEST_F(SitzungTest, AKnownMailFileThatCannotBeWrittenPutsTheBaseBack) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs a build with KOLVENIX_TESTZEITEN";
  const WOERTER erwartet = beide_mails();
  const std::string& antworten = GUT_DANN_SPAM;
  // A base of other words, and the backup of an older one.
  const std::string basis = alte_basis();
  for (bool mit_basis : {false, true}) {
    SCOPED_TRACE(mit_basis ? "a base before" : "no base before");
    DovecotServer server({.mails = {MAIL_BESPRECHUNG, MAIL_PILLEN}});
    KOLVENIX_DOVECOT_BEREIT(server);
    LAUF l = lauf(server, antworten);
    if (mit_basis) {
      l.dateien["kolvenix.bas"] = basis;
      l.dateien["kolvenix.alt"] = "older";
    }
    l.umgebung = {{"KOLVENIX_HALT_BEIM_SCHREIBEN", "0:kolvenix.srv"}};
    ERGEBNIS e = STARTEN(l);
    pruefen(e);
    EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, "M78 \"kolvenix.srv\"! (2665)") +
                             FARBZEILE(FARBE_MELDUNG, "M79") + FARBZEILE(FARBE_MELDUNG, "M162")),
              std::string::npos)
        << e.ausgabe;
    EXPECT_EQ(e.status, 160) << e.ausgabe;  // a failed run, whatever it counted
    EXPECT_EQ(e.ausgabe.find("M80"), std::string::npos);  // no logout begun
    EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 2}));
    EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
    if (mit_basis) {
      EXPECT_EQ(e.dateien["kolvenix.bas"], basis);
      EXPECT_EQ(e.dateien["kolvenix.alt"], basis);
    } else {
      EXPECT_EQ(e.dateien.count("kolvenix.bas"), 0u);
    }

    lernt_einmal(server, antworten, e, {"kolvenix.bas", "kolvenix.alt"},
                 mit_basis ? mit_alter_basis(erwartet) : erwartet);
  }
}

namespace {

// The strace that the commit tests run the program under, and the number of
// calls of each kind (fsync, rename) up to and including the word base's
// save: counted in a run of `l` whose kolvenix.srv write fails, so that a
// fault can be injected from the call after the save on. Nothing when
// strace is missing or cannot trace here.
std::optional<std::map<std::string, std::size_t>> aufrufe_bis_zur_sicherung(LAUF l) {
  const std::string strace = "/usr/bin/strace";
  if (access(strace.c_str(), X_OK) != 0) return std::nullopt;
  const std::string spur = "/tmp/kolvenix-aufrufe-" + std::to_string(getpid());
  l.vorsatz = {strace, "-f", "-qq", "-o", spur, "-e", "trace=fsync,rename"};
  // The sanitizer's leak check cannot run under a tracer.
  l.umgebung["KOLVENIX_HALT_BEIM_SCHREIBEN"] = "0:kolvenix.srv";
  l.umgebung["ASAN_OPTIONS"] = "detect_leaks=0";
  ERGEBNIS z = STARTEN(l);
  const std::string zeilen = kolvenix_test::DATEI_LESEN(spur);
  std::remove(spur.c_str());
  if (z.zeit_abgelaufen || z.status != 160 || zeilen.find("rename(") == std::string::npos)
    return std::nullopt;
  const std::size_t gesichert = zeilen.find(", \"kolvenix.bas\")");
  if (gesichert == std::string::npos) return std::nullopt;
  const std::string bis = zeilen.substr(0, gesichert);
  return std::map<std::string, std::size_t>{{"fsync", VORKOMMEN(bis, "fsync(")},
                                            {"rename", VORKOMMEN(bis, "rename(")}};
}

// `l` under strace with the faults given ("inject=...").
LAUF mit_fehlern(LAUF l, const std::vector<std::string>& fehler) {
  l.vorsatz = {"/usr/bin/strace", "-f", "-qq", "-o", "/dev/null"};
  for (const std::string& f : fehler) {
    l.vorsatz.push_back("-e");
    l.vorsatz.push_back(f);
  }
  l.umgebung["ASAN_OPTIONS"] = "detect_leaks=0";
  return l;
}

}  // namespace

// The world fails the commit once the base is saved, so kolvenix.srv is not
// written: the disk fills up (every fsync fails with ENOSPC from kolvenix.srv's
// on), every rename fails with an I/O error from kolvenix.srv's on, or the
// file system makes no hard links. Putting the base back needs no space: a
// link and a rename, the backup renamed back where no link can be made, or,
// when no rename goes through either, the saved base removed so that the
// next start takes the backup. Each time the session ends without the QUIT,
// no name is left behind, the message says what was done, and the next run
// learns the mails once on the base of before the session.
TEST_F(SitzungTest, AFailureAtTheCommitPutsTheBaseBackWithoutSpace) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs a build with KOLVENIX_TESTZEITEN";
  const WOERTER erwartet = beide_mails();
  const std::string& antworten = GUT_DANN_SPAM;
  const std::string basis = alte_basis();
  enum class danach { ZURUECKGELEGT, ENTFERNT, ZURUECKBENANNT };
  const struct {
    const char* fall;
    std::string aufruf;  // the kind of call that fails from kolvenix.srv's on
    std::vector<std::string> fehler;
    const char* meldung;
    danach ergebnis;
  } faelle[] = {
      {"a full disk", "fsync", {"trace=fsync", "inject=fsync:error=ENOSPC:when="}, "M162",
       danach::ZURUECKGELEGT},
      {"every rename failing", "rename", {"trace=rename", "inject=rename:error=EIO:when="},
       "M166 (6403)", danach::ENTFERNT},
      {"no hard links", "", {"trace=link,linkat", "inject=link,linkat:error=EPERM"}, "M162",
       danach::ZURUECKBENANNT},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    DovecotServer server({.mails = {MAIL_BESPRECHUNG, MAIL_PILLEN}});
    KOLVENIX_DOVECOT_BEREIT(server);
    LAUF l = lauf(server, antworten);
    l.dateien["kolvenix.bas"] = basis;
    const auto aufrufe = aufrufe_bis_zur_sicherung(l);
    if (!aufrufe) GTEST_SKIP() << "strace cannot trace here";
    std::vector<std::string> fehler = f.fehler;
    if (f.aufruf.empty()) {
      // No link fails before the put-back: kolvenix.srv fails by itself.
      l.umgebung["KOLVENIX_HALT_BEIM_SCHREIBEN"] = "0:kolvenix.srv";
    } else {
      ASSERT_GT(aufrufe->at(f.aufruf), 0u);
      fehler.back() += std::to_string(aufrufe->at(f.aufruf) + 1) + "+";
    }
    ERGEBNIS e = STARTEN(mit_fehlern(l, fehler));
    pruefen(e);
    EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, "M78 \"kolvenix.srv\"! (2665)") +
                             FARBZEILE(FARBE_MELDUNG, "M79") + FARBZEILE(FARBE_MELDUNG, f.meldung)),
              std::string::npos)
        << e.ausgabe;
    EXPECT_EQ(e.ausgabe.find("6401"), std::string::npos) << e.ausgabe;
    EXPECT_EQ(e.status, 160) << e.ausgabe;
    EXPECT_EQ(e.ausgabe.find("M80"), std::string::npos);  // no logout begun
    EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 2}));
    EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
    for (const auto& [name, inhalt] : e.dateien) EXPECT_TRUE(eigene_datei(name)) << name;
    switch (f.ergebnis) {
      case danach::ZURUECKGELEGT:
        EXPECT_TRUE(e.dateien["kolvenix.bas"] == basis);
        EXPECT_TRUE(e.dateien["kolvenix.alt"] == basis);
        break;
      case danach::ENTFERNT:
        EXPECT_EQ(e.dateien.count("kolvenix.bas"), 0u);
        EXPECT_TRUE(e.dateien["kolvenix.alt"] == basis);
        break;
      case danach::ZURUECKBENANNT:
        EXPECT_TRUE(e.dateien["kolvenix.bas"] == basis);
        EXPECT_EQ(e.dateien.count("kolvenix.alt"), 0u);
        break;
    }
    ERGEBNIS z = lernt_einmal(server, antworten, e, {"kolvenix.bas", "kolvenix.alt"},
                              mit_alter_basis(erwartet));
    EXPECT_TRUE(z.dateien["kolvenix.alt"] == basis);
  }
}

// The rotation cannot make the base the backup (a folder stands where the
// backup goes): the save would have no way back if kolvenix.srv failed, so
// the session ends as a failed save does, with the base as it was and no
// known-mail file, and the next run learns the mails once.
TEST_F(SitzungTest, ABaseThatCannotBecomeTheBackupIsNotSavedOver) {
  const WOERTER erwartet = beide_mails();
  const std::string& antworten = GUT_DANN_SPAM;
  const std::string basis = alte_basis();
  DovecotServer server({.mails = {MAIL_BESPRECHUNG, MAIL_PILLEN}});
  KOLVENIX_DOVECOT_BEREIT(server);
  LAUF l = lauf(server, antworten);
  l.dateien["kolvenix.bas"] = basis;
  l.dateien["kolvenix.alt/behalten"] = "x";
  ERGEBNIS e = STARTEN(l);
  pruefen(e);
  EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, "M126 (6402)")), std::string::npos)
      << e.ausgabe;
  EXPECT_EQ(e.status, 160) << e.ausgabe;
  EXPECT_EQ(e.ausgabe.find("M80"), std::string::npos);  // no logout begun
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(e.dateien["kolvenix.bas"] == basis);
  EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
  EXPECT_EQ(e.dateien["kolvenix.alt/behalten"], "x");

  ERGEBNIS z = lernt_einmal(server, antworten, e, {"kolvenix.bas"}, mit_alter_basis(erwartet));
  EXPECT_TRUE(z.dateien["kolvenix.alt"] == basis);
}

// Files that hold the user's mail are the owner's alone when they are made,
// whatever the umask allows (here 022): the word base, kolvenix.srv, the
// daily log, the saved mails. The counter file and the log index hold no
// mail and follow the umask. A save keeps the mode of the file it replaces,
// the base's rotation included: a base of 0640 stays 0640, and so does its
// backup, save after save.
TEST_F(SitzungTest, MailFilesAreMadePrivateAndKeepTheirModeOverSaves) {
  DovecotServer server({.mails = {MAIL_BESPRECHUNG, MAIL_FRAGE}});
  KOLVENIX_DOVECOT_BEREIT(server);
  LAUF l = lauf(server, "", "r=0\r\nn=1\r\n");
  l.umask = 022;
  ERGEBNIS e = STARTEN(l);
  pruefen(e);
  EXPECT_EQ(e.status, RC_UNENTSCHIEDEN_GEZAEHLT) << e.ausgabe;
  std::size_t mails = 0;
  for (const auto& [name, modus] : e.modi) {
    SCOPED_TRACE(name);
    if (name == "kolvenix.txt" || name == "kolvenix.prm") continue;  // written by the test
    const bool privat = name == "kolvenix.bas" || name == "kolvenix.srv" ||
                        name.starts_with("mail/") ||
                        (name.ends_with(".log") && name != "kolvenix.log");
    mails += name.starts_with("mail/");
    EXPECT_EQ(modus, privat ? 0600u : 0644u) << std::oct << modus;
  }
  EXPECT_EQ(mails, 2u);
  ASSERT_EQ(e.dateien.count("kolvenix.bas"), 1u);
  EXPECT_FALSE(TAGESLOG(e).empty());

  LAUF weiter = lauf(server, "", "r=0\r\n");
  weiter.umask = 022;
  weiter.dateien["kolvenix.bas"] = e.dateien["kolvenix.bas"];
  weiter.modi["kolvenix.bas"] = 0640;
  for (int lauf_nr = 1; lauf_nr <= 2; ++lauf_nr) {
    SCOPED_TRACE(lauf_nr);
    ERGEBNIS z = STARTEN(weiter);
    pruefen(z);
    ASSERT_EQ(z.dateien.count("kolvenix.alt"), 1u) << z.ausgabe;
    EXPECT_EQ(z.modi["kolvenix.bas"], 0640u) << std::oct << z.modi["kolvenix.bas"];
    EXPECT_EQ(z.modi["kolvenix.alt"], 0640u) << std::oct << z.modi["kolvenix.alt"];
    weiter.dateien["kolvenix.bas"] = z.dateien["kolvenix.bas"];
    weiter.dateien["kolvenix.alt"] = z.dateien["kolvenix.alt"];
    weiter.modi = {{"kolvenix.bas", z.modi["kolvenix.bas"]},
                   {"kolvenix.alt", z.modi["kolvenix.alt"]}};
  }
}

// A mail that n=1 was to keep and that could not be kept (the folder mail
// is a file; the counter file is a folder) is a failure of the run: status
// 160 after the message, whatever was counted.
TEST_F(SitzungTest, AMailThatCouldNotBeSavedFailsTheRun) {
  const struct {
    const char* fall;
    std::string datei;     // what stands in the way
    std::string meldung;  // its message, up to the location
  } faelle[] = {
      {"mail is a file", "mail", "M78 \"mail/"},
      {"kolvenix.n is a folder", "kolvenix.n/x", "M78 \"kolvenix.n\"! (0575)"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    DovecotServer server({.mails = {MAIL_BESPRECHUNG}});
    KOLVENIX_DOVECOT_BEREIT(server);
    LAUF l = lauf(server, "", "r=0\r\nn=1\r\n");
    l.dateien[f.datei] = "x";
    ERGEBNIS e = STARTEN(l);
    pruefen(e);
    EXPECT_NE(e.ausgabe.find(std::string(FARBE_MELDUNG) + f.meldung), std::string::npos)
        << e.ausgabe;
    EXPECT_EQ(e.status, 160) << e.ausgabe;
    // The session itself went through: the mail is remembered.
    EXPECT_EQ(e.dateien.count("kolvenix.srv"), 1u);
  }
}

}  // namespace
