/*
 * Prepares the input of a program run, carries the run out in a child process and takes the screen
 * output apart for comparison. STARTEN fills a new folder, forks a child whose standard streams
 * are files, and polls until the child ends or its time is up. Only after the child has been
 * reaped are the streams and the folder read back, so the results are not taken while it still
 * writes. The text builders supply contents for LAUF::dateien, and the splitting functions work on
 * ERGEBNIS::ausgabe.
 */
#include "tests/harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "console/konsole.h"
#include "kolvenix_version.h"
#include "startup/chiffre.h"

namespace fs = std::filesystem;

namespace kolvenix_test {

namespace {

// An ofstream does not create folders, so the parents are made first; binary mode and the explicit
// length keep CR LF and NUL bytes as given.
void schreiben(const fs::path& pfad, const std::string& inhalt) {
  fs::create_directories(pfad.parent_path());
  std::ofstream aus(pfad, std::ios::binary);
  aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
}

}  // namespace

std::string DATEI_LESEN(const std::string& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  std::ostringstream s;
  s << ein.rdbuf();
  return s.str();
}

std::string TESTSPRACHDATEI() {
  std::string datei = KOLVENIX_VERSION "\r\n1 Test\r\n";
  // For n = 97 this adds the two lines "#97" and "1 M97", each closed by CR LF.
  for (int n = 1; n <= 154; ++n)
    datei += "#" + std::to_string(n) + "\r\n1 M" + std::to_string(n) + "\r\n";
  return datei;
}

std::string TESTEINSTELLUNGEN() {
  return "s=pop.example\r\nk=nutzer\r\np=" +
         kolvenix::ENCRYPT("geheim", kolvenix::SCHLUESSEL) + "\r\n";
}

std::string LEERLAUFEINSTELLUNGEN() { return TESTEINSTELLUNGEN() + "m=mail\r\n"; }

std::string QUELLORDNER() { return KOLVENIX_QUELLEN; }

std::vector<std::string> ZEILEN(const std::string& ausgabe) {
  std::vector<std::string> zeilen;
  std::size_t anfang = 0;
  for (;;) {
    std::size_t ende = ausgabe.find("\r\n", anfang);
    if (ende == std::string::npos) {
      // A rest without CR LF counts as a line, but a closing CR LF adds no empty one: "a\r\n\r\nb"
      // gives "a", "", "b", and "a\r\n" gives just "a".
      if (anfang < ausgabe.size()) zeilen.push_back(ausgabe.substr(anfang));
      return zeilen;
    }
    zeilen.push_back(ausgabe.substr(anfang, ende - anfang));
    anfang = ende + 2;
  }
}

std::string OHNE_KAESTEN(const std::string& ausgabe) {
  // A box line may follow a same-line question directly, so it is found by
  // its colour wherever it starts, and ends with its CR LF.
  const std::string kasten(kolvenix::FARBE_KASTEN);
  std::string rest;
  std::size_t anfang = 0;
  for (;;) {
    std::size_t zeile = ausgabe.find(kasten, anfang);
    if (zeile == std::string::npos) return rest + ausgabe.substr(anfang);
    rest.append(ausgabe, anfang, zeile - anfang);
    std::size_t ende = ausgabe.find("\r\n", zeile);
    // A box line that was cut off before its CR LF is dropped up to the end of the output.
    if (ende == std::string::npos) return rest;
    anfang = ende + 2;
  }
}

ERGEBNIS STARTEN(const LAUF& lauf) {
  ERGEBNIS ergebnis;
  char vorlage[] = "/tmp/kolvenix-test-XXXXXX";
  if (mkdtemp(vorlage) == nullptr) throw std::runtime_error("mkdtemp");
  fs::path ordner = vorlage;
  ergebnis.ordner = ordner;
  for (const auto& [name, inhalt] : lauf.dateien) schreiben(ordner / name, inhalt);
  for (const std::string& name : lauf.ordner) fs::create_directories(ordner / name);

  // The stream files lie beside the folder, not in it, so they do not show up in ergebnis.dateien.
  fs::path steuer = ordner.string() + ".io";
  fs::create_directories(steuer);
  schreiben(steuer / "stdin", lauf.eingabe);

  pid_t kind = fork();
  if (kind == 0) {
    // _exit leaves without running the exit handlers or flushing the stdio buffers that fork
    // copied from the test process.
    if (chdir(ordner.c_str()) != 0) _exit(250);
    int ein = open((steuer / "stdin").c_str(), O_RDONLY);
    int aus = open((steuer / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int fehl = open((steuer / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(ein, 0);
    dup2(aus, 1);
    dup2(fehl, 2);
    for (const auto& [name, wert] : lauf.umgebung) setenv(name.c_str(), wert.c_str(), 1);
    std::vector<std::string> args{KOLVENIX_PROGRAMM};
    args.insert(args.end(), lauf.argumente.begin(), lauf.argumente.end());
    // The pointers lead into the strings of args, so args must be complete before they are taken.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(251);
  }
  auto frist = std::chrono::steady_clock::now() +
               std::chrono::seconds(lauf.zeitlimit_sekunden);
  int status = 0;
  for (;;) {
    pid_t r = waitpid(kind, &status, WNOHANG);
    if (r == kind) break;
    if (std::chrono::steady_clock::now() > frist) {
      kill(kind, SIGKILL);
      // This wait blocks until the killed child is reaped, which leaves no zombie behind.
      waitpid(kind, &status, 0);
      ergebnis.zeit_abgelaufen = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // After a signal or a time-out, status keeps its initial -1.
  if (!ergebnis.zeit_abgelaufen && WIFEXITED(status))
    ergebnis.status = WEXITSTATUS(status);

  ergebnis.ausgabe = DATEI_LESEN(steuer / "stdout");
  ergebnis.fehler = DATEI_LESEN(steuer / "stderr");
  for (const auto& e : fs::recursive_directory_iterator(ordner))
    if (e.is_regular_file()) {
      std::string name = fs::relative(e.path(), ordner).string();
      ergebnis.dateien[name] = DATEI_LESEN(e.path());
      ergebnis.modi[name] =
          static_cast<unsigned>(e.status().permissions() & fs::perms::all);
    }
  // The variable's mere presence keeps both folders for inspection, whatever its value.
  if (std::getenv("KOLVENIX_TEST_BEHALTEN") == nullptr) {
    std::error_code egal;
    fs::remove_all(ordner, egal);
    fs::remove_all(steuer, egal);
  }
  return ergebnis;
}

}  // namespace kolvenix_test
