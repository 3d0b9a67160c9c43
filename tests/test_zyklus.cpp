// The program as a user starts it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "startup/chiffre.h"
#include "tests/harness.h"

using kolvenix_test::LAUF;
using kolvenix_test::STARTEN;
using kolvenix_test::TESTSPRACHDATEI;
using kolvenix_test::ZEILEN;

namespace {
const std::string BANNER = "\x1b[1;37m KOLVENIX 3.2.3\x1b[0;37;40m";

}

TEST(Zyklus, StartsWithTheBannerAndEndsWithItsMask) {
  LAUF lauf;
  lauf.dateien["kolvenix.prm"] = kolvenix_test::TESTEINSTELLUNGEN();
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
  // No page prompt may take the answer before the final prompt.
  lauf.dateien["kolvenix.prm"] = kolvenix_test::TESTEINSTELLUNGEN() + "z=0\r\n";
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

TEST(Zyklus, SigtermEndsLikeSlashStar) {
  // The final prompt waits on a pipe that never delivers; the test harness
  // cannot send signals mid-run, so this runs the binary by hand.
  int ein[2];
  ASSERT_EQ(pipe(ein), 0);
  pid_t kind = fork();
  if (kind == 0) {
    dup2(ein[0], 0);
    close(ein[1]);
    int leer = open("/dev/null", O_WRONLY);
    dup2(leer, 1);
    char ordner[] = "/tmp/kolvenix-sig-XXXXXX";
    if (mkdtemp(ordner) == nullptr || chdir(ordner) != 0) _exit(250);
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
