// Whole sessions against the scripted server: failures before the pass,
// during it, during the deletion and after it, with the commands the server
// received.
// After a failure no further command is sent: no DELE, no QUIT, so the
// server deletes nothing. Only a failed id list lets the session go on,
// without the known mails.
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "pass/anschauen.h"
#include "startup/chiffre.h"
#include "tests/durchgang_fixture.h"
#include "tests/harness.h"
#include "tests/skriptserver.h"
#include "tests/zeitteiler.h"

using namespace kolvenix;
using kolvenix_test::DANACH;
using kolvenix_test::ERGEBNIS;
using kolvenix_test::FARBZEILE;
using kolvenix_test::GANZ;
using kolvenix_test::GETEILT;
using kolvenix_test::LAUF;
using kolvenix_test::MEHRZEILIG;
using kolvenix_test::SCHRITT;
using kolvenix_test::SkriptServer;
using kolvenix_test::STARTEN;
using kolvenix_test::UEBERLANG;
using kolvenix_test::WOERTER;
using kolvenix_test::woerter_der_basis;

namespace {

const std::vector<std::string> GUT = {"From: bernd@example.org", "Subject: Meeting", "",
                                      "the project meeting"};
const std::vector<std::string> SPAM = {"From: pills@spam.example", "Subject: Cheap pills", "",
                                       "cheap pills pharmacy"};

// Greeting, login, count and id list of a mailbox with mail 1 good and mail
// 2 spam.
// Or of a mailbox with the ids given, one a mail, unless the count says
// otherwise.
std::vector<SCHRITT> bis_uidl(const std::vector<std::string>& ids = {"1 id-gut", "2 id-spam"},
                              std::size_t anzahl = 0) {
  if (anzahl == 0) anzahl = ids.size();
  return {{"", GANZ("+OK ready\r\n")},
          {"USER", GANZ("+OK\r\n")},
          {"PASS", GANZ("+OK logged in\r\n")},
          {"STAT", GANZ("+OK " + std::to_string(anzahl) + " " + std::to_string(100 * anzahl) +
                        "\r\n")},
          {"UIDL", GANZ(MEHRZEILIG("+OK", ids))}};
}
SCHRITT top(int n) {
  return {"TOP " + std::to_string(n), GANZ(MEHRZEILIG("+OK", n == 1 ? GUT : SPAM))};
}
std::vector<SCHRITT> plus(std::vector<SCHRITT> a, const std::vector<SCHRITT>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<std::string> plus_befehle(std::vector<std::string> a,
                                      const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Replies that go on far past what a mail's header and first lines, the
// mailbox or an id list hold, each followed by its end line in the end: a
// mail's body of 400000 lines (6 MB), a header of 12 MiB, the id list over
// and over again, one id line of 8 MiB.
const std::string BEGINN = "+OK\r\nSubject: endless\r\n";
const std::string FUELLZEILE = "X-Filler: " + std::string(52, 'f') + "\r\n";
std::string rumpf_ohne_ende() { return UEBERLANG(BEGINN + "\r\n", "more and more\r\n", 400000); }
std::string kopf_ohne_ende() { return UEBERLANG(BEGINN, FUELLZEILE, 196608); }
std::string liste_ohne_ende() { return UEBERLANG("+OK\r\n", "1 id-gut\r\n2 id-spam\r\n", 100000); }
std::string kennung_ohne_ende() {
  return UEBERLANG("+OK\r\n1 ", std::string(std::size_t{1} << 20, 'i'), 8);
}

const std::vector<std::string> ANFANG = {"USER kolvenix", "PASS geheim", "STAT", "UIDL"};
std::vector<std::string> befehle(std::vector<std::string> weitere) {
  std::vector<std::string> alle = ANFANG;
  alle.insert(alle.end(), weitere.begin(), weitere.end());
  return alle;
}

// What a session leaves in its folder.
enum class BEHALTEN {
  NICHTS,         // no known mails, the word base as it was, no backup
  BASIS,          // the session's learning saved, the old base as kolvenix.alt; no known mails
  BASIS_UND_SRV,  // that, and kolvenix.srv as the case gives it
  // The word base saved as it was, the old base as kolvenix.alt, no known
  // mails: without kolvenix.srv the mails come back as new, so the session
  // trained none of them.
  UNGELERNT,
};

// One session of a table against the scripted server.
struct FALL {
  const char* fall;
  std::vector<SCHRITT> skript;
  bool wartet;                        // needs a time-out
  std::vector<std::string> gesendet;  // every command the server received
  std::string ausgabe;                // a piece of the output, as shown
  int status;
  BEHALTEN behalten;
  std::string bekannt = "";  // kolvenix.srv with BEHALTEN::BASIS_UND_SRV
};

// A run of a case, for the checks a test adds to the runner's.
struct GEFAHREN {
  LAUF lauf;
  ERGEBNIS ergebnis;
};

std::string inhalt(const std::map<std::string, std::string>& dateien, const std::string& name) {
  auto it = dateien.find(name);
  return it == dateien.end() ? "" : it->second;
}

class SitzungFehlerTest : public kolvenix_test::DurchgangTest {
 protected:
  // The rows left out by a default build; each test that runs cases ends
  // with KOLVENIX_AUSGELASSENE_ZEILEN(wartende).
  kolvenix_test::WarteZeilen wartende;

  // A word base that knows mail 2's words as spam, so that with r=0 it is
  // spam automatically and mail 1 good.
  std::string basis() {
    auto text = [&](const std::vector<std::string>& zeilen) {
      std::string mail, woerter = " ";
      for (const auto& z : zeilen) mail += z + "\r\n";
      for (const std::string& w : woerter_der_mail(mail)) woerter += w + " ";
      return woerter;
    };
    const std::string spam = text(SPAM), gut = text(GUT);
    int32_t rc = 0;
    SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS_ZEIGER, rc);
    WORTBASIS_ZEIGER = new WORTBASIS;
    leeren_wortbasis(*WORTBASIS_ZEIGER, GEBIETSGROESSE);
    for (int i = 0; i < 5; ++i) {
      lernen(spam, ART_SPAM);
      lernen(gut, ART_GUT);
    }
    return wortbasis_abbild(WORTBASIS_ZEIGER);
  }
  // One run of the program against the scripted server, which has then
  // seen the whole session.
  ERGEBNIS fahren(SkriptServer& server, const LAUF& l) {
    ERGEBNIS e = STARTEN(l);
    EXPECT_FALSE(e.zeit_abgelaufen) << e.ausgabe;
    EXPECT_TRUE(server.ABWARTEN());
    return e;
  }
  // A later session of `n` against `server` with the base and the known-mail
  // file that the run `vorher` left: both mails known, mail 1 judged again
  // from the menu as spam, and "a" keeps it.
  ERGEBNIS mail_1_nochmals_spam(SkriptServer& server, LAUF n, const ERGEBNIS& vorher) {
    n.dateien["kolvenix.bas"] = inhalt(vorher.dateien, "kolvenix.bas");
    n.dateien["kolvenix.srv"] = inhalt(vorher.dateien, "kolvenix.srv");
    n.eingabe = "\n1\n-\na\n\n";
    ERGEBNIS z = fahren(server, n);
    EXPECT_EQ(server.BEFEHLE(), befehle({"TOP 1 50", "STAT", "QUIT"})) << z.ausgabe;
    return z;
  }
  // Unattended runs with the mails kept (d=0 and `zusatz`) one after the
  // other, run n against the script `skript(n, files)` and with the word
  // base and the known-mail file the run before left (`files`); each has
  // judged mail 1 good and mail 2 spam. `danach` sees the files after each
  // run. The base before the first run and the files after the last.
  using DATEIEN = std::map<std::string, std::string>;
  std::pair<std::string, DATEIEN> nacheinander(
      int laeufe, const std::string& zusatz,
      const std::function<std::vector<SCHRITT>(int, const DATEIEN&)>& skript,
      const std::function<void(const DATEIEN&)>& danach = nullptr) {
    std::string basis_vorher;
    DATEIEN dateien;
    for (int lauf_nr = 1; lauf_nr <= laeufe; ++lauf_nr) {
      SCOPED_TRACE(lauf_nr);
      SkriptServer server(plus(skript(lauf_nr, dateien),
                               {{"STAT", GANZ("+OK 2 200\r\n")},
                                {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}}));
      LAUF l = lauf(server, "d=0\r\n" + zusatz);
      if (lauf_nr == 1) basis_vorher = l.dateien["kolvenix.bas"];
      for (const auto& [name, text] : dateien) l.dateien[name] = text;
      ERGEBNIS e = fahren(server, l);
      if (e.zeit_abgelaufen) break;
      EXPECT_TRUE(server.ABWEICHUNGEN().empty()) << server.ABWEICHUNGEN().front();
      EXPECT_EQ(e.status, RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT) << e.ausgabe;
      for (const char* name : {"kolvenix.bas", "kolvenix.srv"})
        if (e.dateien.count(name)) dateien[name] = e.dateien[name];
      if (danach) danach(dateien);
    }
    return {basis_vorher, dateien};
  }
  // Unattended (r=0) unless the case answers the questions itself.
  LAUF lauf(const SkriptServer& server, const std::string& zusatz = "",
            bool fragen = false) {
    LAUF l;
    l.dateien = {{"kolvenix.txt", kolvenix_test::TESTSPRACHDATEI()},
                 {"kolvenix.prm", "s=" + server.HOST() + ":" + std::to_string(server.PORT()) +
                                      "\r\nk=kolvenix\r\np=" + ENCRYPT("geheim", SCHLUESSEL) +
                                      (fragen ? "" : "\r\nr=0") +
                                      "\r\na=40\r\nl=60\r\nz=0\r\n" + zusatz},
                 {"kolvenix.bas", basis()}};
    l.umgebung = {{"KOLVENIX_ZEITTEILER", "1000"}};
    return l;
  }
  // Runs one case, unattended unless `vorbereiten` sets the run up
  // otherwise, and checks what the case names: the commands the server
  // received and nothing it did not expect, the output, the exit status and
  // the files. Nothing when the row is left out in this build or the run
  // did not end.
  std::optional<GEFAHREN> durchspielen(
      const FALL& f, const std::function<LAUF(const SkriptServer&)>& vorbereiten = nullptr) {
    if (wartende.AUSLASSEN(f.wartet)) return std::nullopt;
    SkriptServer server(f.skript);
    GEFAHREN g{vorbereiten ? vorbereiten(server) : lauf(server), {}};
    g.ergebnis = fahren(server, g.lauf);
    const ERGEBNIS& e = g.ergebnis;
    if (e.zeit_abgelaufen) return std::nullopt;
    EXPECT_EQ(server.BEFEHLE(), f.gesendet) << e.ausgabe;
    EXPECT_TRUE(server.ABWEICHUNGEN().empty()) << server.ABWEICHUNGEN().front();
    EXPECT_EQ(e.status, f.status) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(f.ausgabe), std::string::npos) << f.ausgabe << "\n" << e.ausgabe;
    const std::string basis_vorher = inhalt(g.lauf.dateien, "kolvenix.bas");
    const std::string basis_nachher = inhalt(e.dateien, "kolvenix.bas");
    if (f.behalten == BEHALTEN::BASIS_UND_SRV) {
      EXPECT_EQ(inhalt(e.dateien, "kolvenix.srv"), f.bekannt);
    } else {
      EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
    }
    if (f.behalten == BEHALTEN::NICHTS) {
      EXPECT_EQ(basis_nachher, basis_vorher);
      EXPECT_EQ(e.dateien.count("kolvenix.alt"), 0u);
    } else if (f.behalten == BEHALTEN::UNGELERNT) {
      EXPECT_EQ(inhalt(e.dateien, "kolvenix.alt"), basis_vorher);
      EXPECT_EQ(woerter_der_basis(basis_nachher), woerter_der_basis(basis_vorher));
    } else {
      // The session learned mail 1 as good and mail 2 as spam, once each.
      EXPECT_EQ(inhalt(e.dateien, "kolvenix.alt"), basis_vorher);
      EXPECT_NE(basis_nachher, basis_vorher);
      WOERTER vorher = woerter_der_basis(basis_vorher);
      WOERTER nachher = woerter_der_basis(basis_nachher);
      EXPECT_EQ(nachher["pharmacy"].second, vorher["pharmacy"].second + 1);
      EXPECT_EQ(nachher["project"].first, vorher["project"].first + 1);
    }
    return g;
  }
};

std::string meldung(const std::string& text) { return FARBZEILE(FARBE_MELDUNG, text); }

// Each step before the pass failing in each way a server can make it fail.
// A failed connect, log-in or count ends the session with nothing sent
// after it; a failed id list only costs the known mails: the pass runs and
// the spam is deleted, but kolvenix.srv is not written, so no mail is
// trained (each would come back as new and be trained again). Every failure
// after the log-in ends with status 160, also the id list's, so that a cron
// line never takes it for an empty mailbox.
TEST_F(SitzungFehlerTest, EachStepBeforeThePassFailing) {
  const std::vector<SCHRITT> gruss = {{"", GANZ("+OK ready\r\n")}};
  const std::vector<SCHRITT> angemeldet =
      plus(gruss, {{"USER", GANZ("+OK\r\n")}, {"PASS", GANZ("+OK logged in\r\n")}});
  const std::vector<SCHRITT> gezaehlt = plus(angemeldet, {{"STAT", GANZ("+OK 2 200\r\n")}});
  // After a failed id list: the pass, the deletion and the logout.
  const std::vector<SCHRITT> durchgang = {top(1), top(2), {"DELE 2", GANZ("+OK\r\n")},
                                          {"STAT", GANZ("+OK 1 100\r\n")},
                                          {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}};
  const std::vector<std::string> nach_uidl = {"TOP 1 50", "TOP 2 50", "DELE 2", "STAT", "QUIT"};
  const std::string zusammenfuehrung = FARBZEILE(FARBE_HINWEIS, "M42 M43") +
                                       FARBZEILE(FARBE_HINWEIS, "M44") +
                                       FARBZEILE(FARBE_HINWEIS, "M45");
  // A connection lost in the id list fails the first mail of the pass.
  const std::string verloren = zusammenfuehrung +
                               FARBZEILE(FARBE_HINWEIS, "1 " + std::string(60, '=')) +
                               meldung("M53 (2088)");
  // 2^63 and then zeros before the 2: multiplied up in 64 bits without a
  // bound it would come out as mail 2.
  const std::string ueberlang = "9223372036854775808000000000002 id-spam";
  const std::vector<std::string> angemeldet_gesendet = {"USER kolvenix", "PASS geheim"};
  const BEHALTEN NICHTS = BEHALTEN::NICHTS, UNGELERNT = BEHALTEN::UNGELERNT;
  const FALL faelle[] = {
      {"greeting -ERR", {{"", GANZ("-ERR busy\r\n")}}, false, {}, meldung("M47 (1695)"), 32,
       NICHTS},
      {"closed before the greeting", {{"", {}, DANACH::SCHLIESSEN}}, false, {},
       meldung("M47 (1695)"), 32, NICHTS},
      {"greeting never comes", {{"", {}, DANACH::HAENGEN}}, true, {}, meldung("M143 (1690)"), 32,
       NICHTS},
      {"USER refused", plus(gruss, {{"USER", GANZ("-ERR who?\r\n")}}), false, {"USER kolvenix"},
       meldung("M50 (1743)"), 96, NICHTS},
      {"PASS refused",
       plus(gruss, {{"USER", GANZ("+OK\r\n")}, {"PASS", GANZ("-ERR [AUTH] wrong\r\n")}}), false,
       angemeldet_gesendet, meldung("M50 (1743)"), 96, NICHTS},
      {"PASS never answered",
       plus(gruss, {{"USER", GANZ("+OK\r\n")}, {"PASS", {}, DANACH::HAENGEN}}), true,
       angemeldet_gesendet, meldung("M143 (1738)"), 96, NICHTS},
      {"STAT refused", plus(angemeldet, {{"STAT", GANZ("-ERR\r\n")}}), false,
       {"USER kolvenix", "PASS geheim", "STAT"}, meldung("M53 (1798)"), 160, NICHTS},
      {"STAT count below 0", plus(angemeldet, {{"STAT", GANZ("+OK -2 200\r\n")}}), false,
       {"USER kolvenix", "PASS geheim", "STAT"}, meldung("M53 (1798)"), 160, NICHTS},
      {"STAT closed mid-reply", plus(angemeldet, {{"STAT", GANZ("+OK 2"), DANACH::SCHLIESSEN}}),
       false, {"USER kolvenix", "PASS geheim", "STAT"}, meldung("M53 (1798)"), 160, NICHTS},
      {"UIDL refused", plus(plus(gezaehlt, {{"UIDL", GANZ("-ERR no ids\r\n")}}), durchgang),
       false, befehle(nach_uidl), zusammenfuehrung, 160, UNGELERNT},
      {"UIDL line without a number",
       plus(plus(gezaehlt, {{"UIDL", GANZ(MEHRZEILIG("+OK", {"1 id-gut", "x id-spam", "3 id"}))}}),
            durchgang),
       false, befehle(nach_uidl), meldung("M54 (1860)") + zusammenfuehrung, 160, UNGELERNT},
      {"UIDL number beyond the count",
       plus(plus(gezaehlt, {{"UIDL", GANZ(MEHRZEILIG("+OK", {"1 id-gut", "7 id-spam"}))}}),
            durchgang),
       false, befehle(nach_uidl), meldung("M54 (1830)") + zusammenfuehrung, 160, UNGELERNT},
      {"UIDL number too large for any field",
       plus(plus(gezaehlt, {{"UIDL", GANZ(MEHRZEILIG("+OK", {"1 id-gut", ueberlang}))}}),
            durchgang),
       false, befehle(nach_uidl), meldung("M54 (1830)") + zusammenfuehrung, 160, UNGELERNT},
      {"UIDL closed mid-list",
       plus(gezaehlt, {{"UIDL", GANZ("+OK\r\n1 id-gut\r\n2 id"), DANACH::SCHLIESSEN}}), false,
       befehle({}), verloren, 160, NICHTS},
      {"UIDL never answered", plus(gezaehlt, {{"UIDL", {}, DANACH::HAENGEN}}), true, befehle({}),
       meldung("M143 (1852)") + verloren, 160, NICHTS},
      // A list that goes on is given up like one that stops.
      {"UIDL list without end", plus(gezaehlt, {{"UIDL", GANZ(liste_ohne_ende())}}), false,
       befehle({}), meldung("M158 (1882)") + verloren, 160, NICHTS},
      // Whether the id reader refuses the rest of the cut line first or the
      // bound ends the list, the connection is given up.
      {"UIDL line without end", plus(gezaehlt, {{"UIDL", GANZ(kennung_ohne_ende())}}), false,
       befehle({}), verloren, 160, NICHTS},
  };
  // No known mail is ever written here; the learning only once the session
  // was committed.
  for (const FALL& f : faelle) {
    SCOPED_TRACE(f.fall);
    durchspielen(f);
  }
  KOLVENIX_AUSGELASSENE_ZEILEN(wartende);
}

// A log-in whose reply could not be read to its end has given the
// connection up: the log-in-failure question is not asked, since nothing
// typed there could reach the server. The session ends as a refused log-in,
// with nothing sent after the failed command.
TEST_F(SitzungFehlerTest, ALogInOnAConnectionGivenUpAsksNoQuestion) {
  const std::vector<SCHRITT> gruss = {{"", GANZ("+OK ready\r\n")}};
  const FALL faelle[] = {
      {"USER never answered", plus(gruss, {{"USER", {}, DANACH::HAENGEN}}), true,
       {"USER kolvenix"}, meldung("M143 (1738)"), 96, BEHALTEN::NICHTS},
      {"PASS never answered",
       plus(gruss, {{"USER", GANZ("+OK\r\n")}, {"PASS", {}, DANACH::HAENGEN}}), true,
       {"USER kolvenix", "PASS geheim"}, meldung("M143 (1738)"), 96, BEHALTEN::NICHTS},
      {"PASS reply broken off",
       plus(gruss, {{"USER", GANZ("+OK\r\n")}, {"PASS", GANZ("+O"), DANACH::HAENGEN}}), true,
       {"USER kolvenix", "PASS geheim"}, meldung("M143 (1738)"), 96, BEHALTEN::NICHTS},
      {"closed at PASS",
       plus(gruss, {{"USER", GANZ("+OK\r\n")}, {"PASS", {}, DANACH::SCHLIESSEN}}), false,
       {"USER kolvenix", "PASS geheim"}, meldung("M161 (6304)"), 96, BEHALTEN::NICHTS},
      {"closed at USER", plus(gruss, {{"USER", {}, DANACH::SCHLIESSEN}}), false,
       {"USER kolvenix"}, meldung("M161 (6304)"), 96, BEHALTEN::NICHTS},
      {"USER reply broken off", plus(gruss, {{"USER", GANZ("+O"), DANACH::SCHLIESSEN}}), false,
       {"USER kolvenix"}, meldung("M161 (6304)"), 96, BEHALTEN::NICHTS},
      // A reply given up for its size says so, not that none came.
      {"USER reply without end",
       plus(gruss, {{"USER", GANZ(UEBERLANG("+OK ", std::string(1024, 'x'), 200) + "\r\n")}}),
       false, {"USER kolvenix"}, meldung("M158 (1738)"), 96, BEHALTEN::NICHTS},
      {"PASS reply without end",
       plus(gruss, {{"USER", GANZ("+OK\r\n")},
                    {"PASS", GANZ(UEBERLANG("+OK ", std::string(1024, 'x'), 200) + "\r\n")}}),
       false, {"USER kolvenix", "PASS geheim"}, meldung("M158 (1738)"), 96, BEHALTEN::NICHTS},
  };
  for (const FALL& f : faelle) {
    SCOPED_TRACE(f.fall);
    auto g = durchspielen(f, [&](const SkriptServer& server) {
      LAUF l = lauf(server, "f=0\r\n", true);
      // What a user would type at the question: a new user name.
      l.eingabe = "a\nanderer\n";
      return l;
    });
    if (!g) continue;
    const std::string& ausgabe = g->ergebnis.ausgabe;
    for (const char* frage : {"M22", "M25", "M27"})
      EXPECT_EQ(ausgabe.find(frage), std::string::npos) << frage << "\n" << ausgabe;
    EXPECT_EQ(kolvenix_test::VORKOMMEN(ausgabe, "M49 "), 1u);
    EXPECT_EQ(inhalt(g->ergebnis.dateien, "kolvenix.prm"), g->lauf.dateien["kolvenix.prm"]);
  }
  KOLVENIX_AUSGELASSENE_ZEILEN(wartende);
}

// The exit status says what the cycle did, so that a cron line can tell a
// filter that stopped working from an empty mailbox: a word base that cannot
// be loaded ends with 160 like the failed steps of the tables above, an
// empty mailbox with 0, a run that worked with its bits.
TEST_F(SitzungFehlerTest, TheExitStatusSaysWhetherTheCycleWorked) {
  const std::vector<SCHRITT> bis_dele =
      plus(bis_uidl(), {top(1), top(2), {"DELE 2", GANZ("+OK\r\n")}});
  const std::vector<SCHRITT> ende = {{"STAT", GANZ("+OK 1 100\r\n")},
                                     {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}};
  const std::vector<std::string> alles =
      befehle({"TOP 1 50", "TOP 2 50", "DELE 2", "STAT", "QUIT"});
  const std::string gut_bekannt = "+id-gut\r\nbernd@example.org\r\n\r\nMeeting\r\n";
  const struct {
    FALL sitzung;
    std::function<void(LAUF&)> aendern;
  } faelle[] = {
      {{"an empty mailbox",
        {{"", GANZ("+OK ready\r\n")},
         {"USER", GANZ("+OK\r\n")},
         {"PASS", GANZ("+OK logged in\r\n")},
         {"STAT", GANZ("+OK 0 0\r\n")},
         {"STAT", GANZ("+OK 0 0\r\n")},
         {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}},
        false, {"USER kolvenix", "PASS geheim", "STAT", "STAT", "QUIT"}, "M32", 0,
        BEHALTEN::NICHTS},
       nullptr},
      {{"a run that worked", plus(bis_dele, ende), false, alles, "M71: 2",
        RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_GELOESCHT, BEHALTEN::BASIS_UND_SRV, gut_bekannt},
       nullptr},
      // Opened before the server is asked: the session never starts, and
      // neither the base nor a backup is touched.
      {{"a damaged word base", {{"", GANZ("+OK ready\r\n")}}, false, {}, "M74", 160,
        BEHALTEN::NICHTS},
       [](LAUF& l) { l.dateien["kolvenix.bas"] = std::string(4096, '\x7f'); }},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.sitzung.fall);
    durchspielen(f.sitzung, [&](const SkriptServer& server) {
      LAUF l = lauf(server);
      if (f.aendern) f.aendern(l);
      return l;
    });
  }
}

// A mail answered "=" and judged at the menu is no longer undecided: the
// status follows the counts of the last box, not those of the first pass.
TEST_F(SitzungFehlerTest, TheStatusFollowsTheLastJudgement) {
  SkriptServer server(plus(bis_uidl(), {top(1), top(2), top(1),
                                        {"DELE 2", GANZ("+OK\r\n")},
                                        {"STAT", GANZ("+OK 1 100\r\n")},
                                        {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}}));
  LAUF l = lauf(server, "", /*fragen=*/true);
  // Every mail asked about: mail 1 undecided, mail 2 spam; then mail 1
  // again, now good, and Enter deletes the spam.
  l.eingabe = "a\n=\n-\n1\n+\n\n";
  ERGEBNIS e = fahren(server, l);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(server.BEFEHLE(), befehle({"TOP 1 50", "TOP 2 50", "TOP 1 50", "DELE 2", "STAT",
                                       "QUIT"}))
      << e.ausgabe;
  EXPECT_EQ(e.status, RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_GELOESCHT) << e.ausgabe;
}

// An answer longer than a question keeps is refused, the rest of its line
// dropped, and the question comes again; a cut-off answer never acts. At
// "Good?" 300 "=" and a "-" would otherwise have judged the good mail spam;
// at the start question 100 blanks and a "b" would have started the pass.
TEST_F(SitzungFehlerTest, AnOverlongAnswerIsRefusedAtEveryQuestion) {
  const std::vector<SCHRITT> schluss = {{"STAT", GANZ("+OK 1 100\r\n")},
                                        {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}};
  const std::vector<SCHRITT> durchgang =
      plus(plus(bis_uidl(), {top(1), top(2), {"DELE 2", GANZ("+OK\r\n")}}), schluss);
  const std::vector<std::string> alles =
      befehle({"TOP 1 50", "TOP 2 50", "DELE 2", "STAT", "QUIT"});
  const int alle = RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_GELOESCHT;
  const struct {
    const char* fall;
    std::vector<SCHRITT> skript;
    std::vector<std::string> gesendet;
    std::string eingabe;  // what follows "s=" being asked, when the settings lack it
    bool fragen;
    bool ohne_s;
    std::string abgelehnt;  // the refusal
    std::string frage;      // the question, asked again after it
    int status;
  } faelle[] = {
      {"Good?", durchgang, alles, "a\n" + std::string(300, '=') + "-\n+\n-\n\n", true, false,
       meldung("M160 (6300)"), "M116 (?/=/-)", alle},
      {"the start question", plus(bis_uidl(), schluss), befehle({"STAT", "QUIT"}),
       std::string(100, ' ') + "b\nb\n\n", true, false,
       meldung("M160 (6302)"), FARBZEILE(FARBE_FRAGE, "M38"), RC_START_VERLASSEN},
      {"the server name", durchgang, alles, std::string(150, 'h') + "\n", false, true,
       meldung("M160 (6300)"), FARBZEILE(FARBE_FRAGE, "M94", false), alle},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    SkriptServer server(f.skript);
    LAUF l = lauf(server, "", f.fragen);
    l.eingabe = f.eingabe;
    if (f.ohne_s) {
      std::string& prm = l.dateien["kolvenix.prm"];
      const std::string s = "s=" + server.HOST() + ":" + std::to_string(server.PORT()) + "\r\n";
      prm.erase(prm.find(s), s.size());
      l.eingabe += server.HOST() + ":" + std::to_string(server.PORT()) + "\n";
    }
    ERGEBNIS e = fahren(server, l);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(server.BEFEHLE(), f.gesendet) << e.ausgabe;
    EXPECT_TRUE(server.ABWEICHUNGEN().empty());
    EXPECT_EQ(e.status, f.status) << e.ausgabe;
    EXPECT_EQ(kolvenix_test::VORKOMMEN(e.ausgabe, "M160 ("), 1u) << e.ausgabe;
    const std::size_t wo = e.ausgabe.find(f.abgelehnt);
    ASSERT_NE(wo, std::string::npos) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(f.frage, wo), std::string::npos) << f.frage << "\n" << e.ausgabe;
  }
}

// The log-in-failure menu shows itself whole again after an over-long
// answer; 100 blanks and an "a" there are not the empty answer that gives
// up.
TEST_F(SitzungFehlerTest, AnOverlongAnswerAtTheLogInMenuShowsItAgain) {
  SkriptServer server({{"", GANZ("+OK ready\r\n")},
                       {"USER", GANZ("+OK\r\n")},
                       {"PASS", GANZ("-ERR [AUTH] wrong\r\n")}});
  LAUF l = lauf(server, "", /*fragen=*/true);
  l.eingabe = std::string(100, ' ') + "a\n\n";
  ERGEBNIS e = fahren(server, l);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.status, 96) << e.ausgabe;
  EXPECT_EQ(kolvenix_test::VORKOMMEN(e.ausgabe, meldung("M160 (6301)") + FARBZEILE(FARBE_FRAGE, "M22")),
            1u)
      << e.ausgabe;
  EXPECT_EQ(kolvenix_test::VORKOMMEN(e.ausgabe, "M25"), 2u);
  EXPECT_EQ(e.ausgabe.find("M27"), std::string::npos);
}

// The end line of a multi-line reply came whole, only its line end after the
// time-out: the reply ended there, whole. A mail is read as complete and the
// pass goes on to the next; an id list is used, so the mails known from the
// last run are neither fetched nor learned again.
TEST_F(SitzungFehlerTest, AnEndLineWhoseLineEndComesLateEndsTheReply) {
  const std::string gut_bekannt = "+id-gut\r\nbernd@example.org\r\n\r\nMeeting\r\n";
  const std::string spam_bekannt = "-id-spam\r\npills@spam.example\r\n\r\nCheap pills\r\n";
  // The reply up to its end line's dot, then after a pause the rest.
  const auto spaet = [](const std::string& antwort, std::size_t rest) {
    return std::vector<kolvenix_test::STUECK>{{antwort.substr(0, antwort.size() - rest), 0},
                                              {antwort.substr(antwort.size() - rest), 750}};
  };
  const std::string mail1 = MEHRZEILIG("+OK", GUT);
  const std::string liste = MEHRZEILIG("+OK", {"1 id-gut", "2 id-spam"});
  std::vector<SCHRITT> gruss_bis_stat = bis_uidl();
  gruss_bis_stat.pop_back();
  const std::vector<SCHRITT> schluss = {{"DELE 2", GANZ("+OK\r\n")},
                                        {"STAT", GANZ("+OK 1 100\r\n")},
                                        {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}};
  const int alle = RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_GELOESCHT;
  const struct {
    const char* fall;
    std::vector<SCHRITT> skript;
    bool bekannt;  // kolvenix.srv knows both mails
    std::vector<std::string> gesendet;
  } faelle[] = {
      {"a mail's end line, CR LF late",
       plus(bis_uidl(), plus({{"TOP 1", spaet(mail1, 2)}, top(2)}, schluss)), false,
       befehle({"TOP 1 50", "TOP 2 50", "DELE 2", "STAT", "QUIT"})},
      {"the id list's end line, CR LF late",
       plus(plus(gruss_bis_stat, {{"UIDL", spaet(liste, 2)}}), schluss), true,
       befehle({"DELE 2", "STAT", "QUIT"})},
      {"the id list's end line, LF late",
       plus(plus(gruss_bis_stat, {{"UIDL", spaet(liste, 1)}}), schluss), true,
       befehle({"DELE 2", "STAT", "QUIT"})},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    if (wartende.AUSLASSEN(true)) continue;
    SkriptServer server(f.skript);
    LAUF l = lauf(server);
    // Each line wait a half second; the drain's as long again.
    l.umgebung = {{"KOLVENIX_ZEITTEILER", "20"}};
    if (f.bekannt) l.dateien["kolvenix.srv"] = gut_bekannt + spam_bekannt;
    ERGEBNIS e = fahren(server, l);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(server.BEFEHLE(), f.gesendet) << e.ausgabe;
    EXPECT_TRUE(server.ABWEICHUNGEN().empty());
    EXPECT_EQ(e.ausgabe.find("M143"), std::string::npos) << e.ausgabe;
    EXPECT_EQ(e.ausgabe.find("M42 "), std::string::npos) << e.ausgabe;
    EXPECT_EQ(e.status, alle) << e.ausgabe;
    EXPECT_EQ(e.dateien["kolvenix.srv"], gut_bekannt);
    // Known mails learn nothing again.
    if (f.bekannt) {
      EXPECT_EQ(woerter_der_basis(e.dateien["kolvenix.bas"]),
                woerter_der_basis(l.dateien["kolvenix.bas"]));
    }
  }
  KOLVENIX_AUSGELASSENE_ZEILEN(wartende);
}

// An id longer than the 70 characters that kolvenix.srv keeps cannot be
// compared whole: a later mail whose id begins with the same 70 characters
// would be taken for it. Such a mail is new in every session and leaves no
// group, so a good mail is never deleted for a spam it shares a start with.
TEST_F(SitzungFehlerTest, AnIdTooLongToBeKeptNeverNamesAnotherMail) {
  const std::string anfang(70, 'u');
  // First run: mail 2 is spam and stays on the server (d=0).
  const std::vector<SCHRITT> erster =
      plus(bis_uidl({"1 id-gut", "2 " + anfang + "-spam"}),
           {top(1), top(2), {"STAT", GANZ("+OK 2 200\r\n")},
            {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}});
  SkriptServer server1(erster);
  LAUF l1 = lauf(server1, "d=0\r\n");
  ERGEBNIS e1 = fahren(server1, l1);
  ASSERT_FALSE(e1.zeit_abgelaufen);
  EXPECT_TRUE(server1.ABWEICHUNGEN().empty()) << e1.ausgabe;
  EXPECT_EQ(e1.status, RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT) << e1.ausgabe;
  EXPECT_EQ(e1.dateien["kolvenix.srv"], "+id-gut\r\nbernd@example.org\r\n\r\nMeeting\r\n");

  // Second run in the folder the first left: the spam has gone, a good mail
  // has come whose id shares those 70 characters. It is read and rated, and
  // it stays.
  const std::vector<SCHRITT> zweiter =
      plus(bis_uidl({"1 id-gut", "2 " + anfang + "-gut"}),
           {{"TOP 2", GANZ(MEHRZEILIG("+OK", GUT))}, {"STAT", GANZ("+OK 2 200\r\n")},
            {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}});
  SkriptServer server2(zweiter);
  LAUF l2 = lauf(server2);
  l2.dateien["kolvenix.bas"] = e1.dateien["kolvenix.bas"];
  l2.dateien["kolvenix.srv"] = e1.dateien["kolvenix.srv"];
  ERGEBNIS e2 = fahren(server2, l2);
  ASSERT_FALSE(e2.zeit_abgelaufen);
  EXPECT_EQ(server2.BEFEHLE(), befehle({"TOP 2 50", "STAT", "QUIT"})) << e2.ausgabe;
  EXPECT_TRUE(server2.ABWEICHUNGEN().empty()) << server2.ABWEICHUNGEN().front();
  EXPECT_EQ(e2.status, RC_GUT_GEZAEHLT) << e2.ausgabe;
  EXPECT_EQ(kolvenix_test::VORKOMMEN(e2.ausgabe, "Cheap pills"), 0u) << e2.ausgabe;
  EXPECT_EQ(e2.dateien["kolvenix.srv"], "+id-gut\r\nbernd@example.org\r\n\r\nMeeting\r\n");
}

TEST_F(SitzungFehlerTest, AFailureDuringThePassEndsTheSession) {
  // Nothing of the session is kept.
  const BEHALTEN NICHTS = BEHALTEN::NICHTS;
  const FALL faelle[] = {
      {"TOP refused", plus(bis_uidl(), {top(1), {"TOP 2", GANZ("-ERR no such message\r\n")}}),
       false, befehle({"TOP 1 50", "TOP 2 50"}), meldung("M53 (2088)"), 160, NICHTS},
      {"closed in the middle of a mail",
       plus(bis_uidl(), {top(1), {"TOP 2", GANZ("+OK\r\nSubject: x\r\n\r\nbod"), DANACH::SCHLIESSEN}}),
       false, befehle({"TOP 1 50", "TOP 2 50"}), meldung("M53 (2075)"), 160, NICHTS},
      {"TOP never answered", plus(bis_uidl(), {{"TOP 1", GANZ(""), DANACH::HAENGEN}}), true,
       befehle({"TOP 1 50"}), meldung("M143 (2098)"), 160, NICHTS},
      {"a mail stops in the middle",
       plus(bis_uidl(), {{"TOP 1", GANZ("+OK\r\nSubject: x\r\n\r\nline\r\n"), DANACH::HAENGEN}}),
       true, befehle({"TOP 1 50"}), meldung("M143 (2082)"), 160, NICHTS},
      // A mail that goes on past all the mailbox holds is given up, and it
      // says so.
      {"a mail's body without end", plus(bis_uidl(), {{"TOP 1", GANZ(rumpf_ohne_ende())}}), false,
       befehle({"TOP 1 50"}), meldung("M158 (4008)") + meldung("M158 (2082)"), 160, NICHTS},
      {"a mail's header without end", plus(bis_uidl(), {{"TOP 1", GANZ(kopf_ohne_ende())}}), false,
       befehle({"TOP 1 50"}), meldung("M158 (2098)"), 160, NICHTS},
      // Also when it is the last mail: it is neither judged nor learned, and
      // the session is not committed.
      {"the last mail's body without end",
       plus(bis_uidl(), {top(1), {"TOP 2", GANZ(rumpf_ohne_ende())}}), false,
       befehle({"TOP 1 50", "TOP 2 50"}), meldung("M158 (2082)"), 160, NICHTS},
      {"the last mail's header without end",
       plus(bis_uidl(), {top(1), {"TOP 2", GANZ(kopf_ohne_ende())}}), false,
       befehle({"TOP 1 50", "TOP 2 50"}), meldung("M158 (2098)"), 160, NICHTS},
  };
  for (const FALL& f : faelle) {
    SCOPED_TRACE(f.fall);
    durchspielen(f);
  }
  KOLVENIX_AUSGELASSENE_ZEILEN(wartende);
}

// With n=1 the lines of a mail that goes on are kept only up to where it is
// given up: the header and the 50 body lines asked for, or so much of a
// header as a real mail may have. The mail was read as far as it went; the
// "plu" list makes it good without training, so its lines are saved.
TEST_F(SitzungFehlerTest, AMailWithoutEndKeepsABoundedSavedFile) {
  const struct {
    FALL sitzung;
    bool rumpf;  // the body goes on, not the header
  } faelle[] = {
      {{"body without end", plus(bis_uidl(), {{"TOP 1", GANZ(rumpf_ohne_ende())}}), false,
        befehle({"TOP 1 50"}), meldung("M158 (2082)"), 160, BEHALTEN::NICHTS},
       true},
      {{"header without end", plus(bis_uidl(), {{"TOP 1", GANZ(kopf_ohne_ende())}}), false,
        befehle({"TOP 1 50"}), meldung("M158 (2098)"), 160, BEHALTEN::NICHTS},
       false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.sitzung.fall);
    auto g = durchspielen(f.sitzung, [&](const SkriptServer& server) {
      LAUF l = lauf(server, "n=1\r\n");
      l.dateien["kolvenix.plu"] = "subject:endless\r\n";
      return l;
    });
    if (!g) continue;
    std::vector<std::string> gespeichert;
    for (const auto& [name, text] : g->ergebnis.dateien)
      if (name.starts_with("mail/")) gespeichert.push_back(text);
    EXPECT_EQ(gespeichert.size(), 1u);
    if (gespeichert.size() != 1) continue;
    const std::string& datei = gespeichert[0];
    if (f.rumpf) {
      // The reply from its first line to the 50th body line, and the empty
      // line of the read that gave it up.
      std::string erwartet = "Subject: endless\r\n\r\n";
      for (int i = 0; i < 50; ++i) erwartet += "more and more\r\n";
      EXPECT_EQ(datei, erwartet + "\r\n");
    } else {
      EXPECT_EQ(datei.substr(0, 18 + FUELLZEILE.size()), "Subject: endless\r\n" + FUELLZEILE);
      EXPECT_GT(datei.size(), std::size_t{1} << 20);
      EXPECT_LT(datei.size(), std::size_t{6} << 20);
    }
  }
}

// A server that ignores TOP's line count, sending one body line more or the
// whole of a long mail: the lines past the 50 asked for are read and
// dropped, never rated, and the session goes on as with an honest server:
// the spam is deleted, the word base and kolvenix.srv saved.
TEST_F(SitzungFehlerTest, AServerThatIgnoresTopsLineCountIsReadAsAnHonestOne) {
  // Mail 2 with its 50 body lines, then `mehr` lines of a word that must
  // never reach the word base.
  const auto spam_mit = [](int mehr) {
    std::vector<std::string> mail = SPAM;
    for (int i = 2; i <= 50; ++i) mail.push_back("line " + std::to_string(i));
    for (int i = 0; i < mehr; ++i) mail.push_back("zzdropped words " + std::to_string(i));
    return MEHRZEILIG("+OK", mail);
  };
  // Greeting to the id list, with the mailbox size that STAT reports.
  const auto bis_uidl_mit = [](int64_t oktette) {
    std::vector<SCHRITT> s = bis_uidl();
    s[3] = {"STAT", GANZ("+OK 2 " + std::to_string(oktette) + "\r\n")};
    return s;
  };
  const std::vector<SCHRITT> schluss = {{"DELE 2", GANZ("+OK\r\n")},
                                        {"STAT", GANZ("+OK 1 100\r\n")},
                                        {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}};
  const std::vector<std::string> gesendet =
      befehle({"TOP 1 50", "TOP 2 50", "DELE 2", "STAT", "QUIT"});
  const int alle = RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_GELOESCHT;
  const std::string gut_bekannt = "+id-gut\r\nbernd@example.org\r\n\r\nMeeting\r\n";
  const FALL faelle[] = {
      {"one body line more", plus(bis_uidl(), plus({top(1), {"TOP 2", GANZ(spam_mit(1))}}, schluss)),
       false, gesendet, "", alle, BEHALTEN::BASIS_UND_SRV, gut_bekannt},
      // 7 MB in a mailbox of 8 MiB: past the 4 MiB that the kept lines
      // may have.
      {"the whole of a long mail",
       plus(bis_uidl_mit(8 << 20), plus({top(1), {"TOP 2", GANZ(spam_mit(300000))}}, schluss)),
       false, gesendet, "", alle, BEHALTEN::BASIS_UND_SRV, gut_bekannt},
  };
  for (const FALL& f : faelle) {
    SCOPED_TRACE(f.fall);
    auto g = durchspielen(f);
    if (!g) continue;
    const std::string& ausgabe = g->ergebnis.ausgabe;
    for (const char* meldung : {"M143", "M158", "M159", "M53 "})
      EXPECT_EQ(ausgabe.find(meldung), std::string::npos) << meldung << "\n" << ausgabe;
    EXPECT_EQ(woerter_der_basis(g->ergebnis.dateien["kolvenix.bas"])["zzdropped"],
              std::make_pair(0, 0));
  }

  // With n=1 the saved file of a mail that is not learned (the "plu" list
  // makes it good) holds the header and the 50 lines asked for, nothing
  // dropped.
  SkriptServer server(plus(bis_uidl({"1 id-spam"}),
                           {{"TOP 1", GANZ(spam_mit(1000))},
                            {"STAT", GANZ("+OK 1 100\r\n")},
                            {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}}));
  LAUF l = lauf(server, "n=1\r\n");
  l.dateien["kolvenix.plu"] = "subject:cheap\r\n";
  ERGEBNIS e = fahren(server, l);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(server.BEFEHLE(), befehle({"TOP 1 50", "STAT", "QUIT"})) << e.ausgabe;
  std::vector<std::string> gespeichert;
  for (const auto& [name, text] : e.dateien)
    if (name.starts_with("mail/")) gespeichert.push_back(text);
  ASSERT_EQ(gespeichert.size(), 1u) << e.ausgabe;
  std::string erwartet;
  for (const std::string& zeile : SPAM) erwartet += zeile + "\r\n";
  for (int i = 2; i <= 50; ++i) erwartet += "line " + std::to_string(i) + "\r\n";
  EXPECT_EQ(gespeichert[0], erwartet + ".\r\n");
  // Decided by the list, so kept good without training.
  EXPECT_EQ(e.dateien["kolvenix.srv"], "gid-spam\r\npills@spam.example\r\n\r\nCheap pills\r\n");
}

// A mail that comes a few bytes at a time, each piece well within a line's
// wait, is given up once its waits together pass the reply's waiting time:
// it says so, the mail is neither judged nor learned, and nothing is
// deleted or committed.
TEST_F(SitzungFehlerTest, AMailThatTricklesIsGivenUpAtItsWaitingTime) {
  std::vector<kolvenix_test::STUECK> tropfen = {{"+OK\r\nSubject: slow\r\n\r\n", 0}};
  for (int i = 0; i < 2000; ++i) tropfen.push_back({"s", 10});
  const FALL f = {"a body line trickling", plus(bis_uidl(), {top(1), {"TOP 2", tropfen}}), true,
                  befehle({"TOP 1 50", "TOP 2 50"}), meldung("M159 (2082)"), 160,
                  BEHALTEN::NICHTS};
  auto g = durchspielen(f, [&](const SkriptServer& server) {
    LAUF l = lauf(server);
    // The reply's waiting time 3 s, each line's wait 50 ms.
    l.umgebung = {{"KOLVENIX_ZEITTEILER", "200"}};
    return l;
  });
  if (g) {
    EXPECT_EQ(g->ergebnis.ausgabe.find("M143"), std::string::npos) << g->ergebnis.ausgabe;
  }
  KOLVENIX_AUSGELASSENE_ZEILEN(wartende);
}

TEST_F(SitzungFehlerTest, AFailedDeletionSendsNoQuit) {
  const auto loeschen = [](SCHRITT dele) { return plus(bis_uidl(), {top(1), top(2), dele}); };
  const std::vector<std::string> gesendet = befehle({"TOP 1 50", "TOP 2 50", "DELE 2"});
  // Nothing was deleted, and the session failed, whatever it counted.
  const FALL faelle[] = {
      {"DELE refused", loeschen({"DELE 2", GANZ("-ERR locked\r\n")}), false, gesendet,
       meldung("M72 (2551)"), 160, BEHALTEN::NICHTS},
      {"DELE never answered", loeschen({"DELE 2", GANZ(""), DANACH::HAENGEN}), true, gesendet,
       meldung("M143 (2541)") + meldung("M72 (2551)"), 160, BEHALTEN::NICHTS},
  };
  for (const FALL& f : faelle) {
    SCOPED_TRACE(f.fall);
    durchspielen(f);
  }
  KOLVENIX_AUSGELASSENE_ZEILEN(wartende);
}

TEST_F(SitzungFehlerTest, TheWordBaseThenTheKnownMailFileAreSavedBeforeWhateverFollows) {
  const std::string gut_bekannt = "+id-gut\r\nbernd@example.org\r\n\r\nMeeting\r\n";
  const std::string spam_bekannt = "-id-spam\r\npills@spam.example\r\n\r\nCheap pills\r\n";
  // The session up to the deletion of mail 2, then the given end.
  const auto nach_dele = [](std::vector<SCHRITT> ende) {
    return plus(plus(bis_uidl(), {top(1), top(2), {"DELE 2", GANZ("+OK\r\n")}}), ende);
  };
  const int gezaehlt = RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT;
  // Mail 1 is remembered; mail 2 only while the server still keeps it. The
  // learning of the session is saved with the file, the old base kept.
  const BEHALTEN BEIDES = BEHALTEN::BASIS_UND_SRV;
  const std::string beide_bekannt = gut_bekannt + spam_bekannt;
  const std::vector<std::string> bis_stat = befehle({"TOP 1 50", "TOP 2 50", "DELE 2", "STAT"});
  const std::vector<std::string> bis_quit =
      befehle({"TOP 1 50", "TOP 2 50", "DELE 2", "STAT", "QUIT"});
  const FALL faelle[] = {
      {"second count refused", nach_dele({{"STAT", GANZ("-ERR\r\n")}}), false, bis_stat,
       meldung("M53 (1798)"), 160, BEIDES, beide_bekannt},
      {"connection dropped at the second count",
       nach_dele({{"STAT", GANZ(""), DANACH::SCHLIESSEN}}), false, bis_stat, meldung("M53 (1798)"),
       160, BEIDES, beide_bekannt},
      {"QUIT refused", nach_dele({{"STAT", GANZ("+OK 1 100\r\n")}, {"QUIT", GANZ("-ERR\r\n")}}),
       false, bis_quit, meldung("M82 (2728)"), 160, BEIDES, beide_bekannt},
      {"connection dropped at QUIT",
       nach_dele({{"STAT", GANZ("+OK 1 100\r\n")}, {"QUIT", GANZ(""), DANACH::SCHLIESSEN}}),
       false, bis_quit, meldung("M82 (2728)"), 160, BEIDES, beide_bekannt},
      // The QUIT made the deletion take effect.
      {"everything accepted",
       nach_dele({{"STAT", GANZ("+OK 1 100\r\n")},
                  {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}}),
       false, bis_quit, "", gezaehlt | RC_GELOESCHT, BEIDES, gut_bekannt},
  };
  for (const FALL& f : faelle) {
    SCOPED_TRACE(f.fall);
    auto g = durchspielen(f);
    if (!g || (f.status & RC_GELOESCHT) != 0) continue;
    const ERGEBNIS& e = g->ergebnis;

    // The next session finds both mails on the server again: the spam is
    // known, so it is neither fetched nor learned a second time, and its
    // deletion is tried again.
    SkriptServer weiter(plus(bis_uidl(), {{"DELE 2", GANZ("+OK\r\n")},
                                          {"STAT", GANZ("+OK 1 100\r\n")},
                                          {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}}));
    LAUF n = lauf(weiter);
    n.dateien["kolvenix.bas"] = inhalt(e.dateien, "kolvenix.bas");
    n.dateien["kolvenix.srv"] = inhalt(e.dateien, "kolvenix.srv");
    ERGEBNIS z = fahren(weiter, n);
    EXPECT_EQ(weiter.BEFEHLE(), befehle({"DELE 2", "STAT", "QUIT"})) << z.ausgabe;
    EXPECT_EQ(z.status, RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_GELOESCHT) << z.ausgabe;
    EXPECT_EQ(woerter_der_basis(z.dateien["kolvenix.bas"]),
              woerter_der_basis(n.dateien["kolvenix.bas"]));
    EXPECT_EQ(z.dateien["kolvenix.srv"], gut_bekannt);
  }
}

// A stop after the known-mail file is written (at a page prompt of the
// quantities box, or while the QUIT reply is awaited) finds the session's
// learning saved with it, so the next run neither loses nor repeats it.
TEST_F(SitzungFehlerTest, AStopAfterTheKnownMailFileFindsTheLearningSaved) {
  const struct {
    const char* fall;
    SCHRITT quit;
    std::string seitenlaenge;
    std::string signal_nach;
    bool geloescht;  // the QUIT was accepted before the stop
  } faelle[] = {
      {"at the page prompt of the quantities box", {"QUIT", GANZ("+OK bye\r\n")}, "z=4",
       "M149", true},
      {"while the QUIT reply is awaited", {"QUIT", GANZ(""), DANACH::HAENGEN}, "z=0", "M80",
       false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    SkriptServer server(plus(bis_uidl(), {top(1), top(2),
                                          {"DELE 2", GANZ("+OK\r\n")},
                                          {"STAT", GANZ("+OK 1 100\r\n")},
                                          f.quit}));
    LAUF l = lauf(server);
    std::string& prm = l.dateien["kolvenix.prm"];
    prm.replace(prm.find("z=0"), 3, f.seitenlaenge);
    l.dialog = {kolvenix_test::SIGNAL(f.signal_nach, SIGTERM)};
    ERGEBNIS e = fahren(server, l);
    ASSERT_EQ(e.status, 232) << e.ausgabe;
    const std::string gut_bekannt = "+id-gut\r\nbernd@example.org\r\n\r\nMeeting\r\n";
    EXPECT_EQ(e.dateien["kolvenix.srv"],
              gut_bekannt +
                  (f.geloescht ? "" : "-id-spam\r\npills@spam.example\r\n\r\nCheap pills\r\n"));
    WOERTER vorher = woerter_der_basis(l.dateien["kolvenix.bas"]);
    WOERTER nachher = woerter_der_basis(e.dateien["kolvenix.bas"]);
    EXPECT_EQ(nachher["pharmacy"].second, vorher["pharmacy"].second + 1);
    EXPECT_EQ(nachher["project"].first, vorher["project"].first + 1);
    EXPECT_EQ(e.dateien["kolvenix.alt"], l.dateien["kolvenix.bas"]);

    // The next run takes the mails it still finds as judged and learns
    // nothing again; a spam the server kept is deleted now.
    std::vector<SCHRITT> folge = bis_uidl({"1 id-gut"});
    if (!f.geloescht) folge = plus(bis_uidl(), {{"DELE 2", GANZ("+OK\r\n")}});
    SkriptServer weiter(plus(folge, {{"STAT", GANZ("+OK 1 100\r\n")},
                                     {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}}));
    LAUF n = lauf(weiter);
    n.dateien["kolvenix.bas"] = e.dateien["kolvenix.bas"];
    n.dateien["kolvenix.srv"] = e.dateien["kolvenix.srv"];
    ERGEBNIS z = fahren(weiter, n);
    EXPECT_EQ(weiter.BEFEHLE(), f.geloescht ? befehle({"STAT", "QUIT"})
                                            : befehle({"DELE 2", "STAT", "QUIT"}))
        << z.ausgabe;
    EXPECT_EQ(woerter_der_basis(z.dateien["kolvenix.bas"]), nachher);
  }
}

// A meeting mail whose second body line holds the words of the other
// meeting mail, and its reply up to the first body line, where a stall
// cuts it: a withdrawal of the whole text read would take those words back.
const std::string MAIL_MIT_FREMDEN_WOERTERN =
    MEHRZEILIG("+OK", {"From: bernd@example.org", "Subject: Meeting", "",
                       "zither concert tonight", "the project meeting"});
const std::string MAIL_MIT_FREMDEN_WOERTERN_BIS_ERSTE =
    "+OK\r\nFrom: bernd@example.org\r\nSubject: Meeting\r\n\r\nzither concert tonight\r\n";

// A mail judged again while one of its two reads was cut by a time-out:
// the withdrawal takes back what this session learned from it, whatever the
// second read brought; a mark from an earlier run is kept instead of being
// withdrawn in part.
TEST_F(SitzungFehlerTest, JudgingAgainWithdrawsWhatWasLearnedNotWhatWasReadNow) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs a build with KOLVENIX_TESTZEITEN";
  // The reply stalls after the first body line for longer than a line may
  // take, then comes whole, so the rest is drained before the next command.
  const std::string& ganz = MAIL_MIT_FREMDEN_WOERTERN;
  const std::string& bis_erste = MAIL_MIT_FREMDEN_WOERTERN_BIS_ERSTE;
  const SCHRITT voll = {"TOP 1", GANZ(ganz)};
  const SCHRITT gestockt = {"TOP 1", GETEILT(ganz, {bis_erste.size()}, 1500)};
  const std::vector<SCHRITT> schluss = {{"DELE 1", GANZ("+OK\r\n")},
                                        {"DELE 2", GANZ("+OK\r\n")},
                                        {"STAT", GANZ("+OK 0 0\r\n")},
                                        {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}};
  const struct {
    const char* fall;
    SCHRITT erstes, zweites;
    int project_spam;  // spam count of "project" beyond the base's
    int zither_spam;   // spam count of "zither"
  } faelle[] = {
      // A judgement from a cut read trains nothing: a later withdrawal of
      // the text then read would take back words it never gave.
      {"the second read cut", voll, gestockt, 0, 0},
      {"the first read cut", gestockt, voll, 1, 1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    // Every mail asked about: mail 1 good, mail 2 spam; then mail 1 again,
    // now spam, and Enter deletes both.
    SkriptServer server(plus(plus(bis_uidl(), {f.erstes, top(2), f.zweites}), schluss));
    LAUF l = lauf(server, "", /*fragen=*/true);
    l.umgebung = {{"KOLVENIX_ZEITTEILER", "10"}};
    l.eingabe = "a\n+\n-\n1\n-\n\n";
    ERGEBNIS e = fahren(server, l);
    EXPECT_EQ(server.BEFEHLE(), befehle({"TOP 1 50", "TOP 2 50", "TOP 1 50", "DELE 1", "DELE 2",
                                         "STAT", "QUIT"}))
        << e.ausgabe;
    WOERTER vorher = woerter_der_basis(l.dateien["kolvenix.bas"]);
    WOERTER nachher = woerter_der_basis(e.dateien["kolvenix.bas"]);
    EXPECT_EQ(nachher["project"],
              std::make_pair(vorher["project"].first, vorher["project"].second + f.project_spam));
    EXPECT_EQ(nachher["zither"], std::make_pair(0, f.zither_spam));
  }

  // Mail 1 known as good from an earlier run; its second read is cut: it
  // stays good, nothing is withdrawn or learned, and it is shown as kept.
  SkriptServer server(plus(plus(bis_uidl(), {top(2), gestockt}),
                           {{"DELE 2", GANZ("+OK\r\n")},
                            {"STAT", GANZ("+OK 1 100\r\n")},
                            {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}}));
  LAUF l = lauf(server, "", /*fragen=*/true);
  l.umgebung = {{"KOLVENIX_ZEITTEILER", "10"}};
  l.dateien["kolvenix.srv"] = "+id-gut\r\nbernd@example.org\r\n\r\nMeeting\r\n";
  l.eingabe = "\n1\n\n";
  ERGEBNIS e = fahren(server, l);
  EXPECT_EQ(server.BEFEHLE(), befehle({"TOP 2 50", "TOP 1 50", "DELE 2", "STAT", "QUIT"}))
      << e.ausgabe;
  EXPECT_EQ(kolvenix_test::VORKOMMEN(
                e.ausgabe, FARBZEILE(FARBE_GUT_GESPEICHERT, "++++++++++++++++ M85")),
            2u)
      << e.ausgabe;
  WOERTER vorher = woerter_der_basis(l.dateien["kolvenix.bas"]);
  WOERTER nachher = woerter_der_basis(e.dateien["kolvenix.bas"]);
  EXPECT_EQ(nachher["project"], vorher["project"]);
  EXPECT_EQ(nachher["zither"], std::make_pair(0, 0));
  EXPECT_EQ(e.dateien["kolvenix.srv"], l.dateien["kolvenix.srv"]);
}

}  // namespace

// A mail whose id kolvenix.srv cannot name comes back as new in every run:
// it is judged and acted on, but trained in none of them, and the file
// keeps no group for it, while a mail the file names is trained once. Three
// unattended runs with the mails kept (d=0).
TEST_F(SitzungFehlerTest, AMailTheFileCannotNameIsTrainedInNoRun) {
  const struct {
    const char* fall;
    std::string zusatz;
    std::vector<std::string> ids;
    bool gut_benannt;  // mail 1 (good) can be named
    std::size_t anzahl = 0;  // the count, when the list does not give it
  } faelle[] = {
      {"an empty id", "", {"1 id-gut", "2"}, true},
      {"an empty id after the blank", "", {"1 id-gut", "2 "}, true},
      // The count knows a mail the list does not name: the table that the
      // list sizes grows for it as the pass reaches it.
      {"a list shorter than the count", "", {"1 id-gut"}, true, 2},
      {"an id of 71 characters", "", {"1 id-gut", "2 " + std::string(71, 's')}, true},
      {"a shared id", "", {"1 same", "2 same"}, false},
      {"shared after g=1's cut", "g=1\r\n", {"1 AAAAAAAAsame", "2 BBBBBBBBsame"}, false},
      // Bytes outside 0x21 to 0x7E: a line end inside an id would split its
      // line of the file, a trailing CR would be lost with the line end.
      {"a bare LF", "", {"1 id-gut", "2 id\nlf-1"}, true},
      {"a bare CR", "", {"1 id-gut", "2 id\rcr-2"}, true},
      {"a trailing CR", "", {"1 id-gut", "2 trail-3\r"}, true},
      {"a blank", "", {"1 id-gut", "2 id blank"}, true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    const auto [basis_vorher, dateien] = nacheinander(
        3, f.zusatz,
        [&](int lauf_nr, const DATEIEN&) {
          std::vector<SCHRITT> skript = bis_uidl(f.ids, f.anzahl);
          if (lauf_nr == 1 || !f.gut_benannt) skript.push_back(top(1));
          skript.push_back(top(2));
          return skript;
        },
        [&](const DATEIEN& danach) {
          // A group names its mail by a non-empty id, and only mail 1 has one.
          const std::string& srv = inhalt(danach, "kolvenix.srv");
          EXPECT_EQ(kolvenix_test::VORKOMMEN(srv, "\r\n"), f.gut_benannt ? 4u : 0u) << srv;
          if (f.gut_benannt) {
            EXPECT_TRUE(srv.starts_with("+id-gut\r\n")) << srv;
          }
        });
    WOERTER vorher = woerter_der_basis(basis_vorher);
    WOERTER nachher = woerter_der_basis(inhalt(dateien, "kolvenix.bas"));
    EXPECT_EQ(nachher["pharmacy"], vorher["pharmacy"]);
    EXPECT_EQ(nachher["project"].first, vorher["project"].first + (f.gut_benannt ? 1 : 0));
  }
}

// A mail trained in one run keeps its training counted once when a later
// list leaves it out, or names it with an empty id, and the list after that
// names it again: the run in between cannot name it, but the mail is still
// on the server, and the run after it must not take it for new and train it
// a second time. Three unattended runs with the mails kept (d=0); the third
// reads mail 2 again only when the known-mail file no longer names it.
TEST_F(SitzungFehlerTest, AMailALaterListLeavesOutIsNotTrainedAgainWhenItComesBack) {
  const struct {
    const char* fall;
    std::vector<std::string> ids;  // the list of the second run
  } faelle[] = {
      {"left out of a list shorter than the count", {"1 id-gut"}},
      {"named with an empty id", {"1 id-gut", "2 "}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    const auto [basis_vorher, dateien] =
        nacheinander(3, "", [&](int lauf_nr, const DATEIEN& vorher) {
          std::vector<SCHRITT> skript =
              lauf_nr == 2 ? bis_uidl(f.ids, 2) : bis_uidl({"1 id-gut", "2 id-spam"});
          if (lauf_nr == 1) skript.push_back(top(1));
          const bool spam_bekannt =
              inhalt(vorher, "kolvenix.srv").find("id-spam") != std::string::npos;
          if (lauf_nr != 3 || !spam_bekannt) skript.push_back(top(2));
          return skript;
        });
    WOERTER vorher = woerter_der_basis(basis_vorher);
    WOERTER nachher = woerter_der_basis(inhalt(dateien, "kolvenix.bas"));
    EXPECT_EQ(nachher["pharmacy"].second, vorher["pharmacy"].second + 1);
    EXPECT_EQ(nachher["project"].first, vorher["project"].first + 1);
  }
}

// A mail trained from a read that a stall cut short, judged again from the
// menu in a later session: the judgement from the cut read trained nothing,
// so the later one withdraws nothing, and the words that another mail
// trained keep their counts.
TEST_F(SitzungFehlerTest, JudgingAgainInALaterSessionTakesBackNoOtherMailsWords) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs a build with KOLVENIX_TESTZEITEN";
  const std::string& ganz = MAIL_MIT_FREMDEN_WOERTERN;
  const std::string& bis_erste = MAIL_MIT_FREMDEN_WOERTERN_BIS_ERSTE;
  const std::vector<SCHRITT> schluss = {{"STAT", GANZ("+OK 2 200\r\n")},
                                        {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}};
  // First session, every mail asked about: mail 1, cut by the stall, good;
  // mail 2, a good mail read whole, good; "a" keeps both.
  SkriptServer erster(plus(plus(bis_uidl(), {{"TOP 1", GETEILT(ganz, {bis_erste.size()}, 1500)},
                                              {"TOP 2", GANZ(MEHRZEILIG("+OK", GUT))}}),
                           schluss));
  LAUF l = lauf(erster, "", /*fragen=*/true);
  l.umgebung = {{"KOLVENIX_ZEITTEILER", "10"}};
  l.eingabe = "a\n+\n+\na\n\n";
  ERGEBNIS e = fahren(erster, l);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, "M143 (2082)")), std::string::npos)
      << e.ausgabe;
  const WOERTER vorher = woerter_der_basis(l.dateien["kolvenix.bas"]);
  WOERTER nach_erster = woerter_der_basis(e.dateien["kolvenix.bas"]);
  EXPECT_EQ(nach_erster["project"].first, vorher.at("project").first + 1);

  // The next session: both known; mail 1 judged again from the menu, now
  // read whole, as spam; "a" keeps it.
  SkriptServer zweiter(plus(plus(bis_uidl(), {{"TOP 1", GANZ(ganz)}}), schluss));
  LAUF n = lauf(zweiter, "", /*fragen=*/true);
  n.umgebung = l.umgebung;
  ERGEBNIS z = mail_1_nochmals_spam(zweiter, n, e);
  ASSERT_FALSE(z.zeit_abgelaufen);
  WOERTER nachher = woerter_der_basis(z.dateien["kolvenix.bas"]);
  // Mail 2's good count of "project" stays; mail 1 adds its spam count.
  EXPECT_EQ(nachher["project"],
            std::make_pair(vorher.at("project").first + 1, vorher.at("project").second + 1));
  EXPECT_EQ(nachher["zither"], std::make_pair(0, 1));
}

// A mail trained in an earlier session and judged again from the menu: the
// withdrawal takes back the text read now without what y= adds to it, since
// y= may have been changed in between. Mail 1 has "foomailer" in its
// X-Mailer field, mail 2 in its body; both are trained good in the first
// session, then mail 1 is judged spam in the second one, with y=x-mailer.
TEST_F(SitzungFehlerTest, AWithdrawalOfAnEarlierSessionLeavesWhatYAddedAlone) {
  const std::vector<std::string> mit_kopffeld = {"From: anna@example.org", "X-Mailer: foomailer",
                                                 "Subject: Hello", "", "the project meeting"};
  const std::vector<std::string> mit_rumpf = {"From: bernd@example.org", "Subject: Notes", "",
                                              "foomailer notes"};
  const std::vector<SCHRITT> schluss = {{"STAT", GANZ("+OK 2 200\r\n")},
                                        {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}};
  const struct {
    const char* fall;
    std::string y_vorher;                  // y= of the first session
    std::pair<int, int> foomailer_vorher;  // good and spam count after it
    std::pair<int, int> foomailer_nachher; // after the second
  } faelle[] = {
      // Mail 2's good count stays; mail 1 adds its spam count.
      {"y= added since", "", {1, 0}, {1, 1}},
      // What y= gave to mail 1's good training stays counted.
      {"y= as before", "y=x-mailer\r\n", {2, 0}, {2, 1}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    SkriptServer erster(plus(plus(bis_uidl(), {{"TOP 1", GANZ(MEHRZEILIG("+OK", mit_kopffeld))},
                                                {"TOP 2", GANZ(MEHRZEILIG("+OK", mit_rumpf))}}),
                             schluss));
    LAUF l = lauf(erster, f.y_vorher, /*fragen=*/true);
    l.eingabe = "a\n+\n+\na\n\n";
    ERGEBNIS e = fahren(erster, l);
    ASSERT_FALSE(e.zeit_abgelaufen);
    ASSERT_EQ(erster.BEFEHLE(), befehle({"TOP 1 50", "TOP 2 50", "STAT", "QUIT"})) << e.ausgabe;
    EXPECT_EQ(woerter_der_basis(e.dateien["kolvenix.bas"])["foomailer"], f.foomailer_vorher);

    SkriptServer zweiter(plus(plus(bis_uidl(), {{"TOP 1", GANZ(MEHRZEILIG("+OK", mit_kopffeld))}}),
                              schluss));
    ERGEBNIS z = mail_1_nochmals_spam(zweiter, lauf(zweiter, "y=x-mailer\r\n", /*fragen=*/true), e);
    ASSERT_FALSE(z.zeit_abgelaufen);
    WOERTER nachher = woerter_der_basis(z.dateien["kolvenix.bas"]);
    EXPECT_EQ(nachher["foomailer"], f.foomailer_nachher);
    // The rest of mail 1's text went from good to spam.
    WOERTER vorher = woerter_der_basis(e.dateien["kolvenix.bas"]);
    EXPECT_EQ(nachher["meeting"],
              std::make_pair(vorher["meeting"].first - 1, vorher["meeting"].second + 1));
  }
}

// With y= in use in both sessions, a later withdrawal of mail 1 takes back
// only its own words: no y= value glued to the first word of a
// quoted-printable body ("foomailer" and "zither" trained as one word), and
// no From and Subject that the values pushed past a long mail's cut when it
// was trained. Mail 2 shares the word that could be taken from it; both
// are trained good, then mail 1 is judged spam in the second session.
TEST_F(SitzungFehlerTest, AWithdrawalWithYTakesBackNoWordOfAnotherMail) {
  std::vector<std::string> lang = {"From: anna@example.org", "X-Mailer: " + std::string(500, 'm'),
                                   "Subject: Quarterly", ""};
  for (int i = 0; i < 32; ++i) lang.push_back(std::string(1000, 'w'));
  lang.push_back(std::string(500, 'v'));
  const std::vector<SCHRITT> schluss = {{"STAT", GANZ("+OK 2 200\r\n")},
                                        {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}};
  const struct {
    const char* fall;
    std::vector<std::string> mail_1, mail_2;
    const char* wort;  // of both mails
  } faelle[] = {
      {"a quoted-printable body",
       {"From: anna@example.org", "X-Mailer: foomailer",
        "Content-Transfer-Encoding: quoted-printable", "", "zither=20music"},
       {"From: bernd@example.org", "Subject: Notes", "", "zither notes"},
       "zither"},
      {"a mail that reaches the cut", lang,
       {"From: anna@example.org", "Subject: Quarterly", "", "short note"}, "quarterly"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    SkriptServer erster(plus(plus(bis_uidl(), {{"TOP 1", GANZ(MEHRZEILIG("+OK", f.mail_1))},
                                                {"TOP 2", GANZ(MEHRZEILIG("+OK", f.mail_2))}}),
                             schluss));
    LAUF l = lauf(erster, "y=x-mailer\r\n", /*fragen=*/true);
    l.eingabe = "a\n+\n+\na\n\n";
    ERGEBNIS e = fahren(erster, l);
    ASSERT_EQ(erster.BEFEHLE(), befehle({"TOP 1 50", "TOP 2 50", "STAT", "QUIT"})) << e.ausgabe;
    EXPECT_EQ(woerter_der_basis(e.dateien["kolvenix.bas"])[f.wort], std::make_pair(2, 0));

    SkriptServer zweiter(
        plus(plus(bis_uidl(), {{"TOP 1", GANZ(MEHRZEILIG("+OK", f.mail_1))}}), schluss));
    ERGEBNIS z = mail_1_nochmals_spam(zweiter, lauf(zweiter, "y=x-mailer\r\n", /*fragen=*/true), e);
    // Mail 2's good count stays; mail 1's went from good to spam.
    EXPECT_EQ(woerter_der_basis(z.dateien["kolvenix.bas"])[f.wort], std::make_pair(1, 1));
  }
}

// A count that claims a million mails costs nothing beyond the ids that
// came: the table follows the list's two lines and the mails the pass
// reaches, and the run ends at the first mail the server does not have.
TEST_F(SitzungFehlerTest, ACountOfAMillionMailsCostsOnlyTheMailsThatCame) {
  std::vector<SCHRITT> skript = {{"", GANZ("+OK ready\r\n")},
                                 {"USER", GANZ("+OK\r\n")},
                                 {"PASS", GANZ("+OK logged in\r\n")},
                                 {"STAT", GANZ("+OK 1000000 100\r\n")},
                                 {"UIDL", GANZ(MEHRZEILIG("+OK", {"1 id-gut", "2 id-spam"}))},
                                 top(1),
                                 top(2),
                                 {"TOP 3", GANZ("-ERR no such message\r\n")}};
  SkriptServer millionen(skript);
  LAUF l = lauf(millionen);
  ERGEBNIS e = fahren(millionen, l);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(millionen.BEFEHLE(), befehle({"TOP 1 50", "TOP 2 50", "TOP 3 50"})) << e.ausgabe;
  EXPECT_EQ(e.status, 160) << e.ausgabe;
  // A table sized by the count would hold a million entries of some 150
  // bytes each.
  ASSERT_GT(e.hoechster_speicher_kb, 0);
  EXPECT_LT(e.hoechster_speicher_kb, 64 * 1024) << e.ausgabe;
}

// A failed id list forbids kolvenix.srv and the training for its own cycle
// only: in repeat mode the next cycle, whose list comes, trains its mails
// and writes the file. The mails stay on the server (d=0); the run is
// stopped in the wait after the second cycle.
TEST_F(SitzungFehlerTest, ARepeatCycleAfterAFailedIdListTrainsAndWritesTheFileAgain) {
  const std::vector<SCHRITT> angemeldet = {{"", GANZ("+OK ready\r\n")},
                                           {"USER", GANZ("+OK\r\n")},
                                           {"PASS", GANZ("+OK logged in\r\n")},
                                           {"STAT", GANZ("+OK 2 200\r\n")}};
  const std::vector<SCHRITT> schluss = {top(1), top(2), {"STAT", GANZ("+OK 2 200\r\n")},
                                        {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}};
  SkriptServer server(plus(plus(plus(angemeldet, {{"UIDL", GANZ("-ERR no ids\r\n")}}), schluss),
                           plus(plus(angemeldet, {{"UIDL", GANZ(MEHRZEILIG("+OK", {"1 id-gut",
                                                                                  "2 id-spam"}))}}),
                                schluss)));
  LAUF l = lauf(server, "d=0\r\ne=1\r\n");
  // The minute of the wait is a second in this build.
  l.umgebung = {{"KOLVENIX_ZEITTEILER", "60"}};
  l.dialog = {kolvenix_test::WARTEN("M154"), kolvenix_test::SIGNAL("M154", SIGTERM)};
  ERGEBNIS e = fahren(server, l);
  ASSERT_FALSE(e.zeit_abgelaufen) << e.ausgabe;
  ASSERT_EQ(e.dialogschritte, l.dialog.size()) << e.ausgabe;
  EXPECT_TRUE(server.ABWEICHUNGEN().empty()) << server.ABWEICHUNGEN().front();
  const std::vector<std::string> zyklus = {"USER kolvenix", "PASS geheim", "STAT", "UIDL",
                                           "TOP 1 50", "TOP 2 50", "STAT", "QUIT"};
  EXPECT_EQ(server.BEFEHLE(), plus_befehle(zyklus, zyklus));
  // The first cycle said that the known mails were lost.
  EXPECT_EQ(kolvenix_test::VORKOMMEN(e.ausgabe, "M42 M43"), 1u) << e.ausgabe;
  // The second cycle names both mails and trained each once.
  const std::string& srv = e.dateien["kolvenix.srv"];
  EXPECT_EQ(srv.rfind("+id-gut\r\n", 0), 0u) << srv;
  EXPECT_NE(srv.find("\r\n-id-spam\r\n"), std::string::npos) << srv;
  WOERTER vorher = woerter_der_basis(l.dateien["kolvenix.bas"]);
  WOERTER nachher = woerter_der_basis(e.dateien["kolvenix.bas"]);
  EXPECT_EQ(nachher["project"].first, vorher["project"].first + 1);
  EXPECT_EQ(nachher["pharmacy"].second, vorher["pharmacy"].second + 1);
}
