// The program on a real terminal: a pseudo-terminal with a UTF-8 locale, as
// a user at a console would run it. Needs no display; runs in CI.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "console/konsole.h"
#include "tests/harness.h"

namespace fs = std::filesystem;
using namespace kolvenix_test;

namespace {

// A program run on the slave side of a pseudo-terminal; the test reads the
// screen from the master and types into it.
class TERMINALLAUF {
 public:
  explicit TERMINALLAUF(const fs::path& ordner) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_name_ = ptsname(master_);
    kind_ = fork();
    if (kind_ == 0) {
      setsid();
      int slave = open(slave_name_.c_str(), O_RDWR);
      if (slave < 0) _exit(250);
      dup2(slave, 0);
      dup2(slave, 1);
      dup2(slave, 2);
      if (chdir(ordner.c_str()) != 0) _exit(251);
      setenv("LANG", "C.UTF-8", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      execl(KOLVENIX_PROGRAMM, KOLVENIX_PROGRAMM, (char*)nullptr);
      _exit(252);
    }
    // A second handle on the slave, to look at its settings.
    slave_ = open(slave_name_.c_str(), O_RDWR | O_NOCTTY);
  }
  ~TERMINALLAUF() {
    if (kind_ > 0 && !beendet_) {
      kill(kind_, SIGKILL);
      waitpid(kind_, nullptr, 0);
    }
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  bool gestartet() const { return kind_ > 0 && slave_ >= 0; }

  // Reads the screen until `text` has appeared (true) or 10 s have passed.
  bool warten_auf(const std::string& text) {
    auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (bildschirm_.find(text, gelesen_bis_) == std::string::npos) {
      auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
          ende - std::chrono::steady_clock::now());
      if (rest.count() <= 0) return false;
      struct pollfd p = {master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(rest.count())) <= 0) return false;
      char block[4096];
      ssize_t n = read(master_, block, sizeof block);
      if (n <= 0) return false;  // the program has ended
      bildschirm_.append(block, static_cast<std::size_t>(n));
    }
    gelesen_bis_ = bildschirm_.find(text, gelesen_bis_) + text.size();
    return true;
  }
  void tippen(const std::string& text) {
    ASSERT_EQ(write(master_, text.data(), text.size()),
              static_cast<ssize_t>(text.size()));
  }
  bool echo_an() {
    struct termios t;
    if (tcgetattr(slave_, &t) != 0) return false;
    return (t.c_lflag & ECHO) != 0;
  }
  int status() {
    int s = 0;
    waitpid(kind_, &s, 0);
    beendet_ = true;
    return WIFEXITED(s) ? WEXITSTATUS(s) : -1;
  }
  const std::string& bildschirm() const { return bildschirm_; }
  std::string seit(std::size_t stelle) const { return bildschirm_.substr(stelle); }
  std::size_t stand() const { return gelesen_bis_; }

 private:
  int master_ = -1;
  int slave_ = -1;
  pid_t kind_ = -1;
  bool beendet_ = false;
  std::string slave_name_;
  std::string bildschirm_;
  std::size_t gelesen_bis_ = 0;
};

// The test language file with umlauts in the three questions of the
// settings reader, and a code-page arrowhead below the blank in the first.
std::string sprachdatei_mit_umlauten() {
  std::string datei = TESTSPRACHDATEI();
  auto ersetzen = [&](const std::string& alt, const std::string& neu) {
    datei.replace(datei.find(alt), alt.size(), neu);
  };
  ersetzen("1 M94\r\n", "1 \x10 Server f\x81r M94:\r\n");
  ersetzen("1 M95\r\n", "1 Benutzer M95:\r\n");
  ersetzen("1 M96\r\n", "1 Kennw\x94rter M96:\r\n");
  return datei;
}

}  // namespace

TEST(Terminal, Utf8ScreenAndHiddenAnswer) {
  char vorlage[] = "/tmp/kolvenix-tty-XXXXXX";
  ASSERT_NE(mkdtemp(vorlage), nullptr);
  fs::path ordner = vorlage;
  {
    std::string datei = sprachdatei_mit_umlauten();
    FILE* f = fopen((ordner / "kolvenix.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(datei.data(), 1, datei.size(), f);
    fclose(f);
    // A session over an empty simulation folder asks nothing, and no page
    // prompt waits before the final prompt.
    f = fopen((ordner / "kolvenix.prm").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("m=mail\r\nz=0\r\n", f);
    fclose(f);
    fs::create_directory(ordner / "mail");
  }
  TERMINALLAUF lauf(ordner);
  ASSERT_TRUE(lauf.gestartet());
  const std::string normal(kolvenix::FARBE_RESET);
  const std::string verdeckt(kolvenix::FARBE_VERDECKT);

  // Code page 850 bytes are shown as the characters they stand for, the
  // arrowhead below the blank as well.
  ASSERT_TRUE(lauf.warten_auf("\xE2\x96\xBA Server f\xC3\xBCr M94:")) << lauf.bildschirm();
  ASSERT_TRUE(lauf.warten_auf(normal));
  lauf.tippen("pop.example\r");
  ASSERT_TRUE(lauf.warten_auf("Benutzer M95:"));
  ASSERT_TRUE(lauf.warten_auf(normal));
  // Typed UTF-8 becomes the code page bytes again (checked in the file); a
  // stray byte and a character without a code-page byte are one "?" each.
  lauf.tippen("h\xC3\xA4nsel\xE9" "ab\xF0\x9F\x98\x80\r");

  ASSERT_TRUE(lauf.warten_auf("Kennw\xC3\xB6rter M96:")) << lauf.bildschirm();
  // The hidden colour comes once echo is off.
  ASSERT_TRUE(lauf.warten_auf(verdeckt));
  EXPECT_FALSE(lauf.echo_an());
  std::size_t vor_der_antwort = lauf.stand();
  lauf.tippen("geheim\r");
  // Only the line end is echoed, so the cursor moves below the question
  // before the colours are restored.
  ASSERT_TRUE(lauf.warten_auf(verdeckt + "\r" + normal)) << lauf.bildschirm();
  std::string nach_der_frage = lauf.seit(vor_der_antwort);
  EXPECT_EQ(nach_der_frage.find("geheim"), std::string::npos);
  EXPECT_EQ(nach_der_frage.rfind("\r\n" + verdeckt + "\r" + normal, 0), 0u)
      << nach_der_frage;
  EXPECT_TRUE(lauf.echo_an());

  ASSERT_TRUE(lauf.warten_auf("M4")) << lauf.bildschirm();
  ASSERT_TRUE(lauf.warten_auf(normal));
  EXPECT_TRUE(lauf.echo_an());
  lauf.tippen("\r");
  EXPECT_EQ(lauf.status(), 0);

  std::string einstellungen = DATEI_LESEN((ordner / "kolvenix.prm").string());
  EXPECT_NE(einstellungen.find("k=h\x84nsel?ab?\r\n"), std::string::npos) << einstellungen;
  EXPECT_EQ(einstellungen.find("geheim"), std::string::npos);
  fs::remove_all(ordner);
}
