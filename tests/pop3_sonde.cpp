/*
 * Talks to a server over a non-blocking IPv4 socket and does its waiting in poll, where a time
 * limit can be given. Received bytes gather in puffer through mehr_lesen; ZEILE cuts single lines
 * from it, and BEFEHL and MEHRZEILIG build on ZEILE, so whatever follows one reply stays for the
 * next call. ALLES hands out the same buffer uncut. The reading loops fix a deadline at their
 * start and pass on the time that remains, so the limit covers the whole call and not each piece.
 */
#include "tests/pop3_sonde.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace kolvenix_test {

namespace {

using uhr = std::chrono::steady_clock;

int rest_ms(uhr::time_point frist) {
  auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(frist - uhr::now());
  // A passed deadline gives 0, because poll would take a negative time as waiting without end.
  return rest.count() < 0 ? 0 : static_cast<int>(rest.count());
}

bool adresse(const std::string& host, int port, sockaddr_in& a) {
  a = {};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  // inet_pton takes a numeric address only; a host name gives false, as no lookup is done.
  return inet_pton(AF_INET, host.c_str(), &a.sin_addr) == 1;
}

}  // namespace

Pop3Sonde::~Pop3Sonde() { SCHLIESSEN(); }

// May be called repeatedly. The buffer is left alone, so ZEILE can still return whole lines
// received before the close.
void Pop3Sonde::SCHLIESSEN() {
  if (fd >= 0) close(fd);
  fd = -1;
}

bool Pop3Sonde::VERBINDEN(const std::string& host, int port, int zeitlimit_ms) {
  return VERBINDEN_VON("", host, port, zeitlimit_ms);
}

bool Pop3Sonde::VERBINDEN_VON(const std::string& quelle, const std::string& host, int port,
                              int zeitlimit_ms) {
  SCHLIESSEN();
  zu = false;
  puffer.clear();
  sockaddr_in ziel;
  if (!adresse(host, port, ziel)) return false;
  fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  if (!quelle.empty()) {
    sockaddr_in von;
    // Port 0 leaves the choice of the local port to the system.
    if (!adresse(quelle, 0, von) ||
        bind(fd, reinterpret_cast<sockaddr*>(&von), sizeof von) != 0) {
      SCHLIESSEN();
      return false;
    }
  }
  if (connect(fd, reinterpret_cast<sockaddr*>(&ziel), sizeof ziel) != 0) {
    if (errno != EINPROGRESS) {
      SCHLIESSEN();
      return false;
    }
    pollfd p{fd, POLLOUT, 0};
    int fehler = 0;
    socklen_t laenge = sizeof fehler;
    // Becoming writable only says that the attempt is over; SO_ERROR tells whether it succeeded.
    if (poll(&p, 1, zeitlimit_ms) != 1 ||
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &fehler, &laenge) != 0 || fehler != 0) {
      SCHLIESSEN();
      return false;
    }
  }
  return true;
}

bool Pop3Sonde::SENDEN(std::string_view daten) {
  auto frist = uhr::now() + std::chrono::seconds(10);
  while (fd >= 0 && !daten.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would end the test process. A short count is normal, hence the loop.
    ssize_t n = send(fd, daten.data(), daten.size(), MSG_NOSIGNAL);
    if (n > 0) {
      daten.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, rest_ms(frist)) == 1) continue;
    }
    return false;
  }
  return fd >= 0;
}

// Waits for more bytes; false on time-out or once the server has closed.
bool Pop3Sonde::mehr_lesen(int zeitlimit_ms) {
  if (fd < 0 || zu) return false;
  auto frist = uhr::now() + std::chrono::milliseconds(zeitlimit_ms);
  for (;;) {
    char block[4096];
    ssize_t n = recv(fd, block, sizeof block, 0);
    if (n > 0) {
      puffer.append(block, static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0) {
      zu = true;
      return false;
    }
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      zu = true;
      return false;
    }
    pollfd p{fd, POLLIN, 0};
    int rest = rest_ms(frist);
    // The time is checked after recv has been tried, so even a limit of 0 picks up bytes that have
    // already arrived.
    if (rest == 0 || poll(&p, 1, rest) == 0) return false;
  }
}

std::optional<std::string> Pop3Sonde::ZEILE(int zeitlimit_ms) {
  auto frist = uhr::now() + std::chrono::milliseconds(zeitlimit_ms);
  for (;;) {
    // The buffer is searched before the socket is read: from "+OK\r\n.\r\n" the first call returns
    // "+OK" and the next one "." without waiting.
    std::size_t lf = puffer.find('\n');
    if (lf != std::string::npos) {
      std::string zeile = puffer.substr(0, lf + 1);
      puffer.erase(0, lf + 1);
      if (zeile.size() >= 2 && zeile[zeile.size() - 2] == '\r') zeile.resize(zeile.size() - 2);
      return zeile;
    }
    if (!mehr_lesen(rest_ms(frist))) return std::nullopt;
  }
}

std::string Pop3Sonde::BEFEHL(const std::string& befehl, int zeitlimit_ms) {
  if (!SENDEN(befehl + "\r\n")) return "";
  return ZEILE(zeitlimit_ms).value_or("");
}

std::optional<std::vector<std::string>> Pop3Sonde::MEHRZEILIG(int zeitlimit_ms) {
  auto frist = uhr::now() + std::chrono::milliseconds(zeitlimit_ms);
  std::vector<std::string> zeilen;
  for (;;) {
    auto zeile = ZEILE(rest_ms(frist));
    if (!zeile) return std::nullopt;
    // The end is tested before the stuffing is undone, so a received ".." becomes the text line
    // "." and does not end the reply.
    if (*zeile == ".") return zeilen;
    if (!zeile->empty() && (*zeile)[0] == '.') zeile->erase(0, 1);
    zeilen.push_back(*zeile);
  }
}

std::string Pop3Sonde::ALLES(int zeitlimit_ms) {
  auto frist = uhr::now() + std::chrono::milliseconds(zeitlimit_ms);
  while (mehr_lesen(rest_ms(frist))) {
  }
  std::string alles;
  alles.swap(puffer);
  return alles;
}

}  // namespace kolvenix_test
