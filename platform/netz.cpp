#include "platform/netz.h"

#include <arpa/inet.h>
#include <errno.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstring>

namespace kolvenix {

namespace {

int letzter_fehler = 0;

int64_t jetzt_ms() {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// poll() on one socket; a signal that interrupts it does not shorten or
// lengthen the wait.
int warten(int socket, short ereignis, int32_t zeit_ms) {
  const int64_t ende = jetzt_ms() + (zeit_ms > 0 ? zeit_ms : 0);
  for (;;) {
    struct pollfd p;
    p.fd = socket;
    p.events = ereignis;
    p.revents = 0;
    int64_t rest = ende - jetzt_ms();
    if (rest < 0) rest = 0;
    int r = ::poll(&p, 1, static_cast<int>(rest));
    if (r > 0) {
      if (p.revents & POLLNVAL) {
        letzter_fehler = EBADF;
        return -1;
      }
      return 1;
    }
    if (r == 0) return 0;
    if (errno != EINTR) {
      letzter_fehler = errno;
      return -1;
    }
  }
}

}  // namespace

bool NETZ_AUFLOESEN(const std::string& name, uint32_t& adresse) {
  struct addrinfo hinweise;
  std::memset(&hinweise, 0, sizeof hinweise);
  hinweise.ai_family = AF_INET;
  hinweise.ai_socktype = SOCK_STREAM;
  struct addrinfo* liste = nullptr;
  // The name ends at its first NUL byte, as a C name would.
  if (::getaddrinfo(name.c_str(), nullptr, &hinweise, &liste) != 0 || liste == nullptr)
    return false;
  bool gefunden = false;
  for (struct addrinfo* a = liste; a != nullptr; a = a->ai_next) {
    if (a->ai_family != AF_INET || a->ai_addr == nullptr) continue;
    struct sockaddr_in ziel;
    std::memcpy(&ziel, a->ai_addr, sizeof ziel);
    adresse = ziel.sin_addr.s_addr;
    gefunden = true;
    break;
  }
  ::freeaddrinfo(liste);
  return gefunden;
}

int NETZ_SOCKET() {
  int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (s < 0) {
    letzter_fehler = errno;
    return -1;
  }
  // With a standard stream closed at start the socket could take its
  // number; it moves up, so the program never mistakes one for the other.
  if (s <= 2) {
    int hoch = ::fcntl(s, F_DUPFD_CLOEXEC, 3);
    int fehler = errno;
    ::close(s);
    if (hoch < 0) {
      letzter_fehler = fehler;
      return -1;
    }
    s = hoch;
  }
  return s;
}

bool NETZ_VERBINDEN(int socket, uint32_t adresse, uint16_t port) {
  struct sockaddr_in ziel;
  std::memset(&ziel, 0, sizeof ziel);
  ziel.sin_family = AF_INET;
  ziel.sin_port = port;
  ziel.sin_addr.s_addr = adresse;
  if (::connect(socket, reinterpret_cast<struct sockaddr*>(&ziel), sizeof ziel) == 0)
    return true;
  if (errno != EINTR) {
    letzter_fehler = errno;
    return false;
  }
  // An interrupted connect goes on in the background; its outcome is the
  // socket's pending error once it can be written.
  for (;;) {
    struct pollfd p;
    p.fd = socket;
    p.events = POLLOUT;
    p.revents = 0;
    int r = ::poll(&p, 1, -1);
    if (r > 0) break;
    if (r < 0 && errno != EINTR) {
      letzter_fehler = errno;
      return false;
    }
  }
  int fehler = 0;
  socklen_t laenge = sizeof fehler;
  if (::getsockopt(socket, SOL_SOCKET, SO_ERROR, &fehler, &laenge) != 0) {
    letzter_fehler = errno;
    return false;
  }
  if (fehler != 0) {
    letzter_fehler = fehler;
    return false;
  }
  return true;
}

int NETZ_WARTEN(int socket, bool zum_schreiben, int32_t zeit_ms) {
  if (socket < 0) {
    letzter_fehler = EBADF;
    return -1;
  }
  return warten(socket, zum_schreiben ? POLLOUT : POLLIN, zeit_ms);
}

int64_t NETZ_SENDEN(int socket, std::string_view text, int32_t zeit_ms) {
  int64_t gesendet = 0;
  while (!text.empty()) {
    ssize_t n = ::send(socket, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      gesendet += n;
      text.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      int r = warten(socket, POLLOUT, zeit_ms);
      if (r == 0) return -2;
      if (r < 0) return -1;
      continue;
    }
    letzter_fehler = n < 0 ? errno : EPIPE;
    return -1;
  }
  return gesendet;
}

int64_t NETZ_EMPFANGEN(int socket, char* ziel, std::size_t hoechstens) {
  for (;;) {
    ssize_t n = ::recv(socket, ziel, hoechstens, 0);
    if (n >= 0) return n;
    if (errno == EINTR) continue;
    letzter_fehler = errno;
    return -1;
  }
}

bool NETZ_SCHLIESSEN(int socket) {
  struct stat s;
  if (socket <= 2 || ::fstat(socket, &s) != 0 || !S_ISSOCK(s.st_mode)) {
    letzter_fehler = EBADF;
    return false;
  }
  // A close interrupted by a signal has released the handle all the same;
  // closing it again could close another file.
  if (::close(socket) != 0 && errno != EINTR) {
    letzter_fehler = errno;
    return false;
  }
  return true;
}

int NETZ_FEHLERNUMMER() { return letzter_fehler; }

}  // namespace kolvenix
