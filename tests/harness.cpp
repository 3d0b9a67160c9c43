/*
 * Runs the program as a child process in a new temporary folder and collects what it leaves there.
 * STARTEN lays out the folder from a LAUF, forks, and points the child's standard channels at
 * files, or at a pipe for a dialogue, in a second folder beside it. While the child runs, STARTEN
 * polls for its end and lets Dialog read the growing screen file and answer through the pipe. Once
 * the child has ended, the screen and the folder's contents go into ERGEBNIS. The other functions
 * build input files for a case or take its output apart.
 */
#include "tests/harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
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

void schreiben(const fs::path& pfad, const std::string& inhalt) {
  fs::create_directories(pfad.parent_path());
  std::ofstream aus(pfad, std::ios::binary);
  aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
}

// Plays a dialogue against the program's screen as it grows: the next step
// and the next page prompt are looked for behind the last event, and the
// earlier of the two is served. The program waits at each of them, so the
// screen cannot run ahead of what was answered.
class Dialog {
 public:
  // The steps are held by reference, so the LAUF must outlive the dialogue. The descriptor e
  // becomes the dialogue's own to close; with -1 weiter() does nothing.
  Dialog(const std::vector<DIALOGSCHRITT>& s, int e, const fs::path& a)
      : schritte(s), eingabe(e), ausgabe(a) {}
  ~Dialog() { schliessen(); }

  void weiter(pid_t kind) {
    if (eingabe < 0) return;
    std::ifstream ein(ausgabe, std::ios::binary);
    // The bytes held so far are also the file offset, so a call fetches just what the program has
    // added since the last one.
    ein.seekg(static_cast<std::streamoff>(bildschirm.size()));
    std::ostringstream neu;
    neu << ein.rdbuf();
    bildschirm += neu.str();
    for (;;) {
      const std::size_t seite = bildschirm.find(kolvenix::FARBE_SEITENFRAGE, stelle);
      const std::size_t schritt = naechster < schritte.size()
                                      ? bildschirm.find(schritte[naechster].text, stelle)
                                      : std::string::npos;
      // If both are found, the earlier one goes first: a prompt at 40 gets its Enter before a step
      // text at 90, which the next round still finds. At the same position the step wins.
      if (seite != std::string::npos && (schritt == std::string::npos || seite < schritt)) {
        stelle = seite + kolvenix::FARBE_SEITENFRAGE.size();
        tippen("\n");
        continue;
      }
      // stelle stays where it is, so a text of which only half is on the screen is found by a
      // later call.
      if (schritt == std::string::npos) return;
      const DIALOGSCHRITT& s = schritte[naechster++];
      stelle = schritt + s.text.size();
      if (s.signal != 0) kill(kind, s.signal);
      if (s.tippen) tippen(s.antwort + "\n");
      // Comes after the last answer is written: the program can still read that answer from the
      // pipe before it meets the end of input.
      if (naechster == schritte.size()) schliessen();
      if (eingabe < 0) return;
    }
  }
  std::size_t erledigt() const { return naechster; }

 private:
  void tippen(const std::string& text) {
    if (eingabe >= 0 && write(eingabe, text.data(), text.size()) < 0) schliessen();
  }
  void schliessen() {
    // The -1 set below makes a second call harmless, such as the destructor's after the last step.
    if (eingabe >= 0) close(eingabe);
    eingabe = -1;
  }

  const std::vector<DIALOGSCHRITT>& schritte;
  int eingabe;
  fs::path ausgabe;
  std::string bildschirm;
  // Offset in bildschirm just behind the last text served; searches start here, so no prompt is
  // answered twice.
  std::size_t stelle = 0;
  // Index of the step waited for, and so also the number of steps done.
  std::size_t naechster = 0;
};

}  // namespace

// A file that cannot be opened gives the same empty string as an empty file.
std::string DATEI_LESEN(const std::string& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  std::ostringstream s;
  s << ein.rdbuf();
  return s.str();
}

// After the version line and the language line comes one block per message, for n = 97 the lines
// "#97" and "1 M97".
std::string TESTSPRACHDATEI() {
  std::string datei = KOLVENIX_VERSION "\r\n1 Test\r\n";
  for (int n = 1; n <= LETZTE_MELDUNG; ++n)
    datei += "#" + std::to_string(n) + "\r\n1 M" + std::to_string(n) + "\r\n";
  return datei;
}

std::string TESTEINSTELLUNGEN() {
  return "s=pop.example\r\nk=nutzer\r\np=" +
         kolvenix::ENCRYPT("geheim", kolvenix::SCHLUESSEL) + "\r\n";
}

std::string LEERLAUFEINSTELLUNGEN() { return TESTEINSTELLUNGEN() + "m=mail\r\n"; }

std::string QUELLORDNER() { return KOLVENIX_QUELLEN; }

// Twelve characters are eight for the date and four for ".log". "kolvenix.log" has the same length
// and is therefore excluded by name.
std::string TAGESLOG(const ERGEBNIS& ergebnis) {
  for (const auto& [name, inhalt] : ergebnis.dateien)
    if (name.size() == 12 && name.ends_with(".log") && name != "kolvenix.log") return inhalt;
  return "";
}

// The search goes on one character after each hit, so "aa" is found twice in "aaa".
std::size_t VORKOMMEN(const std::string& text, const std::string& teil) {
  std::size_t n = 0;
  for (std::size_t p = text.find(teil); p != std::string::npos; p = text.find(teil, p + 1)) ++n;
  return n;
}

std::vector<std::string> ZEILEN(const std::string& ausgabe) {
  std::vector<std::string> zeilen;
  std::size_t anfang = 0;
  for (;;) {
    std::size_t ende = ausgabe.find("\r\n", anfang);
    if (ende == std::string::npos) {
      // Only an unfinished last line is added here: "a\r\nb" gives "a" and "b", while "a\r\n"
      // gives "a" with no empty line after it.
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
    // A box line without its CR LF runs to the end of the output and is dropped whole.
    if (ende == std::string::npos) return rest;
    anfang = ende + 2;
  }
}

// Throws std::runtime_error when the folder, a node or the pipe cannot be made. A program that
// fails or hangs is reported in the result instead.
ERGEBNIS STARTEN(const LAUF& lauf) {
  ERGEBNIS ergebnis;
  char vorlage[] = "/tmp/kolvenix-test-XXXXXX";
  if (mkdtemp(vorlage) == nullptr) throw std::runtime_error("mkdtemp");
  fs::path ordner = vorlage;
  ergebnis.ordner = ordner;
  // The files come first because modes and hard links need them to exist, and because a read-only
  // mode set earlier could stop the writing.
  for (const auto& [name, inhalt] : lauf.dateien) schreiben(ordner / name, inhalt);
  for (const auto& [name, modus] : lauf.modi)
    fs::permissions(ordner / name, static_cast<fs::perms>(modus));
  for (const std::string& name : lauf.ordner) fs::create_directories(ordner / name);
  for (const auto& [name, datei] : lauf.harte_links) {
    fs::create_directories((ordner / name).parent_path());
    fs::create_hard_link(ordner / datei, ordner / name);
  }
  for (const auto& [name, ziel] : lauf.links) {
    fs::create_directories((ordner / name).parent_path());
    fs::create_symlink(ziel, ordner / name);
  }
  for (const auto& [name, art] : lauf.knoten) {
    const fs::path pfad = ordner / name;
    fs::create_directories(pfad.parent_path());
    if (art == 'p') {
      if (mkfifo(pfad.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
      continue;
    }
    // A socket's file stays when its descriptor is closed.
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    // A path as long as sun_path is refused too, since strcpy also needs room for the closing
    // null.
    if (pfad.string().size() >= sizeof adresse.sun_path) throw std::runtime_error("socket path");
    std::strcpy(adresse.sun_path, pfad.c_str());
    const int d = socket(AF_UNIX, SOCK_STREAM, 0);
    if (d < 0 || bind(d, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0)
      throw std::runtime_error("socket");
    close(d);
  }

  // Kept beside the test folder, not in it, so that the channel files do not turn up among the
  // files the run left.
  fs::path steuer = ordner.string() + ".io";
  fs::create_directories(steuer);
  schreiben(steuer / "stdin", lauf.eingabe);
  int rohr[2] = {-1, -1};
  if (!lauf.dialog.empty()) {
    // Without O_CLOEXEC the program would inherit the pipe's write end and never see the end of
    // its own input. The copy dup2 puts on channel 0 does not carry the flag and survives execv.
    if (pipe2(rohr, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // An answer typed after the program has ended must not end the test.
    signal(SIGPIPE, SIG_IGN);
  }

  pid_t kind = fork();
  if (kind == 0) {
    // Status 250 means the folder could not be entered, 251 below that execv failed; both reach
    // the test as the exit status.
    if (chdir(ordner.c_str()) != 0) _exit(250);
    int ein = rohr[0] >= 0 ? rohr[0] : open((steuer / "stdin").c_str(), O_RDONLY);
    int aus = open((steuer / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int fehl = open((steuer / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(ein, 0);
    dup2(aus, 1);
    dup2(fehl, 2);
    for (int kanal : lauf.geschlossen) close(kanal);
    for (const auto& [name, wert] : lauf.umgebung) setenv(name.c_str(), wert.c_str(), 1);
    if (lauf.umask >= 0) umask(static_cast<mode_t>(lauf.umask));
    // The program starts with every signal at its default and none blocked,
    // whatever the test runner inherited (a nohup, an ignored SIGPIPE), and
    // with only the case's own signals ignored.
    for (int s = 1; s < NSIG; ++s)
      if (s != SIGKILL && s != SIGSTOP) signal(s, SIG_DFL);
    // Must follow the loop above, which would set these back to default. An ignored signal stays
    // ignored across execv.
    for (int s : lauf.ignoriert) signal(s, SIG_IGN);
    sigset_t leer;
    sigemptyset(&leer);
    sigprocmask(SIG_SETMASK, &leer, nullptr);
    std::vector<std::string> args = lauf.vorsatz;
    args.push_back(KOLVENIX_PROGRAMM);
    args.insert(args.end(), lauf.argumente.begin(), lauf.argumente.end());
    std::vector<char*> argv;
    // args has to be complete by now: a later push_back could move the strings and leave these
    // pointers dangling.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(251);
  }
  // With the child holding the only read end, writing after its end fails and closes the dialogue
  // instead of filling the pipe.
  if (rohr[0] >= 0) close(rohr[0]);
  Dialog dialog(lauf.dialog, rohr[1], steuer / "stdout");
  auto frist = std::chrono::steady_clock::now() +
               std::chrono::seconds(lauf.zeitlimit_sekunden);
  int status = 0;
  struct rusage verbrauch {};
  for (;;) {
    // WNOHANG keeps the loop free to serve the dialogue and watch the time limit. The resource
    // figures are filled in when the child is reaped.
    pid_t r = wait4(kind, &status, WNOHANG, &verbrauch);
    if (r == kind) {
      ergebnis.hoechster_speicher_kb = verbrauch.ru_maxrss;
      break;
    }
    dialog.weiter(kind);
    if (std::chrono::steady_clock::now() > frist) {
      kill(kind, SIGKILL);
      // SIGKILL cannot be caught, so this wait is short; it reaps the child before its files are
      // read.
      waitpid(kind, &status, 0);
      ergebnis.zeit_abgelaufen = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // After a signal or a time-out the status stays at -1.
  if (!ergebnis.zeit_abgelaufen && WIFEXITED(status))
    ergebnis.status = WEXITSTATUS(status);
  ergebnis.dialogschritte = dialog.erledigt();

  ergebnis.ausgabe = DATEI_LESEN(steuer / "stdout");
  ergebnis.fehler = DATEI_LESEN(steuer / "stderr");
  for (const auto& e : fs::recursive_directory_iterator(ordner)) {
    // The name as it stands in the folder, never where a link leads.
    const std::string name = e.path().lexically_relative(ordner).string();
    std::error_code egal;
    if (e.is_symlink(egal)) ergebnis.links[name] = fs::read_symlink(e.path());
    // Looks at the entry itself, so a link to a FIFO is listed as a link and not as a node.
    // is_regular_file below follows links.
    const fs::file_status art = e.symlink_status(egal);
    if (fs::is_fifo(art)) ergebnis.knoten[name] = 'p';
    if (fs::is_socket(art)) ergebnis.knoten[name] = 's';
    if (fs::is_character_file(art)) ergebnis.knoten[name] = 'c';
    if (fs::is_block_file(art)) ergebnis.knoten[name] = 'b';
    // A link in a loop leads to no file.
    if (e.is_regular_file(egal)) {
      ergebnis.dateien[name] = DATEI_LESEN(e.path());
      ergebnis.modi[name] =
          static_cast<unsigned>(e.status().permissions() & fs::perms::all);
    }
  }
  // The variable's presence is enough to keep both folders for inspection, whatever its value.
  if (std::getenv("KOLVENIX_TEST_BEHALTEN") == nullptr) {
    std::error_code egal;
    fs::remove_all(ordner, egal);
    fs::remove_all(steuer, egal);
  }
  return ergebnis;
}

}  // namespace kolvenix_test
