#include "tests/dovecot.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

#include "tests/harness.h"
#include "tests/pop3_sonde.h"

namespace fs = std::filesystem;

namespace kolvenix_test {

namespace {

using uhr = std::chrono::steady_clock;

// Mail n is delivered under the Maildir time stamp BASIS + n: Dovecot gives
// new mails their UIDs in the order of these stamps, and the stamp names the
// mail again when the test reads back what is left.
constexpr long BASIS = 1000000000;

constexpr int VERSUCHE = 5;            // starts tried when a port was taken meanwhile
constexpr int START_SEKUNDEN = 30;     // until the greeting, also in a loaded sanitizer run
constexpr int STOPP_SEKUNDEN = 10;     // after SIGTERM, before the process group is killed

std::string programm_suchen(const std::string& name) {
  for (const char* ordner : {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin"}) {
    std::string pfad = std::string(ordner) + "/" + name;
    if (access(pfad.c_str(), X_OK) == 0) return pfad;
  }
  return "";
}

void schreiben(const std::string& pfad, const std::string& inhalt) {
  std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
  aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
}

std::string base64(const std::string& bytes) {
  static const char zeichen[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t w = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) w |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) w |= static_cast<unsigned char>(bytes[i + 2]);
    text += zeichen[(w >> 18) & 63];
    text += zeichen[(w >> 12) & 63];
    text += i + 1 < bytes.size() ? zeichen[(w >> 6) & 63] : '=';
    text += i + 2 < bytes.size() ? zeichen[w & 63] : '=';
  }
  return text;
}

// Starts argv[0] in a process group of its own with standard output and
// error into ausgabe; -1 when it could not be started.
pid_t kind_starten(const std::vector<std::string>& argumente, const std::string& ausgabe) {
  std::vector<std::string> kopie = argumente;
  std::vector<char*> argv;
  for (std::string& a : kopie) argv.push_back(a.data());
  argv.push_back(nullptr);
  int aus = open(ausgabe.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  int ein = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (aus < 0 || ein < 0) {
    if (aus >= 0) close(aus);
    if (ein >= 0) close(ein);
    return -1;
  }
  pid_t eltern = getpid();
  pid_t kind = fork();
  if (kind == 0) {
    // Only async-signal-safe calls until exec: the test may run threads.
    setpgid(0, 0);
    // A test killed by its time-out takes the server with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != eltern) _exit(126);
    dup2(ein, 0);
    dup2(aus, 1);
    dup2(aus, 2);
    close_range(3, ~0U, 0);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(aus);
  close(ein);
  return kind;
}

// Runs a short helper program to its end (at most a minute); its exit status.
int ausfuehren(const std::vector<std::string>& argumente, const std::string& ausgabe) {
  pid_t kind = kind_starten(argumente, ausgabe);
  if (kind < 0) return -1;
  auto frist = uhr::now() + std::chrono::seconds(60);
  int status = 0;
  while (waitpid(kind, &status, WNOHANG) == 0) {
    if (uhr::now() > frist) {
      kill(kind, SIGKILL);
      waitpid(kind, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Free ports on host, found by letting the kernel choose; all are held
// until every one is chosen, so they differ.
std::vector<int> freie_ports(const std::string& host, int anzahl) {
  std::vector<int> ports;
  std::vector<int> sockets;
  for (int i = 0; i < anzahl; ++i) {
    int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, host.c_str(), &a.sin_addr);
    socklen_t laenge = sizeof a;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &laenge) != 0) {
      if (s >= 0) close(s);
      break;
    }
    sockets.push_back(s);
    ports.push_back(ntohs(a.sin_port));
  }
  for (int s : sockets) close(s);
  return ports;
}

std::string maildir(const std::string& ordner) { return ordner + "/home/Maildir"; }

// The mails in the Maildir by number, from the stamps of their file names.
std::vector<std::pair<int, fs::path>> mails_im_maildir(const std::string& ordner) {
  std::vector<std::pair<int, fs::path>> mails;
  for (const char* teil : {"new", "cur"}) {
    std::error_code egal;
    for (const auto& e : fs::directory_iterator(maildir(ordner) + "/" + teil, egal)) {
      std::string name = e.path().filename().string();
      long stempel = std::strtol(name.c_str(), nullptr, 10);
      if (stempel > BASIS) mails.emplace_back(static_cast<int>(stempel - BASIS), e.path());
    }
  }
  std::sort(mails.begin(), mails.end());
  return mails;
}

}  // namespace

DovecotServer::DovecotServer(DOVECOT_OPTIONEN o) : optionen(std::move(o)) {
  const char* aus = std::getenv("KOLVENIX_OHNE_DOVECOT");
  if (aus != nullptr && std::string(aus) == "1") {
    ohne = true;
    fehler = "KOLVENIX_OHNE_DOVECOT=1 is set";
    return;
  }
  host = optionen.nur_tls ? "127.0.0.2" : "127.0.0.1";
  if (!starten(fehler)) anhalten();
}

DovecotServer::~DovecotServer() {
  anhalten();
  if (!ordner.empty() && std::getenv("KOLVENIX_TEST_BEHALTEN") == nullptr) {
    std::error_code egal;
    fs::remove_all(ordner, egal);
  }
}

std::string DovecotServer::konfiguration() const {
  const std::string& d = ordner;
  std::string k =
      "# Throw-away configuration of one test.\n"
      "protocols = pop3\n"
      "listen = " + host + "\n"
      "base_dir = " + d + "/run\n"
      "state_dir = " + d + "/state\n"
      "log_path = " + d + "/dovecot.log\n"
      "login_greeting = " + gruss.substr(4) + "\n"
      // Dovecot refuses UIDs below first_valid_uid; "mail" is a system user.
      "first_valid_uid = 1\n"
      "default_login_user = dovenull\n"
      "default_internal_user = dovecot\n"
      "mail_location = maildir:" + maildir(d) + "\n"
      // The user name as typed, with any bytes, so a test controls it exactly.
      "auth_username_format = %u\n"
      "auth_username_chars =\n"
      "auth_mechanisms = plain\n"
      "auth_failure_delay = 0\n"
      "auth_verbose = yes\n";
  if (optionen.nur_tls) {
    k += "ssl = required\n"
         "disable_plaintext_auth = yes\n"
         "ssl_cert = <" + d + "/cert.pem\n"
         "ssl_key = <" + d + "/key.pem\n";
  } else {
    k += "ssl = no\n"
         "disable_plaintext_auth = no\n";
  }
  if (!optionen.uidl_format.empty()) k += "pop3_uidl_format = " + optionen.uidl_format + "\n";
  k += "passdb {\n"
       "  driver = passwd-file\n"
       "  args = scheme=PLAIN " + d + "/passwd\n"
       "}\n"
       "userdb {\n"
       "  driver = static\n"
       "  args = uid=" + std::to_string(mail_uid) + " gid=" + std::to_string(mail_gid) +
       " home=" + d + "/home\n"
       "}\n"
       // Chroots need a prepared tree; a test instance does without.
       "service pop3-login {\n"
       "  chroot =\n"
       "  inet_listener pop3 {\n"
       "    port = " + std::to_string(port) + "\n"
       "  }\n"
       "  inet_listener pop3s {\n"
       "    port = " + std::to_string(tls_port) + "\n" +
       (optionen.nur_tls ? "    ssl = yes\n" : "") +
       "  }\n"
       "}\n"
       // Without the penalty socket a failed login does not slow the next
       // ones from the same address (all tests come from one).
       "service anvil {\n"
       "  chroot =\n"
       "  unix_listener anvil-auth-penalty {\n"
       "    mode = 0\n"
       "  }\n"
       "}\n";
  if (!optionen.zusatz.empty()) k += optionen.zusatz + "\n";
  return k;
}

void DovecotServer::passwortdatei_schreiben() {
  const std::string& b = optionen.benutzer;
  if (b.empty() || b.find_first_of(":\r\n", 0) != std::string::npos ||
      b.find('\0') != std::string::npos)
    ADD_FAILURE() << "the test server cannot hold the user name \"" << b << "\"";
  std::string neu = ordner + "/passwd.neu";
  schreiben(neu, b + ":{PLAIN.B64}" + base64(optionen.passwort) + "\n");
  // Dovecot notices a changed file by its time stamp and size: a stamp of
  // its own per version makes a change within the same second seen too.
  timespec zeiten[2] = {{BASIS + zugaenge, 0}, {BASIS + zugaenge, 0}};
  ++zugaenge;
  utimensat(AT_FDCWD, neu.c_str(), zeiten, 0);
  // Dovecot's auth process runs as its internal user.
  passwd* intern = getpwnam("dovecot");
  chown(neu.c_str(), 0, intern != nullptr ? intern->pw_gid : 0);
  chmod(neu.c_str(), 0640);
  rename(neu.c_str(), (ordner + "/passwd").c_str());
}

bool DovecotServer::starten(std::string& f) {
  std::string dovecot = programm_suchen("dovecot");
  if (dovecot.empty()) {
    f = "Dovecot is not installed (Debian packages dovecot-core and dovecot-pop3d; "
        "tests/run-all.sh installs them). KOLVENIX_OHNE_DOVECOT=1 skips these tests.";
    return false;
  }
  if (geteuid() != 0) {
    f = "Dovecot's test instance needs root (it runs its processes as the users mail, "
        "dovenull and dovecot). KOLVENIX_OHNE_DOVECOT=1 skips these tests.";
    return false;
  }
  passwd* mail = getpwnam("mail");
  if (mail == nullptr) {
    f = "there is no user \"mail\" to own the Maildir";
    return false;
  }
  mail_uid = mail->pw_uid;
  mail_gid = mail->pw_gid;

  char vorlage[] = "/tmp/kolvenix-dovecot-XXXXXX";
  if (mkdtemp(vorlage) == nullptr) {
    f = "mkdtemp failed";
    return false;
  }
  ordner = vorlage;
  // Dovecot's processes run as other users and must reach their files.
  chmod(ordner.c_str(), 0755);
  gruss = "+OK Dovecot ready, " + fs::path(ordner).filename().string() + ".";

  std::error_code fehlercode;
  for (const char* teil : {"/home/Maildir/new", "/home/Maildir/cur", "/home/Maildir/tmp"})
    fs::create_directories(ordner + teil, fehlercode);
  // A fixed UID validity, so the unique ids are known before the first session.
  schreiben(maildir(ordner) + "/dovecot-uidlist",
            "3 V" + std::to_string(UIDVALIDITY) + " N1\n");
  for (const char* teil : {"/home", "/home/Maildir", "/home/Maildir/new", "/home/Maildir/cur",
                           "/home/Maildir/tmp", "/home/Maildir/dovecot-uidlist"})
    chown((ordner + teil).c_str(), mail_uid, mail_gid);
  passwortdatei_schreiben();
  for (const std::string& m : optionen.mails) MAIL_HINZUFUEGEN(m);

  if (optionen.nur_tls) {
    std::string openssl = programm_suchen("openssl");
    if (openssl.empty() ||
        ausfuehren({openssl, "req", "-x509", "-newkey", "ec", "-pkeyopt",
                    "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", ordner + "/key.pem",
                    "-out", ordner + "/cert.pem", "-days", "3650", "-subj", "/CN=" + host,
                    "-addext", "subjectAltName=IP:" + host},
                   ordner + "/openssl.out") != 0) {
      f = "no certificate (openssl missing or failed): " + DATEI_LESEN(ordner + "/openssl.out");
      return false;
    }
  }

  for (int versuch = 1; versuch <= VERSUCHE; ++versuch) {
    std::vector<int> ports = freie_ports(host, optionen.nur_tls ? 2 : 1);
    if (ports.empty()) {
      f = "no free port on " + host;
      return false;
    }
    // Each try on its own: a stale run folder or an older try's log would
    // mislead this one.
    for (const char* alt : {"/run", "/dovecot.log", "/master.out"})
      fs::remove_all(ordner + alt, fehlercode);
    port = ports[0];
    tls_port = optionen.nur_tls ? ports.at(1) : 0;
    schreiben(ordner + "/dovecot.conf", konfiguration());
    pid = kind_starten({dovecot, "-F", "-c", ordner + "/dovecot.conf"}, ordner + "/master.out");
    if (pid < 0) {
      f = "could not start " + dovecot;
      return false;
    }
    auto frist = uhr::now() + std::chrono::seconds(START_SEKUNDEN);
    bool beendet = false;
    for (;;) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        beendet = true;
        break;
      }
      // The greeting names this instance's folder: another server that got
      // the port meanwhile does not pass for this one.
      Pop3Sonde sonde;
      if (sonde.VERBINDEN(host, port, 1000) && sonde.ZEILE(3000) == gruss) {
        sonde.BEFEHL("QUIT", 2000);
        return true;
      }
      if (uhr::now() > frist) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (!beendet) {
      f = "Dovecot did not greet on " + host + ":" + std::to_string(port) + " within " +
          std::to_string(START_SEKUNDEN) + " s";
      return false;
    }
    if (PROTOKOLL().find("Address already in use") == std::string::npos) {
      f = "Dovecot ended at its start";
      return false;
    }
  }
  f = "Dovecot found its port taken " + std::to_string(VERSUCHE) + " times";
  return false;
}

void DovecotServer::anhalten() {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  auto frist = uhr::now() + std::chrono::seconds(STOPP_SEKUNDEN);
  for (;;) {
    // WNOWAIT leaves the master a zombie, so its process group id cannot be
    // taken by another process before the group is killed below.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == pid)
      break;
    if (uhr::now() > frist) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Whatever of the instance is left (also the master after the time-out).
  kill(-pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
}

std::string DovecotServer::FEHLER() const {
  if (LAEUFT()) return "";
  std::string text = fehler;
  if (!ordner.empty())
    text += "\n--- Dovecot in " + ordner + " (kept with KOLVENIX_TEST_BEHALTEN=1) ---\n" +
            PROTOKOLL();
  return text;
}

std::string DovecotServer::PROTOKOLL() const {
  if (ordner.empty()) return "";
  std::string text = DATEI_LESEN(ordner + "/dovecot.log");
  std::string master = DATEI_LESEN(ordner + "/master.out");
  if (!master.empty()) text += "--- master process output ---\n" + master;
  return text;
}

std::string DovecotServer::ZERTIFIKAT() const {
  return optionen.nur_tls && !ordner.empty() ? ordner + "/cert.pem" : "";
}

void DovecotServer::ZUGANG_AENDERN(const std::string& benutzer, const std::string& passwort) {
  optionen.benutzer = benutzer;
  optionen.passwort = passwort;
  if (ordner.empty()) return;
  passwortdatei_schreiben();
  // Dovecot looks at the file at most once a second: only a login in a later
  // second than the last one before the change is sure to see it.
  std::time_t geschrieben = std::time(nullptr);
  while (std::time(nullptr) <= geschrieben)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void DovecotServer::MAIL_HINZUFUEGEN(const std::string& mail) {
  ++geliefert;
  if (ordner.empty()) return;
  // Written in tmp/ and moved into new/, so Dovecot never sees half a mail.
  std::string name = std::to_string(BASIS + geliefert) + ".M" + std::to_string(geliefert) +
                     "P" + std::to_string(getpid()) + ".kolvenix";
  std::string tmp = maildir(ordner) + "/tmp/" + name;
  schreiben(tmp, mail);
  chown(tmp.c_str(), mail_uid, mail_gid);
  rename(tmp.c_str(), (maildir(ordner) + "/new/" + name).c_str());
}

std::vector<int> DovecotServer::UEBRIGE_NUMMERN() const {
  std::vector<int> nummern;
  for (const auto& [nummer, pfad] : mails_im_maildir(ordner)) nummern.push_back(nummer);
  return nummern;
}

std::vector<std::string> DovecotServer::UEBRIGE_MAILS() const {
  std::vector<std::string> mails;
  for (const auto& [nummer, pfad] : mails_im_maildir(ordner)) mails.push_back(DATEI_LESEN(pfad));
  return mails;
}

std::string DovecotServer::UIDL(int nummer) {
  char text[17];
  std::snprintf(text, sizeof text, "%08x%08x", static_cast<unsigned>(nummer),
                static_cast<unsigned>(UIDVALIDITY));
  return text;
}

}  // namespace kolvenix_test
