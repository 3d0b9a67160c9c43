// Session benchmark: one Dovecot mailbox, started once, and every client
// reads the same mails from it in keep mode, round after round:
//
//   - the floor: a loop of our own over one socket, UIDL and then TOP n 50
//     for every mail in turn (what an unattended run must fetch at least),
//     and the same with RETR (what a retrieving client must fetch at least);
//   - fetchmail, keeping the mails, each delivered to a command that
//     discards it;
//   - mpop, keeping the mails, delivering them into an mbox file;
//   - the program, unattended (r=0, d=0), black box, in a fresh data folder
//     per run (a second run would skip the mails the first one judged), with
//     a trained word base copied in: its screen going to /dev/null, to a file
//     and to a terminal, and once with the daily log linked to /dev/null
//     too; then once more without a word base (every mail stays undecided,
//     so nothing is trained).
//
// Where the program's time goes: its wall time less its CPU time is the
// wait on the server (compare the floor); the screen and log variants show
// what those outputs cost; the runs with and without a base show rating and
// training; --profil shows the rest.
//
//   bench_sitzung --programm <kolvenix> --sprachdatei <kolvenix.txt>
//                 --liste <file of mail paths> [--basis <trained kolvenix.bas>]
//                 [--runden N] [--arbeit <folder>] [--profil "<command prefix>"]
//                 [--nur-kolvenix]
//
// The fastest of the rounds counts for the time, the largest for the peak
// memory (ru_maxrss of the client process and what it waited for). After
// every client the Maildir must still hold every mail: a client that
// deleted one would change what the others read, so that ends the benchmark.
// --profil runs the program once more after the rounds, prefixed by the
// given command (e.g. "perf record -g -o /tmp/kv.perf" or
// "valgrind --tool=callgrind --callgrind-out-file=/tmp/kv.cg"), unmeasured.
//
// The last line is "ergebnis key=value ...", for scripts.
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "startup/chiffre.h"
#include "tests/dovecot.h"
#include "tests/pop3_sonde.h"

namespace fs = std::filesystem;
using kolvenix_test::DovecotServer;
using kolvenix_test::Pop3Sonde;

namespace {

using uhr = std::chrono::steady_clock;

constexpr int LAUF_SEKUNDEN = 300;  // one client run at most, then it is killed
constexpr int ZEILEN_TOP = 50;      // body lines the program asks for per mail

// What an early end must take along: the Dovecot instance and the work
// folder (set by main once they exist).
std::function<void()> AUFRAEUMEN;

// A stop from outside (the time limit of CI, Ctrl-C): the signal thread
// kills the running client and sets these; the main thread notices at its
// next step and ends in order.
std::atomic<int> STOPPSIGNAL{0};

[[noreturn]] void beenden(int status) {
  if (AUFRAEUMEN) std::exchange(AUFRAEUMEN, nullptr)();
  std::exit(status);
}

void stopp_pruefen() {
  if (STOPPSIGNAL == 0) return;
  std::cerr << "bench_sitzung: stopped by signal " << STOPPSIGNAL << "\n";
  beenden(128 + STOPPSIGNAL);
}

[[noreturn]] void abbrechen(const std::string& text) {
  stopp_pruefen();  // a client killed by the stop is no failure to report
  std::cerr << "bench_sitzung: " << text << "\n";
  beenden(1);
}

std::string lesen(const fs::path& pfad) {
  std::ifstream ein(pfad, std::ios::binary);
  std::ostringstream text;
  text << ein.rdbuf();
  return text.str();
}

void schreiben(const fs::path& pfad, const std::string& inhalt, fs::perms rechte) {
  {
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    if (!aus) abbrechen("cannot write " + pfad.string());
  }
  fs::permissions(pfad, rechte);
}

double sekunden(uhr::duration d) { return std::chrono::duration<double>(d).count(); }
double sekunden(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// ---- one client process ------------------------------------------------------

enum class BILDSCHIRM { NICHTS, DATEI, TERMINAL };

struct PROZESS {
  std::vector<std::string> argumente;
  fs::path ordner;                            // working folder
  std::map<std::string, std::string> umgebung;  // set in the child
  BILDSCHIRM bildschirm = BILDSCHIRM::NICHTS;
  fs::path ausgabe;                           // with DATEI: stdout and stderr go here
};

struct LAUFERGEBNIS {
  double wand_s = 0;
  double user_s = 0;  // CPU time of the process and what it waited for
  double sys_s = 0;
  long spitze_kb = 0;
  int status = -1;   // exit status, -1 when killed by a signal
  bool zeit_um = false;
  long bildschirm_bytes = 0;  // what came out on the terminal
};

// Kills the process group after LAUF_SEKUNDEN unless told that it ended.
class WAECHTER {
 public:
  explicit WAECHTER(pid_t gruppe)
      : faden([this, gruppe] {
          std::unique_lock<std::mutex> sperre(m);
          if (!cv.wait_for(sperre, std::chrono::seconds(LAUF_SEKUNDEN), [this] { return fertig; })) {
            abgelaufen = true;
            kill(-gruppe, SIGKILL);
          }
        }) {}
  ~WAECHTER() {
    {
      std::lock_guard<std::mutex> sperre(m);
      fertig = true;
    }
    cv.notify_all();
    faden.join();
  }
  bool ABGELAUFEN() {
    std::lock_guard<std::mutex> sperre(m);
    return abgelaufen;
  }

 private:
  std::mutex m;
  std::condition_variable cv;
  bool fertig = false;
  bool abgelaufen = false;
  std::thread faden;
};

// The peak memory comes from /usr/bin/time around the client, as in
// bench/run.sh: a child forked from this process would count this process's
// own peak (the mails it holds), since the kernel carries the peak of the
// memory it leaves at exec into the child's ru_maxrss. GNU time is small,
// about 1 MB, so it hides nothing above that.
// The process group of the client that runs now, for the stop below.
std::atomic<pid_t> LAUFENDER_KIND{0};

LAUFERGEBNIS laufen(const PROZESS& p) {
  static int zaehler = 0;
  fs::path spitze = p.ordner / ("spitze-" + std::to_string(++zaehler));
  std::vector<std::string> kopie = {"/usr/bin/time", "-f", "%M", "-o", spitze.string()};
  kopie.insert(kopie.end(), p.argumente.begin(), p.argumente.end());
  std::vector<char*> argv;
  for (std::string& a : kopie) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> umgebung_texte;
  for (char** e = environ; *e != nullptr; ++e) {
    std::string eintrag = *e;
    std::string name = eintrag.substr(0, eintrag.find('='));
    if (p.umgebung.count(name) == 0) umgebung_texte.push_back(eintrag);
  }
  for (const auto& [name, wert] : p.umgebung) umgebung_texte.push_back(name + "=" + wert);
  std::vector<char*> envp;
  for (std::string& e : umgebung_texte) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string ordner = p.ordner.string();

  int ein = open("/dev/null", O_RDONLY | O_CLOEXEC);
  int aus = -1;
  int meister = -1;
  if (p.bildschirm == BILDSCHIRM::NICHTS) {
    aus = open("/dev/null", O_WRONLY | O_CLOEXEC);
  } else if (p.bildschirm == BILDSCHIRM::DATEI) {
    aus = open(p.ausgabe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  } else {
    // A terminal of 80 columns and 24 lines, as a console window has.
    winsize groesse{};
    groesse.ws_row = 24;
    groesse.ws_col = 80;
    if (openpty(&meister, &aus, nullptr, nullptr, &groesse) != 0) abbrechen("openpty failed");
    fcntl(meister, F_SETFD, FD_CLOEXEC);
    fcntl(aus, F_SETFD, FD_CLOEXEC);
  }
  if (ein < 0 || aus < 0) abbrechen("cannot open the output of a client");

  LAUFERGEBNIS e;
  stopp_pruefen();
  auto anfang = uhr::now();
  pid_t kind = fork();
  if (kind < 0) abbrechen("fork failed");
  if (kind == 0) {
    // Only async-signal-safe calls until exec.
    if (p.bildschirm == BILDSCHIRM::TERMINAL) {
      setsid();
      ioctl(aus, TIOCSCTTY, 0);
    } else {
      setpgid(0, 0);
    }
    sigset_t leer;
    sigemptyset(&leer);
    sigprocmask(SIG_SETMASK, &leer, nullptr);
    if (chdir(ordner.c_str()) != 0) _exit(126);
    dup2(ein, 0);
    dup2(aus, 1);
    dup2(aus, 2);
    execvpe(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  if (p.bildschirm != BILDSCHIRM::TERMINAL) setpgid(kind, kind);
  LAUFENDER_KIND = kind;
  close(ein);
  close(aus);
  int status = 0;
  rusage nutzung{};
  {
    WAECHTER waechter(kind);
    if (meister >= 0) {
      // The terminal is read as fast as it comes, as a terminal window would.
      char block[65536];
      for (;;) {
        ssize_t n = read(meister, block, sizeof block);
        if (n > 0) {
          e.bildschirm_bytes += n;
          continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break;  // EIO once the last holder of the terminal side has closed it
      }
    }
    while (wait4(kind, &status, 0, &nutzung) < 0 && errno == EINTR) {
    }
    e.zeit_um = waechter.ABGELAUFEN();
  }
  e.wand_s = sekunden(uhr::now() - anfang);
  LAUFENDER_KIND = 0;
  stopp_pruefen();
  if (meister >= 0) close(meister);
  e.user_s = sekunden(nutzung.ru_utime);
  e.sys_s = sekunden(nutzung.ru_stime);
  e.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // GNU time writes "Command exited with non-zero status N" before the
  // value when the client failed; the value is the last line.
  std::istringstream werte(lesen(spitze));
  std::string zeile;
  while (std::getline(werte, zeile))
    if (!zeile.empty() && std::isdigit(static_cast<unsigned char>(zeile[0])))
      e.spitze_kb = std::atol(zeile.c_str());
  fs::remove(spitze);
  return e;
}

// ---- the floor: our own POP3 loop -------------------------------------------

// One session: USER, PASS, UIDL, then `befehl` n (+ " 50" for TOP) for every
// mail, QUIT. Its wall time; the benchmark ends when a reply is missing.
double boden(const DovecotServer& server, int anzahl, const std::string& befehl) {
  stopp_pruefen();
  auto anfang = uhr::now();
  Pop3Sonde s;
  if (!s.VERBINDEN(server.HOST(), server.PORT())) abbrechen("floor: no connection");
  auto gruss = s.ZEILE();
  if (!gruss || gruss->rfind("+OK", 0) != 0) abbrechen("floor: no greeting");
  if (s.BEFEHL("USER " + server.BENUTZER()).rfind("+OK", 0) != 0 ||
      s.BEFEHL("PASS " + server.PASSWORT()).rfind("+OK", 0) != 0)
    abbrechen("floor: login refused");
  if (s.BEFEHL("UIDL").rfind("+OK", 0) != 0) abbrechen("floor: UIDL refused");
  auto liste = s.MEHRZEILIG(30000);
  if (!liste || static_cast<int>(liste->size()) != anzahl)
    abbrechen("floor: the UIDL list does not have " + std::to_string(anzahl) + " lines");
  std::string zusatz = befehl == "TOP" ? " " + std::to_string(ZEILEN_TOP) : "";
  for (int n = 1; n <= anzahl; ++n) {
    if (s.BEFEHL(befehl + " " + std::to_string(n) + zusatz).rfind("+OK", 0) != 0 ||
        !s.MEHRZEILIG(30000))
      abbrechen("floor: " + befehl + " " + std::to_string(n) + " failed");
  }
  s.BEFEHL("QUIT");
  return sekunden(uhr::now() - anfang);
}

// ---- the measurements ---------------------------------------------------------

struct MESSUNG {
  explicit MESSUNG(std::string n) : name(std::move(n)) {}
  std::string name;
  double beste_s = std::numeric_limits<double>::infinity();
  double user_s = 0, sys_s = 0;  // of the fastest round
  long spitze_kb = 0;
  long bildschirm_bytes = 0;
  std::string status;  // exit status of the fastest round, or a note
  bool gemessen = false;

  void EINTRAGEN(const LAUFERGEBNIS& l, const std::string& st) {
    EINTRAGEN(l.wand_s, l.user_s, l.sys_s, l.spitze_kb, l.bildschirm_bytes, st);
  }
  void EINTRAGEN(double s, double user, double sys, long kb, long bytes, const std::string& st) {
    gemessen = true;
    if (s < beste_s) {
      beste_s = s;
      user_s = user;
      sys_s = sys;
      status = st;
      bildschirm_bytes = bytes;
    }
    spitze_kb = std::max(spitze_kb, kb);
  }
};

struct EINSTELLUNGEN {
  std::string programm;
  std::string sprachdatei;
  std::string liste;
  std::string basis;  // trained word base, "" when none
  int runden = 3;
  std::string arbeit;
  std::string profil;
  bool nur_kolvenix = false;
};

struct BENCH {
  EINSTELLUNGEN e;
  fs::path arbeit;
  std::vector<std::string> pfade;  // mail n is pfade[n-1]
  std::vector<bool> ist_spam;      // by the folder the mail came from
  std::unique_ptr<DovecotServer> server;
  fs::path spr;                    // the language cache, made once
  int laeufe = 0;                  // folders made so far

  int ANZAHL() const { return static_cast<int>(pfade.size()); }

  // A folder of its own for every run, also in a work folder given again.
  fs::path neuer_ordner(const std::string& name) {
    fs::path o;
    do {
      o = arbeit / (std::to_string(++laeufe) + "-" + name);
    } while (fs::exists(o));
    fs::create_directories(o);
    return o;
  }

  // A client must leave every mail where it was.
  void behalten_pruefen(const std::string& wer) {
    stopp_pruefen();
    std::size_t uebrig = server->UEBRIGE_NUMMERN().size();
    if (uebrig != pfade.size())
      abbrechen(wer + " left " + std::to_string(uebrig) + " of " + std::to_string(pfade.size()) +
                " mails on the server; keep mode is broken, the other clients would read less");
  }

  // ---- the program --------------------------------------------------------------

  std::string parameterdatei() const {
    return "s=" + server->HOST() + ":" + std::to_string(server->PORT()) + "\r\n" +
           "k=" + server->BENUTZER() + "\r\n" +
           "p=" + kolvenix::ENCRYPT(server->PASSWORT(), kolvenix::SCHLUESSEL) + "\r\n" +
           "r=0\r\nd=0\r\nf=0\r\nz=0\r\ne=0\r\n";
  }

  fs::path datenordner(const std::string& name, bool mit_basis) {
    fs::path o = neuer_ordner(name);
    fs::copy_file(e.sprachdatei, o / "kolvenix.txt");
    if (!spr.empty()) fs::copy_file(spr, o / "kolvenix.spr");
    if (mit_basis) fs::copy_file(e.basis, o / "kolvenix.bas");
    schreiben(o / "kolvenix.prm", parameterdatei(), fs::perms::owner_read | fs::perms::owner_write);
    return o;
  }

  // The first start reads the language file and asks for the language
  // (English); its cache then spares every measured run that menu.
  void sprachcache_machen() {
    fs::path o = datenordner("sprache", false);
    schreiben(o / "antworten", "2\n", fs::perms::owner_read | fs::perms::owner_write);
    PROZESS p;
    p.argumente = {"/bin/sh", "-c", "exec \"$0\" < antworten", e.programm};
    p.ordner = o;
    laufen(p);
    if (!fs::exists(o / "kolvenix.spr"))
      abbrechen("the first run wrote no kolvenix.spr; its folder: " + o.string());
    spr = o / "kolvenix.spr";
    behalten_pruefen("the language run");
  }

  // What kolvenix.srv says about the mails: groups of four lines, the first
  // the mark and the unique id.
  struct URTEIL {
    int gruppen = 0, gut = 0, spam = 0, offen = 0;
    int ham_als_spam = 0, spam_als_gut = 0;
  };
  URTEIL urteil_lesen(const fs::path& ordner) const {
    URTEIL u;
    std::map<std::string, int> nummer_von;
    for (int n = 1; n <= ANZAHL(); ++n) {
      std::string id = DovecotServer::UIDL(n);
      std::transform(id.begin(), id.end(), id.begin(), ::tolower);
      nummer_von[id] = n;
    }
    std::istringstream ein(lesen(ordner / "kolvenix.srv"));
    std::string zeile;
    for (int i = 0; std::getline(ein, zeile); ++i) {
      if (i % 4 != 0) continue;
      if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
      if (zeile.empty()) continue;
      ++u.gruppen;
      std::string id = zeile.substr(1);
      std::transform(id.begin(), id.end(), id.begin(), ::tolower);
      auto n = nummer_von.find(id);
      bool spam = n != nummer_von.end() && ist_spam.at(static_cast<std::size_t>(n->second - 1));
      if (zeile[0] == '+') {
        ++u.gut;
        if (spam) ++u.spam_als_gut;
      } else if (zeile[0] == '-') {
        ++u.spam;
        if (!spam && n != nummer_von.end()) ++u.ham_als_spam;
      } else {
        ++u.offen;
      }
    }
    return u;
  }

  // One unattended run in a fresh data folder.
  // With log_null the daily log of today is a link to /dev/null, to see
  // what writing the log costs (a run across midnight would write the next
  // day's log to disk).
  LAUFERGEBNIS kolvenix(const std::string& name, bool mit_basis, BILDSCHIRM b, bool log_null,
                        URTEIL& u, fs::path& ordner, const std::vector<std::string>& vorsatz = {}) {
    ordner = datenordner(name, mit_basis);
    fs::path log;
    if (log_null) {
      std::time_t jetzt = std::time(nullptr);
      char tag[16];
      std::strftime(tag, sizeof tag, "%Y%m%d", std::localtime(&jetzt));
      log = ordner / (std::string(tag) + ".log");
      fs::create_symlink("/dev/null", log);
    }
    PROZESS p;
    p.argumente = vorsatz;
    p.argumente.push_back(e.programm);
    p.ordner = ordner;
    p.bildschirm = b;
    p.ausgabe = ordner / "bildschirm.txt";
    // A terminal as a Debian console has it: UTF-8, so the code-page bytes
    // are converted on their way out.
    if (b == BILDSCHIRM::TERMINAL) p.umgebung = {{"LC_ALL", "C.UTF-8"}, {"TERM", "xterm"}};
    LAUFERGEBNIS r = laufen(p);
    if (b == BILDSCHIRM::DATEI) r.bildschirm_bytes = static_cast<long>(fs::file_size(p.ausgabe));
    behalten_pruefen("the program (" + name + ")");
    if (log_null && !fs::is_symlink(log))
      std::cerr << "bench_sitzung: the program replaced the link " << log << "\n";
    u = urteil_lesen(ordner);
    return r;
  }

  // ---- the two retrieving clients ------------------------------------------

  LAUFERGEBNIS fetchmail(int& geholt) {
    fs::path o = neuer_ordner("fetchmail");
    // Everything fetchmail keeps (rc file, id file, lock) stays in this
    // folder: HOME and FETCHMAILHOME point here.
    schreiben(o / "fetchmailrc",
              "poll " + server->HOST() + " service " + std::to_string(server->PORT()) +
                  " protocol POP3 auth password timeout 60\n"
                  "  user \"" + server->BENUTZER() + "\" there with password \"" +
                  server->PASSWORT() + "\"\n"
                  "  keep fetchall no rewrite\n"
                  "  sslproto ''\n"
                  "  mda \"cat >/dev/null\"\n",
              fs::perms::owner_read | fs::perms::owner_write);
    PROZESS p{{"fetchmail", "-f", (o / "fetchmailrc").string(), "--nosyslog", "--idfile",
               (o / "fetchids").string(), "--pidfile", (o / "fetchmail.pid").string()},
              o,
              {{"HOME", o.string()}, {"FETCHMAILHOME", o.string()}},
              BILDSCHIRM::DATEI,
              o / "ausgabe.txt"};
    LAUFERGEBNIS r = laufen(p);
    behalten_pruefen("fetchmail");
    // One progress line per mail: "reading message ... of N (... octets) not flushed".
    std::istringstream ein(lesen(p.ausgabe));
    std::string zeile;
    geholt = 0;
    while (std::getline(ein, zeile))
      if (zeile.find("reading message") != std::string::npos) ++geholt;
    if (r.status != 0) {
      // Its messages without the progress lines.
      std::cerr << "fetchmail ended with " << r.status << ":\n";
      std::istringstream alles(lesen(p.ausgabe));
      while (std::getline(alles, zeile))
        if (zeile.find("reading message") == std::string::npos) std::cerr << zeile << "\n";
    }
    return r;
  }

  LAUFERGEBNIS mpop(int& geholt) {
    fs::path o = neuer_ordner("mpop");
    fs::path mbox = o / "postfach.mbox";
    schreiben(o / "mpoprc",
              "account bench\n"
              "host " + server->HOST() + "\n"
              "port " + std::to_string(server->PORT()) + "\n"
              "tls off\n"
              "auth user\n"
              "user " + server->BENUTZER() + "\n"
              "password " + server->PASSWORT() + "\n"
              "delivery mbox " + mbox.string() + "\n"
              "keep on\n"
              "only_new off\n"
              "uidls_file " + (o / "uidls").string() + "\n"
              "timeout 60\n",
              fs::perms::owner_read | fs::perms::owner_write);
    PROZESS p{{"mpop", "-C", (o / "mpoprc").string(), "-q", "bench"},
              o,
              {{"HOME", o.string()}},
              BILDSCHIRM::DATEI,
              o / "ausgabe.txt"};
    LAUFERGEBNIS r = laufen(p);
    behalten_pruefen("mpop");
    // mpop quotes "From " at a line start inside a mail, so each such line
    // after an empty line (or at the top) starts a mail.
    std::istringstream ein(lesen(mbox));
    std::string zeile;
    bool leer = true;
    geholt = 0;
    while (std::getline(ein, zeile)) {
      if (leer && zeile.rfind("From ", 0) == 0) ++geholt;
      leer = zeile.empty();
    }
    if (r.status != 0) std::cerr << "mpop ended with " << r.status << ":\n" << lesen(p.ausgabe) << "\n";
    fs::remove(mbox);
    return r;
  }
};

std::vector<std::string> worte(const std::string& text) {
  std::istringstream ein(text);
  std::vector<std::string> w;
  std::string wort;
  while (ein >> wort) w.push_back(wort);
  return w;
}

std::string status_text(const LAUFERGEBNIS& r) {
  if (r.zeit_um) return "killed after " + std::to_string(LAUF_SEKUNDEN) + " s";
  return r.status < 0 ? "signal" : "exit " + std::to_string(r.status);
}

}  // namespace

int messen(BENCH& b, int argc, char** argv) {
  EINSTELLUNGEN& e = b.e;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto wert = [&]() -> std::string {
      if (i + 1 >= argc) abbrechen(a + " needs a value");
      return argv[++i];
    };
    if (a == "--programm") e.programm = wert();
    else if (a == "--sprachdatei") e.sprachdatei = wert();
    else if (a == "--liste") e.liste = wert();
    else if (a == "--basis") e.basis = wert();
    else if (a == "--runden") e.runden = std::max(1, std::atoi(wert().c_str()));
    else if (a == "--arbeit") e.arbeit = wert();
    else if (a == "--profil") e.profil = wert();
    else if (a == "--nur-kolvenix") e.nur_kolvenix = true;
    else abbrechen("unknown argument " + a);
  }
  if (e.programm.empty() || e.sprachdatei.empty() || e.liste.empty())
    abbrechen("usage: bench_sitzung --programm <kolvenix> --sprachdatei <kolvenix.txt> "
              "--liste <mail paths> [--basis <kolvenix.bas>] [--runden N] [--arbeit <folder>] "
              "[--profil \"<prefix>\"] [--nur-kolvenix]");
  e.programm = fs::absolute(e.programm).string();
  if (access("/usr/bin/time", X_OK) != 0) abbrechen("/usr/bin/time is missing (Debian package time)");
  signal(SIGPIPE, SIG_IGN);

  // The mails, in the order of the list.
  std::vector<std::string> mails;
  {
    std::istringstream ein(lesen(e.liste));
    std::string pfad;
    while (std::getline(ein, pfad)) {
      if (pfad.empty()) continue;
      mails.push_back(lesen(pfad));
      b.pfade.push_back(pfad);
      b.ist_spam.push_back(fs::path(pfad).parent_path().filename().string().rfind("spam", 0) == 0);
    }
  }
  if (mails.empty()) abbrechen("no mails in " + e.liste);
  long bytes = 0;
  for (const std::string& m : mails) bytes += static_cast<long>(m.size());

  if (e.arbeit.empty()) {
    char vorlage[] = "/tmp/kolvenix-sitzung-XXXXXX";
    if (mkdtemp(vorlage) == nullptr) abbrechen("mkdtemp failed");
    b.arbeit = vorlage;
  } else {
    b.arbeit = e.arbeit;
    fs::create_directories(b.arbeit);
  }

  const bool arbeit_loeschen = e.arbeit.empty() && std::getenv("KOLVENIX_TEST_BEHALTEN") == nullptr;
  AUFRAEUMEN = [&b, arbeit_loeschen] {
    b.server.reset();
    std::error_code egal;
    if (arbeit_loeschen) fs::remove_all(b.arbeit, egal);
  };

  auto start = uhr::now();
  b.server = std::make_unique<DovecotServer>(kolvenix_test::DOVECOT_OPTIONEN{.mails = mails});
  if (!b.server->LAEUFT()) abbrechen("Dovecot did not start: " + b.server->FEHLER());
  std::cout << "Dovecot on " << b.server->HOST() << ":" << b.server->PORT() << " with "
            << b.ANZAHL() << " mails (" << bytes / 1024 << " KB), ready after "
            << static_cast<int>(sekunden(uhr::now() - start) * 1000) << " ms" << std::endl;
  // Stopped from outside: the signals are blocked only now, so Dovecot did
  // not inherit the block and still ends on the fixture's SIGTERM.
  sigset_t stopp;
  sigemptyset(&stopp);
  sigaddset(&stopp, SIGTERM);
  sigaddset(&stopp, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopp, nullptr);
  std::thread([stopp] {
    int signal_nummer = 0;
    sigwait(&stopp, &signal_nummer);
    STOPPSIGNAL = signal_nummer;
    pid_t kind = LAUFENDER_KIND;
    if (kind > 0) kill(-kind, SIGKILL);
  }).detach();

  // Dovecot builds its index and cache at the first sessions; the rounds
  // should all meet the same warm server.
  boden(*b.server, b.ANZAHL(), "RETR");
  boden(*b.server, b.ANZAHL(), "TOP");
  b.behalten_pruefen("the warm-up");
  b.sprachcache_machen();

  const int N = b.ANZAHL();
  MESSUNG top{"floor: UIDL + TOP n 50, own loop"};
  MESSUNG retr{"floor: UIDL + RETR, own loop"};
  MESSUNG fm{"fetchmail --keep, mda cat >/dev/null"};
  MESSUNG mp{"mpop keep on, into an mbox"};
  const bool mit_basis = !e.basis.empty();
  const std::string basisname = mit_basis ? "trained" : "empty base";
  MESSUNG kv_null{"kolvenix r=0, " + basisname + ", screen /dev/null"};
  MESSUNG kv_datei{"kolvenix r=0, " + basisname + ", screen to a file"};
  MESSUNG kv_tty{"kolvenix r=0, " + basisname + ", screen a terminal"};
  MESSUNG kv_log{"kolvenix r=0, " + basisname + ", screen+log /dev/null"};
  MESSUNG kv_leer{"kolvenix r=0, empty base, screen /dev/null"};
  BENCH::URTEIL urteil;
  fs::path beispiel;  // data folder of the first main run, listed below
  int fm_geholt = 0, mp_geholt = 0;

  for (int r = 1; r <= e.runden; ++r) {
    if (!e.nur_kolvenix) {
      double s = boden(*b.server, N, "TOP");
      top.EINTRAGEN(s, 0, 0, 0, 0, "");
      s = boden(*b.server, N, "RETR");
      retr.EINTRAGEN(s, 0, 0, 0, 0, "");
      b.behalten_pruefen("the floor loop");
      LAUFERGEBNIS l = b.fetchmail(fm_geholt);
      fm.EINTRAGEN(l, status_text(l) + ", " + std::to_string(fm_geholt) + " mails");
      l = b.mpop(mp_geholt);
      mp.EINTRAGEN(l, status_text(l) + ", " + std::to_string(mp_geholt) + " mails");
    }
    struct VARIANTE {
      MESSUNG* m;
      bool basis;
      BILDSCHIRM bild;
      bool log_null;
      const char* name;
    };
    std::vector<VARIANTE> varianten = {
        {&kv_null, mit_basis, BILDSCHIRM::NICHTS, false, "kv-null"},
        {&kv_datei, mit_basis, BILDSCHIRM::DATEI, false, "kv-datei"},
        {&kv_tty, mit_basis, BILDSCHIRM::TERMINAL, false, "kv-tty"},
        {&kv_log, mit_basis, BILDSCHIRM::NICHTS, true, "kv-ohne-log"}};
    if (mit_basis) varianten.push_back({&kv_leer, false, BILDSCHIRM::NICHTS, false, "kv-leer"});
    for (const VARIANTE& v : varianten) {
      BENCH::URTEIL u;
      fs::path ordner;
      LAUFERGEBNIS l = b.kolvenix(v.name, v.basis, v.bild, v.log_null, u, ordner);
      v.m->EINTRAGEN(l, status_text(l) + ", " + std::to_string(u.gruppen) + " known");
      if (v.m == &kv_null && r == 1) {
        urteil = u;
        beispiel = ordner;
      }
    }
  }

  // ---- report ----------------------------------------------------------------
  auto zeile = [&](const MESSUNG& m, bool vergleich) {
    if (!m.gemessen) return;
    char puffer[400];
    std::snprintf(puffer, sizeof puffer, "%-46s %8.3f %8.3f", m.name.c_str(), m.beste_s,
                  m.beste_s * 1000 / N);
    std::string text = puffer;
    if (m.spitze_kb > 0) {
      std::snprintf(puffer, sizeof puffer, " %7.3f %7.3f %8ld", m.user_s, m.sys_s, m.spitze_kb);
      text += puffer;
    } else {
      text += "       -       -        -";
    }
    if (vergleich && mp.gemessen && fm.gemessen) {
      std::snprintf(puffer, sizeof puffer, " %7.2fx %7.2fx", m.beste_s / mp.beste_s,
                    m.beste_s / fm.beste_s);
      text += puffer;
    }
    if (!m.status.empty()) text += "   " + m.status;
    if (m.bildschirm_bytes > 0) text += ", " + std::to_string(m.bildschirm_bytes) + " screen bytes";
    std::cout << text << "\n";
  };
  std::cout << "\nsession benchmark: " << N << " mails, fastest of " << e.runden
            << " round(s); peak memory is the largest of the rounds\n";
  std::printf("%-46s %8s %8s %7s %7s %8s %8s %8s\n", "", "wall s", "ms/mail", "user s", "sys s",
              "peak KB",
              "/mpop", "/fetchm.");
  zeile(top, true);
  zeile(retr, true);
  zeile(fm, true);
  zeile(mp, true);
  zeile(kv_null, true);
  zeile(kv_datei, true);
  zeile(kv_tty, true);
  zeile(kv_log, true);
  zeile(kv_leer, true);

  if (urteil.gruppen > 0) {
    std::cout << "\nkolvenix (" << basisname << ", first round) judged " << urteil.gruppen
              << " mails: " << urteil.gut << " good, " << urteil.spam << " spam, "
              << urteil.offen << " undecided; " << urteil.ham_als_spam << " ham marked spam, "
              << urteil.spam_als_gut << " spam marked good\n";
  }
  if (!beispiel.empty()) {
    std::cout << "files of that run:";
    std::vector<std::pair<std::string, uintmax_t>> dateien;
    for (const auto& d : fs::directory_iterator(beispiel))
      if (d.is_regular_file()) dateien.emplace_back(d.path().filename().string(), d.file_size());
    std::sort(dateien.begin(), dateien.end());
    for (const auto& [name, groesse] : dateien) std::cout << " " << name << " " << groesse;
    std::cout << "\n";
  }
  bool vollstaendig = kv_null.gemessen && urteil.gruppen == N;
  if (kv_null.gemessen && !vollstaendig)
    std::cout << "NOTE: the program's run did not judge every mail (kolvenix.srv holds "
              << urteil.gruppen << " of " << N << "): its time is not a session's time\n";
  if (vollstaendig && mp.gemessen) {
    bool ok = kv_null.beste_s <= mp.beste_s;
    std::printf("\ntarget: the program's whole pass no slower than mpop's retrieval: %.3f s vs "
                "%.3f s  %s\n",
                kv_null.beste_s, mp.beste_s, ok ? "PASS" : "MISS");
  }

  if (!e.profil.empty()) {
    BENCH::URTEIL u;
    fs::path ordner;
    LAUFERGEBNIS l =
        b.kolvenix("profil", mit_basis, BILDSCHIRM::NICHTS, false, u, ordner, worte(e.profil));
    std::printf("\nprofiled run (%s): %.3f s, %s, folder %s\n", e.profil.c_str(), l.wand_s,
                status_text(l).c_str(), ordner.c_str());
  }

  auto zahl = [](const MESSUNG& m) { return m.gemessen ? m.beste_s : -1.0; };
  std::printf("ergebnis mails=%d top_s=%.4f retr_s=%.4f fetchmail_s=%.4f mpop_s=%.4f "
              "kolvenix_s=%.4f kolvenix_datei_s=%.4f kolvenix_tty_s=%.4f kolvenix_leer_s=%.4f "
              "kolvenix_ohne_log_s=%.4f kolvenix_kb=%ld kolvenix_user_s=%.4f kolvenix_sys_s=%.4f "
              "beurteilt=%d\n",
              N, zahl(top), zahl(retr), zahl(fm), zahl(mp), zahl(kv_null), zahl(kv_datei),
              zahl(kv_tty), zahl(kv_leer), zahl(kv_log), kv_null.spitze_kb, kv_null.user_s,
              kv_null.sys_s, urteil.gruppen);
  if (!arbeit_loeschen) std::cout << "work folder kept: " << b.arbeit << "\n";
  beenden(0);
}

int main(int argc, char** argv) {
  BENCH b;
  try {
    return messen(b, argc, argv);
  } catch (const std::exception& f) {
    // A file that cannot be copied or written: still stop Dovecot and clean up.
    abbrechen(std::string("stopped by an error: ") + f.what());
  }
}
