/*
 * Plays the server side of a POP3 session inside the test process, over a local socket pair. The
 * constructor puts one end into VERBINDUNG and starts a thread on the other, which records each
 * command line and sends the next prepared reply. The recorded lines are shared with the test
 * under the mutex. The destructor must end the thread before the descriptors go.
 */
#include "tests/zeilenserver.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "pop3/pop3.h"
#include "tests/skriptserver.h"

namespace kolvenix_test {

std::string TOP_ANTWORT(const std::vector<std::string>& zeilen, bool mit_ende) {
  std::string antwort = MEHRZEILIG("+OK", zeilen);
  if (!mit_ende) antwort.resize(antwort.size() - 3);  // without ".\r\n"
  return antwort;
}

ZeilenServer::ZeilenServer(std::vector<std::string> antworten_, DANACH danach_,
                           std::string sofort_)
    : antworten(std::move(antworten_)), danach(danach_), sofort(std::move(sofort_)) {
  int paar[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, paar) != 0) std::abort();
  server_ende = paar[0];
  client_ende = paar[1];
  using namespace kolvenix;
  verbindung_leeren(VERBINDUNG);
  VERBINDUNG.SOCKETNUMMER = client_ende;
  VERBINDUNG.EMPFANGSPUFFER = std::make_unique<empfangspuffer_satz>();
  // Started in the body, not the initialiser list, because the mutex and befehle are declared
  // after faden and must exist first.
  faden = std::thread([this] { laufen(); });
}

ZeilenServer::~ZeilenServer() {
  // Wakes the thread in its receive (or in a send the client stopped
  // reading); it ends at once.
  ::shutdown(server_ende, SHUT_RDWR);
  faden.join();
  ::close(server_ende);
  using namespace kolvenix;
  if (VERBINDUNG.SOCKETNUMMER == client_ende) ::close(client_ende);
  VERBINDUNG.SOCKETNUMMER = -1;
  verbindung_leeren(VERBINDUNG);
}

std::vector<std::string> ZeilenServer::BEFEHLE() const {
  std::lock_guard<std::mutex> sperre(mutex);
  return befehle;
}

void ZeilenServer::laufen() {
  auto senden = [&](const std::string& daten) {
    std::size_t pos = 0;
    while (pos < daten.size()) {
      // A send may take only part of the data, hence the loop; MSG_NOSIGNAL turns a vanished
      // client into an error return instead of SIGPIPE.
      ssize_t n = ::send(server_ende, daten.data() + pos, daten.size() - pos, MSG_NOSIGNAL);
      if (n <= 0) return false;
      pos += static_cast<std::size_t>(n);
    }
    return true;
  };
  if (!senden(sofort)) return;
  if (antworten.empty() && danach == DANACH::SCHLIESSEN) ::shutdown(server_ende, SHUT_WR);
  std::size_t naechste = 0;
  std::string rest;
  char block[4096];
  for (;;) {
    ssize_t n = ::recv(server_ende, block, sizeof block, 0);
    if (n <= 0) return;
    rest.append(block, static_cast<std::size_t>(n));
    // An unfinished line waits in rest: "TOP 1 5" then "0\r\n" gives one command, "TOP 1 50".
    for (std::size_t lf; (lf = rest.find('\n')) != std::string::npos;) {
      std::string befehl = rest.substr(0, lf);
      rest.erase(0, lf + 1);
      if (!befehl.empty() && befehl.back() == '\r') befehl.pop_back();
      {
        // Recorded before the reply goes out, so a client holding the reply finds its command in
        // BEFEHLE.
        std::lock_guard<std::mutex> sperre(mutex);
        befehle.push_back(befehl);
      }
      if (naechste < antworten.size() && !senden(antworten[naechste++])) return;
      if (naechste == antworten.size() && danach == DANACH::SCHLIESSEN)
        ::shutdown(server_ende, SHUT_WR);
    }
  }
}

}  // namespace kolvenix_test
