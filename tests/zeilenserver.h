// A POP3 server for in-process tests of the mail readers and the POP3
// commands: the other end of a socket pair on which VERBINDUNG is opened as
// a logged-in session would have it. A thread writes the bytes `sofort` at
// once, then answers each command line with the next reply of the list, the
// bytes as given; after the last reply (or after `sofort`, when there is
// none) it holds the connection open and silent (a reader that asks for more
// meets its time-out) or closes it.
//
//   ZeilenServer server({TOP_ANTWORT({"Subject: x", "", "body"})});
//   lesen_mail(1, rc);
//   EXPECT_EQ(server.BEFEHLE(), (std::vector<std::string>{"TOP 1 50"}));
#pragma once
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kolvenix_test {

// The reply to TOP: "+OK", the lines dot-stuffed, each ended by CR LF, and
// the end line "." (left out with mit_ende false).
std::string TOP_ANTWORT(const std::vector<std::string>& zeilen, bool mit_ende = true);

class ZeilenServer {
 public:
  enum class DANACH { HALTEN, SCHLIESSEN };
  explicit ZeilenServer(std::vector<std::string> antworten, DANACH danach = DANACH::HALTEN,
                        std::string sofort = "");
  // Stops the thread and closes both ends; VERBINDUNG is left closed.
  ~ZeilenServer();
  ZeilenServer(const ZeilenServer&) = delete;
  ZeilenServer& operator=(const ZeilenServer&) = delete;

  // The command lines received so far, without their CR LF.
  std::vector<std::string> BEFEHLE() const;

 private:
  void laufen();

  std::vector<std::string> antworten;
  DANACH danach;
  std::string sofort;
  int server_ende = -1;
  int client_ende = -1;
  std::thread faden;
  mutable std::mutex mutex;
  std::vector<std::string> befehle;
};

}  // namespace kolvenix_test
