// The program as a user starts it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "console/konsole.h"
#include "kolvenix_version.h"
#include "startup/chiffre.h"
#include "tests/harness.h"
#include "tests/wortbasis_fixture.h"
#include "tests/zeitteiler.h"

using kolvenix_test::LAUF;
using kolvenix_test::STARTEN;
using kolvenix_test::TESTSPRACHDATEI;
using kolvenix_test::ZEILEN;

namespace {
const std::string BANNER =
    kolvenix_test::FARBZEILE(kolvenix::FARBE_HINWEIS, " KOLVENIX " KOLVENIX_VERSION, false);

// Today's date as the program names the day's log, "YYYYMMDD".
std::string heute() {
  char tag[16];
  const std::time_t jetzt = std::time(nullptr);
  std::strftime(tag, sizeof tag, "%Y%m%d", std::localtime(&jetzt));
  return std::string(tag);
}
}

TEST(Zyklus, StartsWithTheBannerAndEndsWithItsMask) {
  LAUF lauf;
  lauf.dateien["kolvenix.prm"] = kolvenix_test::LEERLAUFEINSTELLUNGEN();
  lauf.ordner = {"mail"};
  lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
  lauf.eingabe = "\n";
  auto e = STARTEN(lauf);
  ASSERT_FALSE(e.zeit_abgelaufen);
  auto zeilen = ZEILEN(e.ausgabe);
  ASSERT_FALSE(zeilen.empty());
  EXPECT_EQ(zeilen[0], BANNER);
  EXPECT_EQ(e.status, 0) << e.ausgabe;
}

// With the trace on (here from the first mail), the cycle's end shows the
// final prompt, the main program's exit line, the pause after it and the
// log's end; the log keeps the exit line and the empty answer to the pause,
// and is closed before its own end is traced.
TEST(Zyklus, ATracedCycleEndsWithTheMainExitLineAndItsPause) {
  using kolvenix_test::FARBZEILE;
  using kolvenix::FARBE_SPUR;
  LAUF lauf;
  lauf.dateien["kolvenix.prm"] = kolvenix_test::LEERLAUFEINSTELLUNGEN() + "z=0\r\nt=1\r\n";
  lauf.dateien["mail/1.eml"] = "Subject: x\r\n\r\nbody\r\n";
  lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
  lauf.eingabe = "\n\n\n\n\n";
  auto e = STARTEN(lauf);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.status, 2) << e.ausgabe;
  EXPECT_TRUE(e.ausgabe.ends_with(FARBZEILE(FARBE_SPUR, "<<< Zeigen_mengen:0") +
                                  FARBZEILE(kolvenix::FARBE_FRAGE, "M4", false) +
                                  FARBZEILE(FARBE_SPUR, "<<< Hauptprogramm: 0") +
                                  FARBZEILE(FARBE_SPUR, ">>> Nachbereiten_protokoll:") +
                                  FARBZEILE(FARBE_SPUR, "<<< Nachbereiten_protokoll")))
      << e.ausgabe;
  EXPECT_TRUE(kolvenix_test::TAGESLOG(e).ends_with(
      "<<< Zeigen_mengen:0\r\n<<< Hauptprogramm: 0\r\n\r\n>>> Nachbereiten_protokoll:\r\n"))
      << kolvenix_test::TAGESLOG(e);
}

TEST(Zyklus, SlashStarAtTheFinalPromptEndsWith232) {
  LAUF lauf;
  // No page prompt and no question of the session may take the answer
  // before the final prompt.
  lauf.dateien["kolvenix.prm"] = kolvenix_test::LEERLAUFEINSTELLUNGEN() + "z=0\r\n";
  lauf.ordner = {"mail"};
  lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
  lauf.eingabe = "/*\n";
  auto e = STARTEN(lauf);
  EXPECT_EQ(e.status, 232) << e.ausgabe;
}

TEST(Zyklus, ReadmeArgumentEndsWithZeroWithoutFinalPrompt) {
  LAUF lauf;
  lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
  lauf.argumente = {"-"};
  auto e = STARTEN(lauf);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(ZEILEN(e.ausgabe)[0], BANNER);
}

// A signal the starter set to be ignored stays ignored, as nohup and a
// background job expect: a closed terminal's SIGHUP neither ends the run at
// a question nor stops a rewrite, and the run goes on as if it never came.
// SIGINT and SIGTERM stop the program whatever the starter set, as the
// default SIGHUP does: 232, the colours put back on the screen, the old
// file of a rewrite whole and its temporary file gone, nothing learned. The
// signal comes from outside at the start choice (the one mail of the
// folder), or from the program itself inside the log index's rewrite (a
// test build's hook), and "b" then leaves without a pass.
TEST(Zyklus, ASignalIgnoredAtTheStartStaysIgnoredButAStopSignalStops) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs a build with KOLVENIX_TESTZEITEN";
  const struct {
    const char* fall;
    std::vector<int> ignoriert;
    int signal;
    bool beim_schreiben;
    bool endet;
  } faelle[] = {
      {"SIGHUP at its default, at the question", {}, SIGHUP, false, true},
      {"SIGHUP ignored, at the question", {SIGHUP}, SIGHUP, false, false},
      {"SIGHUP ignored, in the rewrite", {SIGHUP}, SIGHUP, true, false},
      {"SIGTERM ignored, at the question", {SIGTERM}, SIGTERM, false, true},
      {"SIGTERM ignored, in the rewrite", {SIGTERM}, SIGTERM, true, true},
      {"SIGINT and SIGHUP ignored, SIGINT at the question", {SIGINT, SIGHUP}, SIGINT, false,
       true},
  };
  const std::string frage = kolvenix_test::FARBZEILE(kolvenix::FARBE_FRAGE, "M41");
  const std::string zuruecksetzen = std::string(kolvenix::FARBE_RESET) + "\r\n";
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    LAUF lauf;
    lauf.dateien["kolvenix.prm"] = kolvenix_test::LEERLAUFEINSTELLUNGEN() + "r=1\r\nz=0\r\n";
    lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
    lauf.dateien["kolvenix.log"] = "20000101\r\n";
    lauf.dateien["mail/1.eml"] = "Subject: x\r\n\r\nbody\r\n";
    lauf.ignoriert = f.ignoriert;
    kolvenix_test::DIALOGSCHRITT start = kolvenix_test::ANTWORT(frage, "b");
    if (f.beim_schreiben)
      lauf.umgebung["KOLVENIX_HALT_BEIM_SCHREIBEN"] =
          std::to_string(f.signal) + ":kolvenix.log";
    else
      start.signal = f.signal;
    lauf.dialog = {start};
    lauf.zeitlimit_sekunden = 20;
    auto e = STARTEN(lauf);
    ASSERT_FALSE(e.zeit_abgelaufen) << e.ausgabe;
    for (const auto& [name, inhalt] : e.dateien)
      EXPECT_EQ(name.find(".neu-"), std::string::npos) << name;
    EXPECT_EQ(e.dateien.count("kolvenix.bas"), 0u);
    EXPECT_EQ(e.dateien.at("kolvenix.prm"), lauf.dateien.at("kolvenix.prm"));
    EXPECT_EQ(e.dateien.at("mail/1.eml"), lauf.dateien.at("mail/1.eml"));
    if (!f.endet) {
      // "b": no pass, then the final prompt, which the end of input passes.
      EXPECT_EQ(e.dialogschritte, 1u);
      EXPECT_EQ(e.status, 8) << e.ausgabe;
      EXPECT_TRUE(e.ausgabe.ends_with(
          kolvenix_test::FARBZEILE(kolvenix::FARBE_FRAGE, "M4", false)))
          << e.ausgabe;
      EXPECT_NE(e.dateien.at("kolvenix.log"), lauf.dateien.at("kolvenix.log"));
      continue;
    }
    EXPECT_EQ(e.status, 232) << e.ausgabe;
    EXPECT_EQ(e.dialogschritte, f.beim_schreiben ? 0u : 1u);
    if (f.beim_schreiben) {
      // The log index is the first file a cycle writes, right after its
      // banner.
      EXPECT_EQ(e.ausgabe, BANNER + "\r\n" + zuruecksetzen);
      EXPECT_EQ(e.dateien.at("kolvenix.log"), lauf.dateien.at("kolvenix.log"));
    } else {
      EXPECT_TRUE(e.ausgabe.ends_with(frage + zuruecksetzen)) << e.ausgabe;
    }
  }
}

TEST(Zyklus, SigtermEndsLikeSlashStar) {
  // Without a language file the cycle ends at the final prompt, which
  // waits for input that never comes; SIGTERM arrives there.
  LAUF lauf;
  lauf.dialog = {kolvenix_test::SIGNAL("???", SIGTERM)};
  auto e = STARTEN(lauf);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.dialogschritte, 1u);
  EXPECT_EQ(e.status, 232) << e.ausgabe;
}

// A simulation folder that is missing filters nothing: the cycle fails with
// status 160, where an empty one ends with 0 like an empty mailbox.
TEST(Zyklus, AMissingSimulationFolderIsAFailure) {
  for (bool vorhanden : {true, false}) {
    LAUF lauf;
    lauf.dateien["kolvenix.prm"] = kolvenix_test::LEERLAUFEINSTELLUNGEN();
    if (vorhanden) lauf.ordner = {"mail"};
    lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
    lauf.eingabe = "\n";
    auto e = STARTEN(lauf);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(e.status, vorhanden ? 0 : 160) << e.ausgabe;
  }
}

// The language menu refuses an over-long answer too: "2" and 100 blanks
// would have chosen English. No language is chosen yet, so the message shows
// as "???" with its location, and the menu comes again.
TEST(Zyklus, TheLanguageMenuRefusesAnOverlongAnswer) {
  LAUF lauf;
  lauf.dateien["kolvenix.txt"] =
      kolvenix_test::DATEI_LESEN(kolvenix_test::QUELLORDNER() + "/data/kolvenix.txt");
  lauf.dateien["kolvenix.prm"] = kolvenix_test::LEERLAUFEINSTELLUNGEN();
  lauf.ordner = {"mail"};
  lauf.eingabe = "2" + std::string(100, ' ') + "\n1\n\n";
  auto e = STARTEN(lauf);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.status, 0) << e.ausgabe;
  EXPECT_EQ(kolvenix_test::VORKOMMEN(e.ausgabe, "??? (6303)"), 1u) << e.ausgabe;
  EXPECT_EQ(kolvenix_test::VORKOMMEN(e.ausgabe, "2: English"), 2u) << e.ausgabe;
  // German was chosen, with the answer after the refusal.
  EXPECT_NE(e.ausgabe.find("Postfach vorher:"), std::string::npos) << e.ausgabe;
}

// A hidden line longer than one read of standard input returns (4,096
// bytes of a file): the whole line is refused as too long, and nothing of
// it may become the next answer, reach the screen or the daily log.
TEST(Zyklus, RestOfAnOverlongHiddenLineNeverBecomesTheNextAnswer) {
  const std::string sprachdatei =
      kolvenix_test::DATEI_LESEN(kolvenix_test::QUELLORDNER() + "/data/kolvenix.txt");
  // The session runs over an empty simulation folder, so no server is asked.
  const std::string anmeldung = "s=pop.example\r\nk=nutzer\r\nm=mail\r\n";
  const std::string lang = std::string(4094, 'a');
  // A base just over the smallest upper limit, so that the reduction
  // question follows the password question.
  const std::string grosse_basis = kolvenix_test::ABBILD(
      0, 1 << 20, 0, std::vector<kolvenix_test::KN>(512 * 1024 / 24 + 1));
  struct {
    const char* name;
    std::string prm;
    std::string basis;
    std::string eingabe;
    std::size_t reduktionsfragen;
  } faelle[] = {
      {"a stop in the rest", anmeldung, "", "2\n" + lang + "/*bbbbbbbbbb\ngeheim\n\n", 0},
      {"the rest before the reduction question", anmeldung + "o=500\r\nu=300\r\n",
       grosse_basis, "2\n" + lang + "GEHEIMREST\ngeheim\nno\n\n", 1},
  };
  for (const auto& f : faelle) {
    LAUF lauf;
    lauf.dateien["kolvenix.txt"] = sprachdatei;
    lauf.dateien["kolvenix.prm"] = f.prm;
    lauf.ordner = {"mail"};
    if (!f.basis.empty()) lauf.dateien["kolvenix.bas"] = f.basis;
    lauf.eingabe = f.eingabe;
    auto e = STARTEN(lauf);
    ASSERT_FALSE(e.zeit_abgelaufen) << f.name;
    EXPECT_EQ(e.status, 0) << f.name << "\n" << e.ausgabe;
    const std::string tageslog = kolvenix_test::TAGESLOG(e);
    ASSERT_FALSE(tageslog.empty()) << f.name;
    for (const char* rest : {"aaaa", "bbbb", "GEHEIM"}) {
      EXPECT_EQ(e.ausgabe.find(rest), std::string::npos) << f.name << ": " << rest;
      EXPECT_EQ(tageslog.find(rest), std::string::npos) << f.name << ": " << rest;
    }
    EXPECT_EQ(kolvenix_test::VORKOMMEN(e.ausgabe, "Reduce the word base now?"),
              f.reduktionsfragen)
        << f.name;
    // The over-long password was refused and asked for again.
    EXPECT_EQ(kolvenix_test::VORKOMMEN(e.ausgabe, "The answer is too long! (6300)"), 1u)
        << f.name << "\n" << e.ausgabe;
  }
}

// Under umask 077 no file of the program is readable by others: the files
// rewritten by rename get the umask's mode or keep that of the old file,
// as the daily log that is appended to does.
TEST(Zyklus, RewrittenFilesHonourTheUmask) {
  LAUF lauf;
  lauf.dateien["kolvenix.txt"] =
      kolvenix_test::DATEI_LESEN(kolvenix_test::QUELLORDNER() + "/data/kolvenix.txt");
  lauf.dateien["kolvenix.prm"] = "s=pop.example\r\nk=nutzer\r\no=500\r\nu=300\r\nm=mail\r\n";
  lauf.ordner = {"mail"};
  // Over the upper limit, so that the answer "yes" reduces and rewrites it.
  lauf.dateien["kolvenix.bas"] = kolvenix_test::ABBILD(
      0, 1 << 20, 0, std::vector<kolvenix_test::KN>(512 * 1024 / 24 + 1));
  lauf.eingabe = "2\ngeheim\nyes\n\n";
  const mode_t vorher = umask(077);
  auto e = STARTEN(lauf);
  umask(vorher);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.status, 0) << e.ausgabe;
  ASSERT_LT(e.dateien["kolvenix.bas"].size(), 4096u) << "the base was not reduced";
  std::size_t geprueft = 0;
  for (const auto& [name, modus] : e.modi) {
    if (name == "kolvenix.txt") continue;  // written by the test
    EXPECT_EQ(modus, 0600u) << name << " has mode " << std::oct << modus;
    ++geprueft;
  }
  // kolvenix.bas, .prm, .log, .spr, .lck and the daily log.
  EXPECT_EQ(geprueft, 6u);
}

// The files that hold nothing of the user's mail, the language cache, the
// log index and the lock, get what the umask allows, the lock too; the
// daily log stays the owner's alone.
TEST(Zyklus, FilesWithoutMailFollowTheUmask) {
  for (const mode_t maske : {000, 002, 022}) {
    SCOPED_TRACE(std::to_string(maske));
    LAUF lauf;
    lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
    lauf.dateien["kolvenix.prm"] = kolvenix_test::LEERLAUFEINSTELLUNGEN() + "r=0\r\nz=0\r\n";
    lauf.ordner = {"mail"};
    lauf.umask = maske;
    auto e = STARTEN(lauf);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(e.status, 0) << e.ausgabe;
    const unsigned frei = 0666u & ~static_cast<unsigned>(maske);
    for (const char* name : {"kolvenix.spr", "kolvenix.log", "kolvenix.lck"}) {
      ASSERT_EQ(e.modi.count(name), 1u) << name;
      EXPECT_EQ(e.modi[name], frei) << name << " has mode " << std::oct << e.modi[name];
    }
    std::size_t tageslogs = 0;
    for (const auto& [name, modus] : e.modi) {
      if (name == "kolvenix.log" || !name.ends_with(".log")) continue;
      EXPECT_EQ(modus, 0600u) << name << " has mode " << std::oct << modus;
      ++tageslogs;
    }
    EXPECT_EQ(tageslogs, 1u);
  }
}

// What a stop that no handler sees (SIGKILL) leaves between a temporary
// file's creation and its rename: a start removes the program's own
// temporary files from the data folder and the folder "mail", and leaves
// every other file. Simulation mode reads none of them as a mail, also in a
// folder it does not clear; a file of the user's that only looks like one
// is a mail.
TEST(Zyklus, AStartRemovesTheLeftoversOfAKilledRunAndReadsNoneAsAMail) {
  const std::string mail = "From: a@example.org\r\nSubject: Ganz\r\n\r\nquokka\r\n";
  const std::string halb = "From: b@example.org\r\nSubject: Halb\r\n\r\nzebu";
  const std::vector<std::string> reste = {
      "kolvenix.bas.neu-Ab12Cd", "kolvenix.srv.neu-9zYx8W", "kolvenix.n.neu-000000",
      "kolvenix.log.neu-qwertz", "kolvenix.prm.neu-QWERTZ", "kolvenix.spr.neu-a1b2c3",
      "mail/20240301.002.neu-x9Y8z7", "mail/20240301._1000.neu-Ab12Cd"};
  // Names only like them: not the program's files, or not its temporary form.
  const std::vector<std::string> fremde = {
      "kolvenix.bas.backup",     "kolvenix.bas.neu-Ab12C",  "kolvenix.bas.neu-Ab12Cde",
      "kolvenix.bas.neu-Ab12C!", "kolvenix.alt.neu-Ab12Cd", "notizen.neu-Ab12Cd"};
  const std::vector<std::string> fremde_mails = {"20240301.001", "brief.neu-Ab12Cd",
                                                 "20240301.0021.neu-Ab12Cd"};
  for (const std::string ordner : {"mail", "spam", "ok"}) {
    SCOPED_TRACE(ordner);
    LAUF lauf;
    lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
    lauf.dateien["kolvenix.prm"] =
        kolvenix_test::TESTEINSTELLUNGEN() + "m=" + ordner + "\r\nr=0\r\nz=0\r\n";
    for (const std::string& name : reste) lauf.dateien[name] = halb;
    for (const std::string& name : fremde) lauf.dateien[name] = halb;
    for (const std::string& name : fremde_mails) lauf.dateien[ordner + "/" + name] = mail;
    lauf.dateien[ordner + "/20240301.003.neu-Ab12Cd"] = halb;
    auto e = STARTEN(lauf);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_NE(e.ausgabe.find(kolvenix_test::FARBZEILE(kolvenix::FARBE_HINWEIS,
                                                      "3 M31 \"" + ordner + "\"!")),
              std::string::npos)
        << e.ausgabe;
    EXPECT_EQ(e.ausgabe.find("Halb"), std::string::npos) << e.ausgabe;
    for (const std::string& name : reste) EXPECT_EQ(e.dateien.count(name), 0u) << name;
    for (const std::string& name : fremde) EXPECT_EQ(e.dateien[name], halb) << name;
    for (const std::string& name : fremde_mails) EXPECT_EQ(e.dateien[ordner + "/" + name], mail);
    // Only the folder "mail" is the program's own.
    EXPECT_EQ(e.dateien.count(ordner + "/20240301.003.neu-Ab12Cd"), ordner == "mail" ? 0u : 1u);
  }
}

// The settings file named on the command line and the language cache have
// folders of their own when v= names another: their leftovers are removed
// there, and only theirs.
TEST(Zyklus, AStartRemovesTheLeftoversOfTheSettingsFileAndTheCacheInTheirFolders) {
  const std::string halb = "halb";
  const std::vector<std::string> reste = {"conf/eigene.prm.neu-Ab12Cd", "kolvenix.spr.neu-a1b2c3",
                                          "daten/kolvenix.bas.neu-Ab12Cd"};
  const std::vector<std::string> fremde = {"conf/kolvenix.bas.neu-Ab12Cd",
                                           "kolvenix.bas.neu-Ab12Cd", "conf/andere.prm.neu-Ab12Cd"};
  LAUF lauf;
  lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
  lauf.dateien["conf/eigene.prm"] =
      kolvenix_test::LEERLAUFEINSTELLUNGEN() + "v=daten\r\nr=0\r\nz=0\r\n";
  lauf.ordner = {"daten/mail"};
  lauf.argumente = {"conf/eigene.prm"};
  for (const std::string& name : reste) lauf.dateien[name] = halb;
  for (const std::string& name : fremde) lauf.dateien[name] = halb;
  auto e = STARTEN(lauf);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.status, 0) << e.ausgabe;
  for (const std::string& name : reste) EXPECT_EQ(e.dateien.count(name), 0u) << name;
  for (const std::string& name : fremde) EXPECT_EQ(e.dateien[name], halb) << name;
}

// Started with standard input and output closed (as "kolvenix <&- >&-"
// does), and with standard error closed as well: the files the program
// opens never take their numbers. The daily log holds its own lines only,
// never a screen line with its colour codes. With questions asked (r=1) and
// input closed, the first question (the start choice, for the one mail)
// meets the end of input and ends the run as "/*" does, with nothing
// learned and no file lost. The lock file, which stays open through the
// run, holds answers here: a question that read them from it (the number
// of the closed input) would run the pass.
TEST(Zyklus, ClosedStandardDescriptorsAreNoFileOfTheProgram) {
  const struct {
    std::vector<int> geschlossen;
    bool fragen;
  } faelle[] = {{{0, 1}, false}, {{1}, false}, {{0, 1, 2}, false}, {{0, 2}, true}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::PrintToString(f.geschlossen));
    LAUF lauf;
    lauf.dateien["kolvenix.prm"] =
        kolvenix_test::LEERLAUFEINSTELLUNGEN() + (f.fragen ? "r=1\r\n" : "r=0\r\n");
    lauf.ordner = {"mail"};
    lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
    lauf.dateien["kolvenix.lck"] = "a\n\n\n\n\n";
    if (f.fragen) lauf.dateien["mail/1.eml"] = "Subject: x\r\n\r\nbody\r\n";
    lauf.geschlossen = f.geschlossen;
    auto e = STARTEN(lauf);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(e.status, f.fragen ? 232 : 0) << e.ausgabe;
    const std::string log = kolvenix_test::TAGESLOG(e);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.find('\x1b'), std::string::npos) << log;
    EXPECT_EQ(kolvenix_test::VORKOMMEN(log, " KOLVENIX "), 1u) << log;
    EXPECT_EQ(e.dateien.at("kolvenix.prm"), lauf.dateien.at("kolvenix.prm"));
    EXPECT_EQ(e.dateien.at("kolvenix.lck"), lauf.dateien.at("kolvenix.lck"));
    if (!f.fragen) continue;
    EXPECT_TRUE(log.ends_with("M38\r\nM39\r\nM40\r\nM41\r\n")) << log;
    EXPECT_EQ(e.dateien.count("kolvenix.bas"), 0u);
    EXPECT_EQ(e.dateien.at("mail/1.eml"), lauf.dateien.at("mail/1.eml"));
  }
}

// A daily log that loses its lines (a full disk: here the day's log is
// /dev/full, where every write fails with ENOSPC) has lost the record of
// what the run judged: the screen says so once, the pass goes on, and the
// run ends with 160 where it would have ended with 4 (one mail undecided).
TEST(Zyklus, ADailyLogThatLosesItsLinesMakesTheRunAFailure) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "needs /dev/full";
  for (bool voll : {false, true}) {
    SCOPED_TRACE(voll ? "full" : "writable");
    LAUF lauf;
    lauf.dateien["kolvenix.prm"] = kolvenix_test::LEERLAUFEINSTELLUNGEN() + "r=0\r\n";
    lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
    lauf.dateien["mail/20270101.001"] = "From: a@example.org\r\nSubject: Hi\r\n\r\nhello there\r\n";
    const std::string tag = heute();
    if (voll) lauf.links[tag + ".log"] = "/dev/full";
    auto e = STARTEN(lauf);
    ASSERT_FALSE(e.zeit_abgelaufen);
    if (heute() != tag) GTEST_SKIP() << "the day changed during the run";
    const std::string meldung =
        kolvenix_test::FARBZEILE(kolvenix::FARBE_MELDUNG, "M167 (1071)");
    EXPECT_EQ(kolvenix_test::VORKOMMEN(e.ausgabe, meldung), voll ? 1u : 0u) << e.ausgabe;
    // The mail was still judged, and the run went to its end.
    EXPECT_NE(e.ausgabe.find("M148"), std::string::npos) << e.ausgabe;
    EXPECT_EQ(e.status, voll ? 160 : 4) << e.ausgabe;
  }
}

// Today's log name taken by a FIFO (or a link to one) is no log to append
// to: opening it for writing would wait for a reader that never comes, and
// a run from cron would hang there with the data folder locked. The run
// ends as with a log that cannot be opened, a failure, and leaves the FIFO.
TEST(Zyklus, AFifoInPlaceOfTheDailyLogDoesNotHangTheRun) {
  for (bool als_link : {false, true}) {
    SCOPED_TRACE(als_link ? "a link to a FIFO" : "a FIFO");
    LAUF lauf;
    lauf.dateien["kolvenix.prm"] = kolvenix_test::LEERLAUFEINSTELLUNGEN() + "r=0\r\n";
    lauf.dateien["kolvenix.txt"] = TESTSPRACHDATEI();
    lauf.dateien["mail/20270101.001"] = "From: a@example.org\r\nSubject: Hi\r\n\r\nhello there\r\n";
    const std::string tag = heute();
    if (als_link) {
      lauf.knoten["rohr"] = 'p';
      lauf.links[tag + ".log"] = "rohr";
    } else {
      lauf.knoten[tag + ".log"] = 'p';
    }
    lauf.zeitlimit_sekunden = 10;
    auto e = STARTEN(lauf);
    if (heute() != tag) GTEST_SKIP() << "the day changed during the run";
    ASSERT_FALSE(e.zeit_abgelaufen) << e.ausgabe;
    EXPECT_EQ(e.status, 160) << e.ausgabe;
    EXPECT_EQ(e.knoten[als_link ? "rohr" : tag + ".log"], 'p');
  }
}
