// The whole program as a user meets it, against a real POP3 server
// (Dovecot) and with the shipped language file: the first run in a folder
// that holds nothing else, the runs after it, an unattended run, a repeating
// run ended by a signal, a word base that outgrows its limit, and the way to
// a server that takes only TLS through a local stunnel. Each run starts from
// the files the run before left behind, as in the user's folder.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "console/konsole.h"
#include "kolvenix_version.h"
#include "startup/chiffre.h"
#include "tests/dovecot.h"
#include "tests/durchgang_fixture.h"
#include "tests/harness.h"
#include "tests/zeitteiler.h"

using namespace kolvenix;
using kolvenix_test::ANTWORT;
using kolvenix_test::DATEI_LESEN;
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

const std::string SPRACHDATEI = DATEI_LESEN(kolvenix_test::QUELLORDNER() + "/data/kolvenix.txt");
const std::string BANNER = " KOLVENIX " KOLVENIX_VERSION;
const std::string STREIFEN = std::string(60, '=');
const std::string PASSWORT = "Wald-Quelle-42";

const std::string MORE_PILLS =
    "From: Cheap Pills <offers@spam.example>\r\nTo: anna@example.org\r\n"
    "Subject: Cheap pills again\r\n\r\nCheap pills from the pharmacy online, buy now.\r\n";

const std::string PILLS_AGAIN =
    "From: Pharmacy <sales@spam.example>\r\nTo: anna@example.org\r\n"
    "Subject: Cheap pills online\r\n\r\nBuy pills now, cheap pharmacy offers online.\r\n";
const std::string MEETING_AGAIN =
    "From: Bernd <bernd@example.org>\r\nTo: Anna <anna@example.org>\r\n"
    "Subject: Meeting moved\r\n\r\nDear Anna, the project meeting is at eleven.\r\n";
const std::string UNKNOWN =
    "From: Xaver <xaver@example.com>\r\nTo: anna@example.org\r\n"
    "Subject: Zither\r\n\r\nQuokka zebu wombat yak.\r\n";

bool enthaelt(const std::string& heuhaufen, const std::string& nadel) {
  return heuhaufen.find(nadel) != std::string::npos;
}

// What Dovecot noted at each logout: the TOP commands and the deletions of
// the session ("top=2/310, retr=0/0, del=0/3").
std::vector<std::string> abmeldungen(const DovecotServer& server) {
  std::vector<std::string> zeilen;
  const std::string log = server.PROTOKOLL();
  for (std::size_t p = log.find("Logged out "); p != std::string::npos;
       p = log.find("Logged out ", p + 1)) {
    std::size_t anfang = p + 11, ende = log.find(", size=", anfang);
    zeilen.push_back(log.substr(anfang, ende - anfang));
  }
  return zeilen;
}
// The TOP count of such a note ("top=2/310, ..." gives 2).
int tops(const std::string& abmeldung) { return std::stoi(abmeldung.substr(4)); }

// The known-mail group of a mail as the program writes it.
std::string gruppe(char marke, int uid, const std::string& von, const std::string& an,
                   const std::string& betreff) {
  return std::string(1, marke) + DovecotServer::UIDL(uid) + "\r\n" + von + "\r\n" + an + "\r\n" +
         betreff + "\r\n";
}

// The line of a statistics counter in the log copy of the box (labels of
// the shipped English texts, counters of one digit).
std::string zaehlerzeile(const std::string& text, int wert) {
  std::string zeile = "|" + text;
  zeile.resize(37, ' ');
  return zeile + std::to_string(wert) + "|";
}

class ProgrammTest : public kolvenix_test::DurchgangTest {
 protected:
  // The next run in the folder the last one left.
  static LAUF danach(const ERGEBNIS& vorher) {
    LAUF l;
    l.dateien = vorher.dateien;
    return l;
  }
  // The password never stands in clear on the screen, in the log or in any
  // file.
  static void geheim(const ERGEBNIS& e) {
    EXPECT_FALSE(enthaelt(e.ausgabe, PASSWORT));
    for (const auto& [name, inhalt] : e.dateien) EXPECT_FALSE(enthaelt(inhalt, PASSWORT)) << name;
  }
  static std::string server_adresse(const DovecotServer& server) {
    return server.HOST() + ":" + std::to_string(server.PORT());
  }
  // A word base that has learned each spam and each good mail three times.
  std::string basis(const std::vector<std::string>& spam, const std::vector<std::string>& gut) {
    std::vector<std::pair<std::string, uint8_t>> texte;
    for (const auto& m : spam) texte.push_back({woerter(m), ART_SPAM});
    for (const auto& m : gut) texte.push_back({woerter(m), ART_GUT});
    int32_t rc = 0;
    SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS_ZEIGER, rc);
    WORTBASIS_ZEIGER = new WORTBASIS;
    leeren_wortbasis(*WORTBASIS_ZEIGER, GEBIETSGROESSE);
    for (int i = 0; i < 3; ++i)
      for (const auto& [text, art] : texte) lernen(text, art);
    return wortbasis_abbild(WORTBASIS_ZEIGER);
  }
  std::string woerter(const std::string& mail) {
    std::string text = " ";
    for (const std::string& w : woerter_der_mail(mail)) text += w + " ";
    return text;
  }
};

TEST_F(ProgrammTest, ANewUserFirstInteractivelyThenKnownMailsThenUnattended) {
  DovecotServer server({.mails = {MAIL_BESPRECHUNG, MAIL_PILLEN, MORE_PILLS, MAIL_FRAGE}, .passwort = PASSWORT});
  KOLVENIX_DOVECOT_BEREIT(server);

  // The first run: only the language file is there. The language menu, the
  // three settings questions, the start prompt; mail 1 is confirmed good,
  // mail 2 corrected to spam, mail 3 (proposed as spam after mail 2)
  // confirmed, mail 4 looked at and left undecided; Enter deletes the spam.
  LAUF erster;
  erster.dateien = {{"kolvenix.txt", SPRACHDATEI}};
  erster.dialog = {
      ANTWORT("???", "2"),
      ANTWORT("POP3 server (name[:port]): ", server_adresse(server)),
      ANTWORT("POP3 user name: ", server.BENUTZER()),
      ANTWORT("POP3 password: ", PASSWORT),
      ANTWORT("Your choice (Enter, a or b):", ""),
      ANTWORT("Good? Enter/+ confirms (?/=/-)", ""),
      ANTWORT("Good? Enter/+ confirms (?/=/-)", "-"),
      ANTWORT("Spam? Enter/- confirms (?/=/+)", ""),
      ANTWORT("confirms (?/=/", "?"),
      ANTWORT("confirms (?/=/", "="),
      ANTWORT("Your choice (Enter, a, b or mail numbers):", ""),
      ANTWORT("Press Enter to finish.", ""),
  };
  ERGEBNIS e = STARTEN(erster);
  ASSERT_FALSE(e.zeit_abgelaufen) << e.ausgabe;
  ASSERT_EQ(e.dialogschritte, erster.dialog.size()) << e.ausgabe;
  EXPECT_EQ(e.status, RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_UNENTSCHIEDEN_GEZAEHLT |
                          RC_GELOESCHT)
      << e.ausgabe;
  geheim(e);
  EXPECT_TRUE(enthaelt(e.ausgabe, FARBZEILE(FARBE_HINWEIS,
                                            "Cannot open the parameter file; the defaults are used.")));
  // The password is typed in black on black.
  EXPECT_TRUE(enthaelt(e.ausgabe, std::string(FARBE_FRAGE) + "POP3 password: " +
                                      std::string(FARBE_RESET) + std::string(FARBE_VERDECKT)));
  EXPECT_TRUE(enthaelt(e.ausgabe, "Word base kolvenix.bas not found"));
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 4}));
  // Mail 4's question came again after "?".
  EXPECT_EQ(VORKOMMEN(e.ausgabe, "Spam? Enter/- confirms (?/=/+)"), 3u);
  std::vector<std::string> notiert = abmeldungen(server);
  ASSERT_EQ(notiert.size(), 1u);
  EXPECT_EQ(tops(notiert[0]), 4) << notiert[0];
  EXPECT_TRUE(notiert[0].ends_with("del=2/4")) << notiert[0];

  // The settings typed are kept, the password enciphered, readable by the
  // owner only.
  const std::string prm = e.dateien["kolvenix.prm"];
  EXPECT_EQ(e.modi["kolvenix.prm"], 0600u);
  const std::string anfang = "s=" + server_adresse(server) + "\r\nk=" + server.BENUTZER() +
                             "\r\np=";
  ASSERT_EQ(prm.rfind(anfang, 0), 0u) << prm;
  ASSERT_TRUE(prm.ends_with("\r\n")) << prm;
  EXPECT_EQ(DECRYPT(prm.substr(anfang.size(), prm.size() - anfang.size() - 2), SCHLUESSEL),
            PASSWORT);
  // The language chosen is cached for the next start.
  EXPECT_FALSE(e.dateien["kolvenix.spr"].empty());
  // Mail 1 good, mail 4 undecided; the deleted mails are forgotten.
  EXPECT_EQ(e.dateien["kolvenix.srv"],
            gruppe('+', 1, "Bernd <bernd@example.org>", "Anna <anna@example.org>",
                   "Meeting tomorrow") +
                gruppe('=', 4, "Carla <carla@example.net>", "anna@example.org", "Question"));
  WOERTER gelernt;
  erwarten(gelernt, MAIL_BESPRECHUNG, false);
  erwarten(gelernt, MAIL_PILLEN, true);
  erwarten(gelernt, MORE_PILLS, true);
  EXPECT_EQ(woerter_der_basis(e.dateien["kolvenix.bas"]), gelernt);
  // The log holds the dialogue and the statistics, never a settings answer
  // typed before it was opened.
  const std::string log = TAGESLOG(e);
  EXPECT_EQ(log.rfind(BANNER + "\r\nStart: ", 0), 0u) << log;
  for (const auto& zeile :
       {zaehlerzeile("Spam, proposed and confirmed", 1), zaehlerzeile("Good, proposed and confirmed", 1),
        zaehlerzeile("Proposed as good, corrected to spam", 1), zaehlerzeile("Left undecided", 1),
        zaehlerzeile("Spam, decided automatically", 0), std::string("Deleted mail: 2\r\n"),
        std::string("Deleted mail: 3\r\n")})
    EXPECT_TRUE(enthaelt(log, zeile)) << zeile << "\n" << log;
  EXPECT_FALSE(enthaelt(log, "POP3 user name"));
  EXPECT_FALSE(enthaelt(log, server_adresse(server) + "\r\n"));

  // The second run knows mail 1 and shows it by its stored lines; mail 4,
  // left undecided, and the new mail 5 are fetched and judged good. No
  // language menu and no settings question: the cache and the settings are
  // there.
  server.MAIL_HINZUFUEGEN(MAIL_FOTOS);
  LAUF zweiter = danach(e);
  zweiter.dialog = {
      ANTWORT("Your choice (Enter, a or b):", ""),
      ANTWORT("confirms (?/=/", "+"),
      ANTWORT("confirms (?/=/", "+"),
      ANTWORT("Your choice (Enter, a, b or mail numbers):", ""),
  };
  ERGEBNIS z = STARTEN(zweiter);
  ASSERT_FALSE(z.zeit_abgelaufen) << z.ausgabe;
  ASSERT_EQ(z.dialogschritte, zweiter.dialog.size()) << z.ausgabe;
  EXPECT_EQ(z.status, RC_GUT_GEZAEHLT) << z.ausgabe;
  geheim(z);
  EXPECT_FALSE(enthaelt(z.ausgabe, "???"));
  EXPECT_FALSE(enthaelt(z.ausgabe, "POP3 server"));
  EXPECT_TRUE(enthaelt(z.ausgabe, FARBZEILE(FARBE_HINWEIS, "3 mails in the mailbox.")));
  EXPECT_TRUE(enthaelt(z.ausgabe, FARBZEILE(FARBE_HINWEIS, "2 new mails.")));
  EXPECT_TRUE(enthaelt(z.ausgabe, FARBZEILE(FARBE_HINWEIS, "1 " + STREIFEN) +
                                      "<<<<<: Bernd <bernd@example.org>\r\n"
                                      ">>>>>: Anna <anna@example.org>\r\n"
                                      "====>: Meeting tomorrow\r\n" +
                                      FARBZEILE("\x1b[32;5;47m", std::string(16, '+') +
                                                                     " Judged in an earlier run")))
      << z.ausgabe;
  EXPECT_FALSE(enthaelt(z.ausgabe, "Dear Anna"));
  notiert = abmeldungen(server);
  ASSERT_EQ(notiert.size(), 2u);
  EXPECT_EQ(tops(notiert[1]), 2) << notiert[1];
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 4, 5}));
  EXPECT_EQ(z.dateien["kolvenix.srv"],
            gruppe('+', 1, "Bernd <bernd@example.org>", "Anna <anna@example.org>",
                   "Meeting tomorrow") +
                gruppe('+', 4, "Carla <carla@example.net>", "anna@example.org", "Question") +
                gruppe('+', 5, "Dora <dora@example.net>", "anna@example.org", "Holiday photos"));
  erwarten(gelernt, MAIL_FRAGE, false);
  erwarten(gelernt, MAIL_FOTOS, false);
  EXPECT_EQ(woerter_der_basis(z.dateien["kolvenix.bas"]), gelernt);
  EXPECT_EQ(z.dateien["kolvenix.alt"], e.dateien["kolvenix.bas"]);
  EXPECT_EQ(z.dateien["kolvenix.prm"], prm);
  // Both runs are in the day's log.
  EXPECT_EQ(VORKOMMEN(TAGESLOG(z), BANNER + "\r\n"), 2u);

  // The user makes the runs unattended (r=0, and z=0: no page prompt to
  // wait at) with thresholds of their own.
  // Of three new mails the pill offer is spam, the meeting mail good, and
  // the one of unknown words stays undecided; the spam is deleted, no
  // question is asked and no settings box shown.
  server.MAIL_HINZUFUEGEN(PILLS_AGAIN);
  server.MAIL_HINZUFUEGEN(MEETING_AGAIN);
  server.MAIL_HINZUFUEGEN(UNKNOWN);
  LAUF dritter = danach(z);
  dritter.dateien["kolvenix.prm"] += "r=0\r\nz=0\r\na=30\r\nl=60\r\n";
  ERGEBNIS u = STARTEN(dritter);
  ASSERT_FALSE(u.zeit_abgelaufen) << u.ausgabe;
  EXPECT_EQ(u.status, RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_UNENTSCHIEDEN_GEZAEHLT |
                          RC_GELOESCHT)
      << u.ausgabe;
  geheim(u);
  for (const std::string& frage :
       std::vector<std::string>{"Your choice", "confirms", "Press Enter to finish",
                                "Current settings", std::string(FARBE_SEITENFRAGE)})
    EXPECT_FALSE(enthaelt(u.ausgabe, frage)) << frage;
  EXPECT_TRUE(enthaelt(u.ausgabe, FARBZEILE(FARBE_HINWEIS, "3 new mails.")));
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 4, 5, 7, 8}));
  notiert = abmeldungen(server);
  ASSERT_EQ(notiert.size(), 3u);
  EXPECT_EQ(tops(notiert[2]), 3) << notiert[2];
  EXPECT_TRUE(notiert[2].ends_with("del=1/6")) << notiert[2];
  EXPECT_EQ(u.dateien["kolvenix.srv"],
            z.dateien["kolvenix.srv"] +
                gruppe('+', 7, "Bernd <bernd@example.org>", "Anna <anna@example.org>",
                       "Meeting moved") +
                gruppe('=', 8, "Xaver <xaver@example.com>", "anna@example.org", "Zither"));
  erwarten(gelernt, PILLS_AGAIN, true);
  erwarten(gelernt, MEETING_AGAIN, false);
  EXPECT_EQ(woerter_der_basis(u.dateien["kolvenix.bas"]), gelernt);
  // The known mails count as good again; the log of the day holds all three runs.
  const std::string log3 = TAGESLOG(u);
  for (const auto& zeile : {zaehlerzeile("Spam, decided automatically", 1),
                            zaehlerzeile("Good, decided automatically", 4),
                            zaehlerzeile("Left undecided", 1)})
    EXPECT_TRUE(enthaelt(log3.substr(log3.rfind(BANNER)), zeile)) << zeile << "\n" << log3;
  EXPECT_EQ(VORKOMMEN(log3, BANNER + "\r\n"), 3u);
  EXPECT_EQ(u.dateien["kolvenix.prm"], dritter.dateien["kolvenix.prm"]);
}

TEST_F(ProgrammTest, ARepeatRunEndedBySigtermInItsSecondCycleLosesNothing) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs a build with KOLVENIX_TESTZEITEN";
  DovecotServer server({.mails = {MAIL_BESPRECHUNG, MAIL_PILLEN, MAIL_FRAGE}});
  KOLVENIX_DOVECOT_BEREIT(server);
  // Left running with e=1 after the language question; the minute of the
  // wait is a second in this build. SIGTERM comes once the second cycle has
  // shown its banner.
  const std::string anfangsbasis = basis({MORE_PILLS}, {MEETING_AGAIN});
  LAUF l;
  l.dateien = {{"kolvenix.txt", SPRACHDATEI},
               {"kolvenix.prm", "s=" + server_adresse(server) + "\r\nk=" + server.BENUTZER() +
                                    "\r\np=" + ENCRYPT(server.PASSWORT(), SCHLUESSEL) +
                                    "\r\nr=0\r\nz=0\r\ne=1\r\na=30\r\nl=60\r\n"},
               {"kolvenix.bas", anfangsbasis}};
  l.umgebung = {{"KOLVENIX_ZEITTEILER", "60"}};
  l.dialog = {kolvenix_test::WARTEN(BANNER), ANTWORT("???", "2"),
              kolvenix_test::WARTEN("Next run: "), kolvenix_test::SIGNAL(BANNER, SIGTERM)};
  ERGEBNIS e = STARTEN(l);
  ASSERT_FALSE(e.zeit_abgelaufen) << e.ausgabe;
  ASSERT_EQ(e.dialogschritte, l.dialog.size()) << e.ausgabe;
  EXPECT_EQ(e.status, 232) << e.ausgabe;
  EXPECT_EQ(VORKOMMEN(e.ausgabe, BANNER), 2u);
  // The first cycle deleted the spam and kept its results, whole: the
  // known-mail file and a word base that loads and holds what was learned.
  // Wherever the second cycle was stopped, it can have changed neither.
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 3}));
  EXPECT_EQ(e.dateien["kolvenix.srv"],
            gruppe('+', 1, "Bernd <bernd@example.org>", "Anna <anna@example.org>",
                   "Meeting tomorrow") +
                gruppe('=', 3, "Carla <carla@example.net>", "anna@example.org", "Question"));
  WOERTER gelernt = woerter_der_basis(anfangsbasis);
  erwarten(gelernt, MAIL_BESPRECHUNG, false);
  erwarten(gelernt, MAIL_PILLEN, true);
  EXPECT_EQ(woerter_der_basis(e.dateien["kolvenix.bas"]), gelernt);
  EXPECT_FALSE(e.dateien["kolvenix.spr"].empty());
  EXPECT_EQ(e.dateien["kolvenix.prm"], l.dateien["kolvenix.prm"]);
  // The first cycle's log is complete, up to its quantities box.
  const std::string log = TAGESLOG(e);
  const std::string erster = log.substr(0, log.find(BANNER, 1));
  for (const auto& zeile : {zaehlerzeile("Spam, decided automatically", 1),
                            zaehlerzeile("Good, decided automatically", 1),
                            zaehlerzeile("Left undecided", 1), std::string("Deleted mail: 2\r\n"),
                            std::string("Logged out.\r\n"), std::string("|Mailbox after: ")})
    EXPECT_TRUE(enthaelt(erster, zeile)) << zeile << "\n" << log;
}

// Repeat mode ended by the program itself, not by a signal: the second
// cycle meets the end of input at its start prompt and stops as "/*" does.
// The stop goes the one way out of the process, so in the sanitizer build
// the leak check runs there after two whole cycles, and memory lost cycle
// after cycle would change the status.
TEST_F(ProgrammTest, ARepeatRunStoppedAtItsSecondCycleEndsThroughTheOneWayOut) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs a build with KOLVENIX_TESTZEITEN";
  DovecotServer server({.mails = {MAIL_BESPRECHUNG}});
  KOLVENIX_DOVECOT_BEREIT(server);
  LAUF l;
  l.dateien = {{"kolvenix.txt", SPRACHDATEI},
               {"kolvenix.prm", "s=" + server_adresse(server) + "\r\nk=" + server.BENUTZER() +
                                    "\r\np=" + ENCRYPT(server.PASSWORT(), SCHLUESSEL) +
                                    "\r\nz=0\r\ne=1\r\n"}};
  l.umgebung = {{"KOLVENIX_ZEITTEILER", "60"}};
  // The language, then "b" leaves the first cycle at its start prompt.
  l.eingabe = "2\nb\n";
  ERGEBNIS e = STARTEN(l);
  ASSERT_FALSE(e.zeit_abgelaufen) << e.ausgabe;
  EXPECT_EQ(VORKOMMEN(e.ausgabe, BANNER), 2u) << e.ausgabe;
  EXPECT_EQ(e.status, 232) << e.ausgabe << e.fehler;
  EXPECT_EQ(e.fehler.find("LeakSanitizer"), std::string::npos) << e.fehler;
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1}));
}

// A mail of about 2,900 words of ten random letters, the same for the same
// seed, and the word "quittenbaum" that every such mail has.
std::string wortreiche_mail(unsigned saat, const std::string& betreff) {
  std::mt19937 zufall(saat);
  std::string mail = "From: Lexikon <lexikon@example.com>\r\nTo: anna@example.org\r\nSubject: " +
                     betreff + "\r\n\r\nquittenbaum\r\n";
  for (int zeile = 0; zeile < 46; ++zeile) {
    for (int wort = 0; wort < 64; ++wort) {
      for (int i = 0; i < 10; ++i) mail += static_cast<char>('a' + zufall() % 26);
      mail += ' ';
    }
    mail += "\r\n";
  }
  return mail;
}

TEST_F(ProgrammTest, AWordBaseThatOutgrowsItsLimitIsReducedAtTheNextStart) {
  // The words of the first two mails are seen twice, those of the third once.
  DovecotServer server({.mails = {wortreiche_mail(1, "Volume 1"), wortreiche_mail(1, "Volume 1 again"),
                                  wortreiche_mail(2, "Volume 2")}});
  KOLVENIX_DOVECOT_BEREIT(server);
  // Unattended, with the smallest limits: every mail is good at the base's
  // first guess, so each one is learned.
  LAUF l;
  l.dateien = {{"kolvenix.txt", SPRACHDATEI},
               {"kolvenix.prm", "s=" + server_adresse(server) + "\r\nk=" + server.BENUTZER() +
                                    "\r\np=" + ENCRYPT(server.PASSWORT(), SCHLUESSEL) +
                                    "\r\nr=0\r\nz=0\r\na=50\r\nl=90\r\no=500\r\nu=300\r\n"}};
  l.dialog = {ANTWORT("???", "2")};
  ERGEBNIS e = STARTEN(l);
  ASSERT_FALSE(e.zeit_abgelaufen) << e.ausgabe;
  ASSERT_EQ(e.status, RC_GUT_GEZAEHLT) << e.ausgabe;
  EXPECT_TRUE(enthaelt(e.ausgabe, "*** Word base area enlarged to:")) << e.ausgabe;
  const WOERTER gross = woerter_der_basis(e.dateien["kolvenix.bas"]);
  ASSERT_GT(e.dateien["kolvenix.bas"].size(), 500u * 1024) << "the base did not outgrow o=";
  EXPECT_EQ(gross.at("quittenbaum"), std::make_pair(3, 0));

  // The next start finds the file over o= and reduces it to u= without a
  // question; the session then runs as always.
  ERGEBNIS z = STARTEN(danach(e));
  ASSERT_FALSE(z.zeit_abgelaufen) << z.ausgabe;
  EXPECT_EQ(z.status, RC_GUT_GEZAEHLT) << z.ausgabe;
  EXPECT_TRUE(enthaelt(z.ausgabe, FARBZEILE(FARBE_HINWEIS, "The word base is too large and is reduced...")));
  EXPECT_TRUE(enthaelt(z.ausgabe, FARBZEILE(FARBE_HINWEIS, "Reduce to:300 KByte")));
  EXPECT_FALSE(enthaelt(z.ausgabe, "Reduce the word base now?"));
  // More words were seen twice than u= holds: the base is filled up to it.
  const std::string& klein = z.dateien["kolvenix.bas"];
  EXPECT_LE(klein.size(), 300u * 1024);
  EXPECT_GT(klein.size(), 250u * 1024);
  // The word of every mail survives; the words kept keep their counts, and
  // none of them was seen only once.
  const WOERTER rest = woerter_der_basis(klein);
  EXPECT_EQ(rest.at("quittenbaum"), std::make_pair(3, 0));
  for (const auto& [wort, zaehler] : rest) {
    EXPECT_EQ(gross.at(wort), zaehler) << wort;
    EXPECT_GE(zaehler.first + zaehler.second, 2) << wort;
  }
  EXPECT_TRUE(enthaelt(TAGESLOG(z), "Word base now " + std::to_string(klein.size() / 1024)));
}

// A port on 127.0.0.1 that nothing listens on just now.
int freier_port() {
  int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t laenge = sizeof a;
  int port = 0;
  if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &laenge) == 0)
    port = ntohs(a.sin_port);
  if (s >= 0) close(s);
  return port;
}

// Every occurrence of alt in text replaced; a text without it fails the test.
std::string ersetzen(std::string text, const std::string& alt, const std::string& neu) {
  if (text.find(alt) == std::string::npos) ADD_FAILURE() << "not in the configuration: " << alt;
  for (std::size_t p = text.find(alt); p != std::string::npos; p = text.find(alt, p + neu.size()))
    text.replace(p, alt.size(), neu);
  return text;
}

// stunnel run with a configuration, in a folder of its own, its log (the
// standard error of foreground mode) kept there; stopped by its process id.
class Stunnel {
 public:
  explicit Stunnel(const std::string& konfiguration) {
    char vorlage[] = "/tmp/kolvenix-stunnel-XXXXXX";
    if (mkdtemp(vorlage) == nullptr) return;
    ordner = vorlage;
    const std::string datei = ordner + "/stunnel.conf";
    std::ofstream(datei, std::ios::binary) << konfiguration;
    const char* programm = access("/usr/bin/stunnel4", X_OK) == 0 ? "/usr/bin/stunnel4"
                                                                   : "/usr/bin/stunnel";
    pid = fork();
    if (pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      if (chdir(ordner.c_str()) != 0) _exit(250);
      int log = open("stunnel.log", O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(log, 1);
      dup2(log, 2);
      execl(programm, programm, datei.c_str(), static_cast<char*>(nullptr));
      _exit(251);
    }
  }
  ~Stunnel() {
    ANHALTEN();
    if (!ordner.empty() && std::getenv("KOLVENIX_TEST_BEHALTEN") == nullptr)
      std::filesystem::remove_all(ordner);
  }
  Stunnel(const Stunnel&) = delete;
  Stunnel& operator=(const Stunnel&) = delete;

  // True once stunnel listens; false when it ended or took too long.
  bool BEREIT() {
    for (int i = 0; i < 1000 && pid > 0; ++i) {
      if (enthaelt(LOG(), "Configuration successful")) return true;
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // SIGTERM and the exit status (-1 when it had already ended).
  int ANHALTEN() {
    if (pid <= 0) return -1;
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string LOG() const { return DATEI_LESEN(ordner + "/stunnel.log"); }

 private:
  std::string ordner;
  pid_t pid = -1;
};

TEST_F(ProgrammTest, ThroughStunnelToAServerThatTakesOnlyTls) {
  DovecotServer server({.mails = {MAIL_BESPRECHUNG, MAIL_PILLEN}, .nur_tls = true});
  KOLVENIX_DOVECOT_BEREIT(server);
  ASSERT_TRUE(access("/usr/bin/stunnel4", X_OK) == 0 || access("/usr/bin/stunnel", X_OK) == 0)
      << "stunnel is not installed (Debian package stunnel4; tests/run-all.sh installs it)";
  const std::string anfangsbasis = basis({MORE_PILLS}, {MEETING_AGAIN});
  auto lauf = [&](const std::string& adresse) {
    LAUF l;
    l.dateien = {{"kolvenix.txt", SPRACHDATEI},
                 {"kolvenix.prm", "s=" + adresse + "\r\nk=" + server.BENUTZER() + "\r\np=" +
                                      ENCRYPT(server.PASSWORT(), SCHLUESSEL) +
                                      "\r\nr=0\r\nz=0\r\na=30\r\nl=60\r\n"},
                 {"kolvenix.bas", anfangsbasis}};
    l.dialog = {ANTWORT("???", "2")};
    return l;
  };

  // Straight to the server, the password would travel in clear: refused.
  ERGEBNIS direkt = STARTEN(lauf(server_adresse(server)));
  ASSERT_FALSE(direkt.zeit_abgelaufen) << direkt.ausgabe;
  EXPECT_EQ(direkt.status, 96) << direkt.ausgabe;
  EXPECT_TRUE(enthaelt(direkt.ausgabe, FARBZEILE(FARBE_MELDUNG, "Login refused by the server! (1743)")))
      << direkt.ausgabe;
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 2}));
  EXPECT_EQ(direkt.dateien.count("kolvenix.srv"), 0u);

  // The recipe: the committed configuration with the provider's host and
  // port, the CA file and the local port of this test. A certificate that
  // names another host is not accepted: nothing reaches the server then.
  const std::string vorlage =
      DATEI_LESEN(kolvenix_test::QUELLORDNER() + "/doc/stunnel-kolvenix.conf");
  const struct {
    const char* fall;
    std::string host;  // the provider's host as the configuration names it
    int status;
    std::vector<int> uebrig;
  } faelle[] = {
      {"the server's own certificate", server.HOST(), RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_GELOESCHT,
       {1}},
      {"a certificate for another host", "pop.other.example", 32, {1}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    const int port = freier_port();
    std::string konfiguration = ersetzen(vorlage, "pop.example.org:995",
                                         server.HOST() + ":" + std::to_string(server.TLS_PORT()));
    konfiguration = ersetzen(konfiguration, "pop.example.org", f.host);
    konfiguration = ersetzen(konfiguration, "/etc/ssl/certs/ca-certificates.crt", server.ZERTIFIKAT());
    konfiguration = ersetzen(konfiguration, "127.0.0.1:1110", "127.0.0.1:" + std::to_string(port));
    Stunnel tunnel(konfiguration);
    ASSERT_TRUE(tunnel.BEREIT()) << tunnel.LOG();

    const std::size_t anmeldungen = VORKOMMEN(server.PROTOKOLL(), "Login: user=<kolvenix>");
    ERGEBNIS e = STARTEN(lauf("127.0.0.1:" + std::to_string(port)));
    ASSERT_FALSE(e.zeit_abgelaufen) << e.ausgabe;
    EXPECT_EQ(e.status, f.status) << e.ausgabe << tunnel.LOG();
    EXPECT_EQ(server.UEBRIGE_NUMMERN(), f.uebrig);
    EXPECT_EQ(tunnel.ANHALTEN(), 0) << tunnel.LOG();
    if (f.status == 32) {
      EXPECT_TRUE(enthaelt(tunnel.LOG(), "Rejected by CERT at depth=0")) << tunnel.LOG();
      EXPECT_EQ(VORKOMMEN(server.PROTOKOLL(), "Login: user=<kolvenix>"), anmeldungen);
      continue;
    }
    // Logged in over TLS, through the tunnel.
    const std::string log = server.PROTOKOLL();
    const std::size_t anmeldung = log.find("Login: user=<kolvenix>");
    ASSERT_NE(anmeldung, std::string::npos) << log;
    EXPECT_TRUE(enthaelt(log.substr(anmeldung, log.find('\n', anmeldung) - anmeldung), ", TLS,"))
        << log;
    EXPECT_EQ(e.dateien["kolvenix.srv"], gruppe('+', 1, "Bernd <bernd@example.org>",
                                                "Anna <anna@example.org>", "Meeting tomorrow"));
  }
}

}  // namespace
