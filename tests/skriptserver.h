// A POP3 server of our own for the faults a real server will not produce:
// it listens on a free loopback port and answers from a script, one step per
// expected command, in a background thread.
//
//   SkriptServer server({
//       {"", GANZ("+OK ready\r\n")},                  // on connect
//       {"USER", GANZ("+OK\r\n")},
//       {"PASS", GETEILT("+OK in\r\n", {7}, 50)},     // CR and LF in two writes
//       {"STAT", GANZ("+OK 2 "), DANACH::SCHLIESSEN}, // closed mid-reply
//   });
//   ... client talks to server.HOST():server.PORT() ...
//   server.ABWARTEN();
//   EXPECT_EQ(server.BEFEHLE(), (std::vector<std::string>{"USER a", "PASS b", "STAT"}));
//
// Rules of the script:
// - A step with an empty befehl is the greeting of a new connection. On
//   every accepted connection the script moves on to the next such step; a
//   connection beyond the script's last greeting is closed at once.
// - Every other step answers the next command, if the command matches it:
//   "*" matches anything, else befehl is the command's start up to a blank or
//   its end, in any case ("TOP 2" matches "top 2 50", not "TOP 20 50"). A
//   command that does not match, or that comes after the script's end or
//   where a new connection is expected, is noted in ABWEICHUNGEN(), gets
//   "-ERR unexpected command" and the connection is closed.
// - A reply is written piece by piece, each piece after its pause; then the
//   step's DANACH says whether to read the next command, close, or hold the
//   connection open and silent until the client goes.
// Every command line is recorded as it arrives, also while a reply is being
// written or held back. All waits end when the server is destroyed.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kolvenix_test {

struct STUECK {
  std::string daten;
  int pause_ms = 0;  // waited before these bytes are written
  int pause_us = 0;  // and this many microseconds slept, for gaps under a millisecond
};

enum class DANACH { WEITER, SCHLIESSEN, HAENGEN };

struct SCHRITT {
  std::string befehl;  // "" greeting on connect, "*" any command, else a command's start
  std::vector<STUECK> antwort;
  DANACH danach = DANACH::WEITER;
};

// A reply in one write.
std::vector<STUECK> GANZ(std::string daten);
// The bytes cut at the given offsets into several writes, each later piece
// after pause_ms (long enough that the client reads the pieces apart).
std::vector<STUECK> GETEILT(const std::string& daten, const std::vector<std::size_t>& schnitte,
                            int pause_ms = 50);
// A multi-line reply: status line, the lines dot-stuffed, the end line.
std::string MEHRZEILIG(const std::string& status, const std::vector<std::string>& zeilen);
// A reply that goes on far past anything a mail or an id list holds: the
// text `anfang` (status line and first lines, as they go on the wire), then
// `zeile` (a line with its CR LF, or bytes without one) `mal` times, then a
// line end and the end line, which a client that gives the reply up never
// reads.
std::string UEBERLANG(const std::string& anfang, const std::string& zeile, std::size_t mal);

class SkriptServer {
 public:
  explicit SkriptServer(std::vector<SCHRITT> skript);
  ~SkriptServer();  // wakes every wait and joins the thread
  SkriptServer(const SkriptServer&) = delete;
  SkriptServer& operator=(const SkriptServer&) = delete;

  std::string HOST() const { return "127.0.0.1"; }
  int PORT() const { return port; }

  // Waits until no connection is open and none is waiting to be accepted, so
  // that everything a finished client sent is recorded; false after
  // zeitlimit_ms.
  bool ABWARTEN(int zeitlimit_ms = 5000);

  // Every command line received, over all connections, in order: the bytes
  // before the line feed, without a CR directly before it. A line that ended
  // in a bare LF keeps the LF.
  std::vector<std::string> BEFEHLE() const;
  // Every byte received, over all connections.
  std::string ROH() const;
  // Commands the script did not expect and connections it had no greeting for.
  std::vector<std::string> ABWEICHUNGEN() const;
  // Connections accepted so far.
  int VERBINDUNGEN() const;
  // Connections that ended because the client went away, not by the script.
  int VOM_CLIENT_GESCHLOSSEN() const;

 private:
  void laufen();
  void verbindung(int fd);
  bool warten(int fd, int ms, bool bis_zeile);
  bool schreiben(int fd, const std::string& daten);
  void zeilen_aufnehmen(const char* daten, std::size_t n);
  void abweichung(const std::string& text);

  std::vector<SCHRITT> skript;
  std::size_t naechster = 0;  // only the server thread touches it
  int lauscher = -1;
  int weck_lesen = -1;
  int weck_schreiben = -1;
  int port = 0;
  std::thread faden;

  mutable std::mutex mutex;
  std::condition_variable ruhe;
  bool ende = false;
  bool offen = false;
  std::string teilzeile;           // received bytes after the last line feed
  std::vector<std::string> offene; // recorded lines the script has not answered yet
  std::vector<std::string> befehle;
  std::string roh;
  std::vector<std::string> abweichungen;
  int verbindungen = 0;
  int vom_client = 0;
};

}  // namespace kolvenix_test
