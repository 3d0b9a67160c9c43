/*
 * Plays a script of replies as a server on a loopback port, in a thread of its own, and records
 * what the client sends. laufen() accepts one connection at a time and hands it to verbindung(),
 * which sends the reply pieces of a step, waits for the next command line and compares it with the
 * script. Incoming bytes pass through zeilen_aufnehmen() into the records, which the test's thread
 * reads through the accessors; one mutex guards them. The destructor sets a flag and writes to a
 * pipe that the thread's blocking polls watch too, so that they end at once.
 */
#include "tests/skriptserver.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <stdexcept>

namespace kolvenix_test {

namespace {

using uhr = std::chrono::steady_clock;

// How long a connection the server closes is still read, so that a command
// the client sends on seeing the close is recorded too.
constexpr int NACHLESEN_MS = 300;

// The pattern must match the start of the line, ignoring case, and stop at a word's end: "RETR"
// fits "retr 5" but not "RETRX", and "RETR 1" does not fit "RETR 12". "*" fits any line.
bool passt(const std::string& muster, const std::string& zeile) {
  if (muster == "*") return true;
  if (zeile.size() < muster.size()) return false;
  for (std::size_t i = 0; i < muster.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(muster[i])) !=
        std::toupper(static_cast<unsigned char>(zeile[i])))
      return false;
  if (zeile.size() == muster.size()) return true;
  char danach = zeile[muster.size()];
  // A line that ended in a bare LF still carries it, so the LF counts as a word's end here.
  return danach == ' ' || danach == '\n';
}

}  // namespace

std::vector<STUECK> GANZ(std::string daten) { return {STUECK{std::move(daten), 0}}; }

// The cuts are offsets into daten in ascending order; one that lies before its predecessor is
// skipped. "+OK\r\n" cut at 1 and 3 gives "+", "OK" and "\r\n", with the pause before the second
// and third piece.
std::vector<STUECK> GETEILT(const std::string& daten, const std::vector<std::size_t>& schnitte,
                            int pause_ms) {
  std::vector<STUECK> stuecke;
  std::size_t anfang = 0;
  for (std::size_t schnitt : schnitte) {
    // A cut beyond the end counts as the end and leaves an empty last piece.
    schnitt = std::min(schnitt, daten.size());
    if (schnitt < anfang) continue;
    stuecke.push_back({daten.substr(anfang, schnitt - anfang), stuecke.empty() ? 0 : pause_ms});
    anfang = schnitt;
  }
  stuecke.push_back({daten.substr(anfang), stuecke.empty() ? 0 : pause_ms});
  return stuecke;
}

// A line that starts with a dot gets a second one, so a content line "." goes out as ".." and
// cannot be taken for the end mark.
std::string MEHRZEILIG(const std::string& status, const std::vector<std::string>& zeilen) {
  std::string antwort = status + "\r\n";
  for (const std::string& zeile : zeilen)
    antwort += (!zeile.empty() && zeile[0] == '.' ? "." : "") + zeile + "\r\n";
  return antwort + ".\r\n";
}

std::string UEBERLANG(const std::string& anfang, const std::string& zeile, std::size_t mal) {
  std::string antwort = anfang;
  // The 5 is the length of the closing "\r\n.\r\n". zeile is repeated without a line end of its
  // own: 100 bytes taken 1000 times add 100000 bytes.
  antwort.reserve(anfang.size() + zeile.size() * mal + 5);
  for (std::size_t i = 0; i < mal; ++i) antwort += zeile;
  return antwort + "\r\n.\r\n";
}

SkriptServer::SkriptServer(std::vector<SCHRITT> s) : skript(std::move(s)) {
  int rohr[2];
  if (pipe2(rohr, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe2");
  weck_lesen = rohr[0];
  weck_schreiben = rohr[1];
  lauscher = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  // sin_port stays 0, so the system picks a free port and getsockname() below tells which.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t laenge = sizeof a;
  if (lauscher < 0 || bind(lauscher, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      listen(lauscher, 16) != 0 ||
      getsockname(lauscher, reinterpret_cast<sockaddr*>(&a), &laenge) != 0)
    throw std::runtime_error("scripted server: no loopback port");
  port = ntohs(a.sin_port);
  // Started last, because the thread uses the listener and the pipe from its first moment.
  faden = std::thread([this] { laufen(); });
}

SkriptServer::~SkriptServer() {
  {
    std::lock_guard<std::mutex> sperre(mutex);
    ende = true;
  }
  // The byte is never read: the pipe stays readable and every later poll
  // returns at once.
  [[maybe_unused]] ssize_t n = write(weck_schreiben, "x", 1);
  // The descriptors may be closed only after the join, since the thread polls them until it ends.
  faden.join();
  close(lauscher);
  close(weck_lesen);
  close(weck_schreiben);
}

void SkriptServer::laufen() {
  for (;;) {
    pollfd p[2] = {{lauscher, POLLIN, 0}, {weck_lesen, POLLIN, 0}};
    if (poll(p, 2, -1) < 0 && errno != EINTR) return;
    {
      std::lock_guard<std::mutex> sperre(mutex);
      if (ende) return;
      // Marked before accept() empties the queue, so ABWARTEN never sees a
      // moment with the connection neither queued nor open.
      offen = true;
    }
    // The listener does not block: after an interrupted poll with nobody queued this returns -1
    // and the loop goes round again.
    int fd = accept4(lauscher, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0) {
      int ja = 1;
      // Lets small pieces leave at once; otherwise the system could hold one back and join it to
      // the next, undoing the script's cuts.
      setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &ja, sizeof ja);
      verbindung(fd);
    }
    std::lock_guard<std::mutex> sperre(mutex);
    offen = false;
    ruhe.notify_all();
  }
}

// Takes the mutex itself, so a caller must not hold it already.
void SkriptServer::abweichung(const std::string& text) {
  std::lock_guard<std::mutex> sperre(mutex);
  abweichungen.push_back(text);
}

// Bytes may arrive cut anywhere: "USER a\r\nPA" records "USER a" and keeps "PA" in teilzeile until
// its line end comes. befehle keeps the lines for the test, offene only those still to be
// answered.
void SkriptServer::zeilen_aufnehmen(const char* daten, std::size_t n) {
  std::lock_guard<std::mutex> sperre(mutex);
  roh.append(daten, n);
  teilzeile.append(daten, n);
  std::size_t anfang = 0;
  for (std::size_t lf; (lf = teilzeile.find('\n', anfang)) != std::string::npos; anfang = lf + 1) {
    std::string zeile = teilzeile.substr(anfang, lf + 1 - anfang);
    // Only a CR LF is removed. "QUIT\n" keeps its LF and so stays distinct from "QUIT" in the
    // record.
    if (zeile.size() >= 2 && zeile[zeile.size() - 2] == '\r') zeile.resize(zeile.size() - 2);
    befehle.push_back(zeile);
    offene.push_back(zeile);
  }
  teilzeile.erase(0, anfang);
}

// Reads what comes in for ms milliseconds (-1: without end), or with
// bis_zeile until an unanswered command line is there. False once the client
// has closed or the server is ending.
bool SkriptServer::warten(int fd, int ms, bool bis_zeile) {
  auto frist = uhr::now() + std::chrono::milliseconds(ms < 0 ? 0 : ms);
  for (;;) {
    {
      std::lock_guard<std::mutex> sperre(mutex);
      if (ende) return false;
      // Tested before reading, so a command that arrived together with an earlier one is served
      // without waiting for new bytes.
      if (bis_zeile && !offene.empty()) return true;
    }
    int rest = -1;
    if (ms >= 0) {
      auto r = std::chrono::duration_cast<std::chrono::milliseconds>(frist - uhr::now());
      // Running out of time is the normal end of a pause, hence true.
      if (r.count() <= 0) return true;
      rest = static_cast<int>(r.count());
    }
    pollfd p[2] = {{fd, POLLIN, 0}, {weck_lesen, POLLIN, 0}};
    if (poll(p, 2, rest) < 0 && errno != EINTR) return false;
    // The wake pipe, a time-out or a signal ended the poll; the top of the loop decides what
    // follows.
    if (p[0].revents == 0) continue;
    char block[65536];
    ssize_t n = recv(fd, block, sizeof block, 0);
    if (n > 0) {
      zeilen_aufnehmen(block, static_cast<std::size_t>(n));
    } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
      return false;
    }
  }
}

bool SkriptServer::schreiben(int fd, const std::string& daten) {
  std::size_t gesendet = 0;
  while (gesendet < daten.size()) {
    // send() may take only part of the data, so the loop goes on from gesendet. MSG_NOSIGNAL turns
    // a vanished client into an error instead of a SIGPIPE that would end the test.
    ssize_t n = send(fd, daten.data() + gesendet, daten.size() - gesendet, MSG_NOSIGNAL);
    if (n > 0) {
      gesendet += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return false;
    // Reading on while the client's window is full, so that a client that
    // writes before it reads cannot lock both sides.
    pollfd p[2] = {{fd, POLLOUT | POLLIN, 0}, {weck_lesen, POLLIN, 0}};
    if (poll(p, 2, -1) < 0 && errno != EINTR) return false;
    {
      std::lock_guard<std::mutex> sperre(mutex);
      if (ende) return false;
    }
    if (p[0].revents & POLLIN) {
      char block[65536];
      ssize_t r = recv(fd, block, sizeof block, 0);
      if (r > 0) zeilen_aufnehmen(block, static_cast<std::size_t>(r));
    }
  }
  return true;
}

void SkriptServer::verbindung(int fd) {
  {
    // Leftovers of the previous connection must not count as commands of this one. befehle and roh
    // run on over the connections, as does naechster: the script continues at its next greeting, a
    // step with an empty befehl.
    std::lock_guard<std::mutex> sperre(mutex);
    ++verbindungen;
    teilzeile.clear();
    offene.clear();
  }
  while (naechster < skript.size() && !skript[naechster].befehl.empty()) ++naechster;
  if (naechster == skript.size()) {
    abweichung("connection " + std::to_string(verbindungen) + " has no greeting in the script");
    close(fd);
    return;
  }
  // Becomes false when the client leaves or the server is ending. If it is still true after the
  // loop, the server itself closes the connection.
  bool weiter = true;
  while (weiter) {
    // Already moved on here, so that further down skript[naechster] is the step for the next
    // command.
    const SCHRITT& schritt = skript[naechster++];
    for (const STUECK& stueck : schritt.antwort) {
      // The pause is spent reading, so commands sent during it are recorded.
      if (stueck.pause_ms > 0 && !warten(fd, stueck.pause_ms, false)) weiter = false;
      if (weiter && stueck.pause_us > 0) {
        // Too fine for poll(), which counts in milliseconds. Nothing is read meanwhile, so the end
        // flag is checked afterwards.
        std::this_thread::sleep_for(std::chrono::microseconds(stueck.pause_us));
        std::lock_guard<std::mutex> sperre(mutex);
        if (ende) weiter = false;
      }
      if (weiter && !schreiben(fd, stueck.daten)) weiter = false;
      if (!weiter) break;
    }
    if (!weiter || schritt.danach == DANACH::SCHLIESSEN) break;
    if (schritt.danach == DANACH::HAENGEN) {
      // Keeps recording without answering until the client closes or the server ends.
      warten(fd, -1, false);
      weiter = false;
      break;
    }
    if (!warten(fd, -1, true)) {
      weiter = false;
      break;
    }
    std::string zeile;
    {
      std::lock_guard<std::mutex> sperre(mutex);
      // Takes just the oldest line; commands sent in one go are answered one after another.
      zeile = offene.front();
      offene.erase(offene.begin());
    }
    // A mismatch does not use up the step. The connection ends after the error reply, and the next
    // one skips ahead to the following greeting.
    if (naechster == skript.size() || skript[naechster].befehl.empty() ||
        !passt(skript[naechster].befehl, zeile)) {
      abweichung("unexpected command \"" + zeile + "\", script expects " +
                 (naechster == skript.size()          ? std::string("nothing more")
                  : skript[naechster].befehl.empty() ? std::string("a new connection")
                                                     : "\"" + skript[naechster].befehl + "\""));
      schreiben(fd, "-ERR unexpected command\r\n");
      break;
    }
  }
  {
    // Whatever stopped the script early other than the server's own end was
    // the client going away.
    std::lock_guard<std::mutex> sperre(mutex);
    if (!weiter && !ende) ++vom_client;
  }
  if (weiter) {
    // The server ends the connection: the FIN first, then a short read of
    // what the client still sends, so nothing unread turns the close into a
    // reset that could swallow the reply's last bytes.
    shutdown(fd, SHUT_WR);
    warten(fd, NACHLESEN_MS, false);
  }
  close(fd);
}

// True once no connection is open and none is queued, false when the time runs out first.
bool SkriptServer::ABWARTEN(int zeitlimit_ms) {
  auto frist = uhr::now() + std::chrono::milliseconds(zeitlimit_ms);
  std::unique_lock<std::mutex> sperre(mutex);
  for (;;) {
    if (!offen) {
      pollfd p{lauscher, POLLIN, 0};
      // A poll without waiting on the listener; 0 means that no client is queued.
      if (poll(&p, 1, 0) == 0) return true;
    }
    if (uhr::now() >= frist) return false;
    // Waiting releases the mutex, which the server's thread needs to get on. The 10 ms limit is
    // there because a change in the listener's queue notifies nobody.
    ruhe.wait_for(sperre, std::chrono::milliseconds(10));
  }
}

// Returns a copy made under the lock, so a test may call it while the thread is still recording.
std::vector<std::string> SkriptServer::BEFEHLE() const {
  std::lock_guard<std::mutex> sperre(mutex);
  return befehle;
}

std::string SkriptServer::ROH() const {
  std::lock_guard<std::mutex> sperre(mutex);
  return roh;
}

// Holds only what the client did against the script; steps that were never reached are not
// reported.
std::vector<std::string> SkriptServer::ABWEICHUNGEN() const {
  std::lock_guard<std::mutex> sperre(mutex);
  return abweichungen;
}

int SkriptServer::VERBINDUNGEN() const {
  std::lock_guard<std::mutex> sperre(mutex);
  return verbindungen;
}

// Connections that broke off while the script was still being played. A client that closes after
// the server has begun to close is not counted.
int SkriptServer::VOM_CLIENT_GESCHLOSSEN() const {
  std::lock_guard<std::mutex> sperre(mutex);
  return vom_client;
}

}  // namespace kolvenix_test
