// Whole sessions against the scripted server: failures before the pass,
// during it, during the deletion and after it, with the commands the server
// received.
// After a failure no further command is sent: no DELE, no QUIT, so the
// server deletes nothing. Only a failed id list lets the session go on,
// without the known mails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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
std::vector<SCHRITT> bis_uidl() {
  return {{"", GANZ("+OK ready\r\n")},
          {"USER", GANZ("+OK\r\n")},
          {"PASS", GANZ("+OK logged in\r\n")},
          {"STAT", GANZ("+OK 2 200\r\n")},
          {"UIDL", GANZ(MEHRZEILIG("+OK", {"1 id-gut", "2 id-spam"}))}};
}
SCHRITT top(int n) {
  return {"TOP " + std::to_string(n), GANZ(MEHRZEILIG("+OK", n == 1 ? GUT : SPAM))};
}
std::vector<SCHRITT> plus(std::vector<SCHRITT> a, const std::vector<SCHRITT>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Replies that go on far past what a mail's header and first lines or an id
// list hold, each followed by its end line in the end: a mail's body of
// 200000 lines, a header of 12 MiB, the id list over and over again, one
// id line of 8 MiB.
const std::string BEGINN = "+OK\r\nSubject: endless\r\n";
const std::string FUELLZEILE = "X-Filler: " + std::string(52, 'f') + "\r\n";
std::string rumpf_ohne_ende() { return UEBERLANG(BEGINN + "\r\n", "more and more\r\n", 200000); }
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

class SitzungFehlerTest : public kolvenix_test::DurchgangTest {
 protected:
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
  LAUF lauf(const SkriptServer& server, const std::string& zusatz = "") {
    LAUF l;
    l.dateien = {{"kolvenix.txt", kolvenix_test::TESTSPRACHDATEI()},
                 {"kolvenix.prm", "s=" + server.HOST() + ":" + std::to_string(server.PORT()) +
                                      "\r\nk=kolvenix\r\np=" + ENCRYPT("geheim", SCHLUESSEL) +
                                      "\r\nr=0\r\na=40\r\nl=60\r\nz=0\r\n" + zusatz},
                 {"kolvenix.bas", basis()}};
    l.umgebung = {{"KOLVENIX_ZEITTEILER", "1000"}};
    return l;
  }
};

// Each step before the pass failing in each way a server can make it fail.
// A failed connect, log-in or count ends the session with nothing sent
// after it; a failed id list only costs the known mails: the pass runs, the
// spam is deleted and the word base saved, but kolvenix.srv is not written.
TEST_F(SitzungFehlerTest, EachStepBeforeThePassFailing) {
  const bool zeiten = kolvenix_test::ZeitTeiler::WIRKT();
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
                               FARBZEILE(FARBE_MELDUNG, "M53 (2088)");
  const int alle = RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_GELOESCHT;
  const struct {
    const char* fall;
    std::vector<SCHRITT> skript;
    bool wartet;
    int status;
    std::vector<std::string> gesendet;
    std::string meldungen;
    bool gesichert;
  } faelle[] = {
      {"greeting -ERR", {{"", GANZ("-ERR busy\r\n")}}, false, 32, {},
       FARBZEILE(FARBE_MELDUNG, "M47 (1695)"), false},
      {"closed before the greeting", {{"", {}, DANACH::SCHLIESSEN}}, false, 32, {},
       FARBZEILE(FARBE_MELDUNG, "M47 (1695)"), false},
      {"greeting never comes", {{"", {}, DANACH::HAENGEN}}, true, 32, {},
       FARBZEILE(FARBE_MELDUNG, "M143 (1690)"), false},
      {"USER refused", plus(gruss, {{"USER", GANZ("-ERR who?\r\n")}}), false, 96,
       {"USER kolvenix"}, FARBZEILE(FARBE_MELDUNG, "M50 (1743)"), false},
      {"PASS refused",
       plus(gruss, {{"USER", GANZ("+OK\r\n")}, {"PASS", GANZ("-ERR [AUTH] wrong\r\n")}}), false,
       96, {"USER kolvenix", "PASS geheim"}, FARBZEILE(FARBE_MELDUNG, "M50 (1743)"), false},
      {"PASS never answered",
       plus(gruss, {{"USER", GANZ("+OK\r\n")}, {"PASS", {}, DANACH::HAENGEN}}), true, 96,
       {"USER kolvenix", "PASS geheim"}, FARBZEILE(FARBE_MELDUNG, "M143 (1738)"), false},
      {"STAT refused", plus(angemeldet, {{"STAT", GANZ("-ERR\r\n")}}), false, 0,
       {"USER kolvenix", "PASS geheim", "STAT"}, FARBZEILE(FARBE_MELDUNG, "M53 (1798)"), false},
      {"STAT count below 0", plus(angemeldet, {{"STAT", GANZ("+OK -2 200\r\n")}}), false, 0,
       {"USER kolvenix", "PASS geheim", "STAT"}, FARBZEILE(FARBE_MELDUNG, "M53 (1798)"), false},
      {"STAT closed mid-reply", plus(angemeldet, {{"STAT", GANZ("+OK 2"), DANACH::SCHLIESSEN}}),
       false, 0, {"USER kolvenix", "PASS geheim", "STAT"},
       FARBZEILE(FARBE_MELDUNG, "M53 (1798)"), false},
      {"UIDL refused", plus(plus(gezaehlt, {{"UIDL", GANZ("-ERR no ids\r\n")}}), durchgang),
       false, alle, befehle(nach_uidl), zusammenfuehrung, true},
      {"UIDL line without a number",
       plus(plus(gezaehlt, {{"UIDL", GANZ(MEHRZEILIG("+OK", {"1 id-gut", "x id-spam", "3 id"}))}}),
            durchgang),
       false, alle, befehle(nach_uidl), FARBZEILE(FARBE_MELDUNG, "M54 (1860)") + zusammenfuehrung,
       true},
      {"UIDL number beyond the count",
       plus(plus(gezaehlt, {{"UIDL", GANZ(MEHRZEILIG("+OK", {"1 id-gut", "7 id-spam"}))}}),
            durchgang),
       false, alle, befehle(nach_uidl), FARBZEILE(FARBE_MELDUNG, "M54 (1830)") + zusammenfuehrung,
       true},
      {"UIDL closed mid-list",
       plus(gezaehlt, {{"UIDL", GANZ("+OK\r\n1 id-gut\r\n2 id"), DANACH::SCHLIESSEN}}), false, 0,
       befehle({}), verloren, false},
      {"UIDL never answered", plus(gezaehlt, {{"UIDL", {}, DANACH::HAENGEN}}), true, 0,
       befehle({}), FARBZEILE(FARBE_MELDUNG, "M143 (1852)") + verloren, false},
      // A list that goes on is given up like one that stops.
      {"UIDL list without end", plus(gezaehlt, {{"UIDL", GANZ(liste_ohne_ende())}}), false, 0,
       befehle({}), FARBZEILE(FARBE_MELDUNG, "M143 (1882)") + verloren, false},
      // Whether the id reader refuses the rest of the cut line first or the
      // bound ends the list, the connection is given up.
      {"UIDL line without end", plus(gezaehlt, {{"UIDL", GANZ(kennung_ohne_ende())}}), false, 0,
       befehle({}), verloren, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    if (f.wartet && !zeiten) continue;
    SkriptServer server(f.skript);
    LAUF l = lauf(server);
    ERGEBNIS e = fahren(server, l);
    if (e.zeit_abgelaufen) continue;
    EXPECT_EQ(server.BEFEHLE(), f.gesendet) << e.ausgabe;
    EXPECT_TRUE(server.ABWEICHUNGEN().empty()) << server.ABWEICHUNGEN().front();
    EXPECT_EQ(e.status, f.status) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(f.meldungen), std::string::npos) << e.ausgabe;
    // No known mail is ever written here; the learning only once the
    // session was committed.
    EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
    if (f.gesichert) {
      EXPECT_EQ(e.dateien["kolvenix.alt"], l.dateien["kolvenix.bas"]);
      EXPECT_NE(e.dateien["kolvenix.bas"], l.dateien["kolvenix.bas"]);
    } else {
      EXPECT_EQ(e.dateien["kolvenix.bas"], l.dateien["kolvenix.bas"]);
      EXPECT_EQ(e.dateien.count("kolvenix.alt"), 0u);
    }
  }
}

TEST_F(SitzungFehlerTest, AFailureDuringThePassEndsTheSession) {
  const bool zeiten = kolvenix_test::ZeitTeiler::WIRKT();
  const struct {
    const char* fall;
    std::vector<SCHRITT> skript;
    bool wartet;
    std::vector<std::string> gesendet;
    std::string meldung;
  } faelle[] = {
      {"TOP refused",
       plus(bis_uidl(), {top(1), {"TOP 2", GANZ("-ERR no such message\r\n")}}),
       false,
       befehle({"TOP 1 50", "TOP 2 50"}),
       "M53 (2088)"},
      {"closed in the middle of a mail",
       plus(bis_uidl(), {top(1), {"TOP 2", GANZ("+OK\r\nSubject: x\r\n\r\nbod"), DANACH::SCHLIESSEN}}),
       false,
       befehle({"TOP 1 50", "TOP 2 50"}),
       "M53 (2075)"},
      {"TOP never answered",
       plus(bis_uidl(), {{"TOP 1", GANZ(""), DANACH::HAENGEN}}),
       true,
       befehle({"TOP 1 50"}),
       "M143 (2098)"},
      {"a mail stops in the middle",
       plus(bis_uidl(), {{"TOP 1", GANZ("+OK\r\nSubject: x\r\n\r\nline\r\n"), DANACH::HAENGEN}}),
       true,
       befehle({"TOP 1 50"}),
       "M143 (2082)"},
      // A mail that goes on is given up like one that stops.
      {"a mail's body without end",
       plus(bis_uidl(), {{"TOP 1", GANZ(rumpf_ohne_ende())}}),
       false,
       befehle({"TOP 1 50"}),
       "M143 (2082)"},
      {"a mail's header without end",
       plus(bis_uidl(), {{"TOP 1", GANZ(kopf_ohne_ende())}}),
       false,
       befehle({"TOP 1 50"}),
       "M143 (2098)"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    if (f.wartet && !zeiten) continue;
    SkriptServer server(f.skript);
    LAUF l = lauf(server);
    ERGEBNIS e = fahren(server, l);
    if (e.zeit_abgelaufen) continue;
    EXPECT_EQ(server.BEFEHLE(), f.gesendet) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, f.meldung)), std::string::npos)
        << e.ausgabe;
    // Nothing of the session is kept.
    EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
    EXPECT_EQ(e.dateien["kolvenix.bas"], l.dateien["kolvenix.bas"]);
    EXPECT_EQ(e.status, 0);
  }
}

// With n=1 the lines of a mail that goes on are kept only up to where it is
// given up: the header and the 50 body lines asked for, or so much of a
// header as a real mail may have. The mail was read as far as it went; the
// "plu" list makes it good without training, so its lines are saved.
TEST_F(SitzungFehlerTest, AMailWithoutEndKeepsABoundedSavedFile) {
  const struct {
    const char* fall;
    std::string antwort;
    std::string meldung;
  } faelle[] = {
      {"body without end", rumpf_ohne_ende(), "M143 (2082)"},
      {"header without end", kopf_ohne_ende(), "M143 (2098)"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    SkriptServer server(plus(bis_uidl(), {{"TOP 1", GANZ(f.antwort)}}));
    LAUF l = lauf(server, "n=1\r\n");
    l.dateien["kolvenix.plu"] = "subject:endless\r\n";
    ERGEBNIS e = fahren(server, l);
    if (e.zeit_abgelaufen) continue;
    EXPECT_EQ(server.BEFEHLE(), befehle({"TOP 1 50"})) << e.ausgabe.substr(0, 3000);
    EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, f.meldung)), std::string::npos);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
    EXPECT_EQ(e.dateien["kolvenix.bas"], l.dateien["kolvenix.bas"]);
    std::vector<std::string> gespeichert;
    for (const auto& [name, inhalt] : e.dateien)
      if (name.starts_with("mail/")) gespeichert.push_back(inhalt);
    EXPECT_EQ(gespeichert.size(), 1u);
    if (gespeichert.size() != 1) continue;
    const std::string& datei = gespeichert[0];
    if (f.antwort == rumpf_ohne_ende()) {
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

TEST_F(SitzungFehlerTest, AFailedDeletionSendsNoQuit) {
  const bool zeiten = kolvenix_test::ZeitTeiler::WIRKT();
  const struct {
    const char* fall;
    SCHRITT dele;
    bool wartet;
    std::string meldungen;
  } faelle[] = {
      {"DELE refused", {"DELE 2", GANZ("-ERR locked\r\n")}, false,
       FARBZEILE(FARBE_MELDUNG, "M72 (2551)")},
      {"DELE never answered", {"DELE 2", GANZ(""), DANACH::HAENGEN}, true,
       FARBZEILE(FARBE_MELDUNG, "M143 (2541)") + FARBZEILE(FARBE_MELDUNG, "M72 (2551)")},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    if (f.wartet && !zeiten) continue;
    SkriptServer server(plus(bis_uidl(), {top(1), top(2), f.dele}));
    LAUF l = lauf(server);
    ERGEBNIS e = fahren(server, l);
    if (e.zeit_abgelaufen) continue;
    EXPECT_EQ(server.BEFEHLE(), befehle({"TOP 1 50", "TOP 2 50", "DELE 2"})) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(f.meldungen), std::string::npos) << e.ausgabe;
    EXPECT_EQ(e.dateien.count("kolvenix.srv"), 0u);
    EXPECT_EQ(e.dateien["kolvenix.bas"], l.dateien["kolvenix.bas"]);
    // Nothing was deleted, so the bit is not set; the counts are.
    EXPECT_EQ(e.status, RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT);
  }
}

TEST_F(SitzungFehlerTest, AfterTheKnownMailFileTheWordBaseIsSavedWhateverFollows) {
  const struct {
    const char* fall;
    std::vector<SCHRITT> ende;
    std::vector<std::string> gesendet;
    std::string meldung;
    int status;
  } faelle[] = {
      {"second count refused",
       {{"STAT", GANZ("-ERR\r\n")}},
       {"DELE 2", "STAT"},
       "M53 (1798)",
       RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT},
      {"QUIT refused",
       {{"STAT", GANZ("+OK 1 100\r\n")}, {"QUIT", GANZ("-ERR\r\n")}},
       {"DELE 2", "STAT", "QUIT"},
       "M82 (2728)",
       RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT},
      {"everything accepted",
       {{"STAT", GANZ("+OK 1 100\r\n")}, {"QUIT", GANZ("+OK bye\r\n"), DANACH::SCHLIESSEN}},
       {"DELE 2", "STAT", "QUIT"},
       "",
       RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_GELOESCHT},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    std::vector<SCHRITT> skript = plus(bis_uidl(), {top(1), top(2), {"DELE 2", GANZ("+OK\r\n")}});
    SkriptServer server(plus(skript, f.ende));
    LAUF l = lauf(server);
    ERGEBNIS e = fahren(server, l);
    if (e.zeit_abgelaufen) continue;
    std::vector<std::string> erwartet = befehle({"TOP 1 50", "TOP 2 50"});
    erwartet.insert(erwartet.end(), f.gesendet.begin(), f.gesendet.end());
    EXPECT_EQ(server.BEFEHLE(), erwartet) << e.ausgabe;
    if (!f.meldung.empty()) {
      EXPECT_NE(e.ausgabe.find(FARBZEILE(FARBE_MELDUNG, f.meldung)), std::string::npos)
          << e.ausgabe;
    }
    EXPECT_EQ(e.status, f.status) << e.ausgabe;
    // Mail 2 was deleted and is not remembered; mail 1 is.
    EXPECT_EQ(e.dateien["kolvenix.srv"],
              "+id-gut\r\nbernd@example.org\r\n\r\nMeeting\r\n");
    // The learning of the session is saved with the file, the old base kept.
    WOERTER vorher = woerter_der_basis(l.dateien["kolvenix.bas"]);
    WOERTER nachher = woerter_der_basis(e.dateien["kolvenix.bas"]);
    EXPECT_EQ(nachher["pharmacy"].second, vorher["pharmacy"].second + 1);
    EXPECT_EQ(nachher["project"].first, vorher["project"].first + 1);
    EXPECT_EQ(e.dateien["kolvenix.alt"], l.dateien["kolvenix.bas"]);
  }
}

}  // namespace
