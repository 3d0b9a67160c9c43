// The program as a user starts it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "console/konsole.h"
#include "kolvenix_version.h"
#include "startup/chiffre.h"
#include "tests/harness.h"
#include "tests/ordner_fixture.h"
#include "tests/wortbasis_fixture.h"

using kolvenix_test::LAUF;
using kolvenix_test::STARTEN;
using kolvenix_test::TESTSPRACHDATEI;
using kolvenix_test::ZEILEN;

namespace {
const std::string BANNER = kolvenix_test::ZEILE(kolvenix::FARBE_HINWEIS, " KOLVENIX " KOLVENIX_VERSION, false);

// A run by hand, where the harness cannot go, works in the fixture's folder.
using ZyklusVonHand = kolvenix_test::OrdnerTest;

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

TEST_F(ZyklusVonHand, SigtermEndsLikeSlashStar) {
  // The final prompt waits on a pipe that never delivers; the test harness
  // cannot send signals mid-run, so this runs the binary by hand.
  const std::string arbeitsordner = ordner.string();
  int ein[2];
  ASSERT_EQ(pipe(ein), 0);
  pid_t kind = fork();
  if (kind == 0) {
    dup2(ein[0], 0);
    close(ein[1]);
    int leer = open("/dev/null", O_WRONLY);
    dup2(leer, 1);
    if (chdir(arbeitsordner.c_str()) != 0) _exit(250);
    execl(KOLVENIX_PROGRAMM, KOLVENIX_PROGRAMM, (char*)nullptr);
    _exit(251);
  }
  close(ein[0]);
  usleep(300000);
  kill(kind, SIGTERM);
  int status = 0;
  waitpid(kind, &status, 0);
  close(ein[1]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 232);
}

// A hidden line longer than one read of standard input returns (4,096
// bytes of a file): the whole line is the password, nothing after its first
// 300 bytes may become the next answer, reach the screen or the daily log.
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
      {"a stop in the rest", anmeldung, "", "2\n" + lang + "/*bbbbbbbbbb\n\n", 0},
      {"the rest before the reduction question", anmeldung + "o=500\r\nu=300\r\n",
       grosse_basis, "2\n" + lang + "GEHEIMREST\nno\n\n", 1},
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
    std::string tageslog;
    for (const auto& [name, inhalt] : e.dateien)
      if (name.size() == 12 && name.substr(8) == ".log" && name != "kolvenix.log")
        tageslog = inhalt;
    ASSERT_FALSE(tageslog.empty()) << f.name;
    for (const char* rest : {"aaaa", "bbbb", "GEHEIM"}) {
      EXPECT_EQ(e.ausgabe.find(rest), std::string::npos) << f.name << ": " << rest;
      EXPECT_EQ(tageslog.find(rest), std::string::npos) << f.name << ": " << rest;
    }
    std::size_t fragen = 0;
    for (std::size_t p = e.ausgabe.find("Reduce the word base now?");
         p != std::string::npos; p = e.ausgabe.find("Reduce the word base now?", p + 1))
      ++fragen;
    EXPECT_EQ(fragen, f.reduktionsfragen) << f.name;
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
  // kolvenix.bas, .prm, .log, .spr and the daily log.
  EXPECT_EQ(geprueft, 5u);
}
