// A plain POP3 client over a loopback socket, for tests that talk to a test
// server directly. Every wait is bounded, so a silent server fails the test
// instead of hanging it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kolvenix_test {

class Pop3Sonde {
 public:
  Pop3Sonde() = default;
  ~Pop3Sonde();
  Pop3Sonde(const Pop3Sonde&) = delete;
  Pop3Sonde& operator=(const Pop3Sonde&) = delete;

  // Connects to host:port (IPv4 address); false when refused or timed out.
  bool VERBINDEN(const std::string& host, int port, int zeitlimit_ms = 5000);
  // Binds the local end to quelle (e.g. "127.0.0.2") before connecting.
  bool VERBINDEN_VON(const std::string& quelle, const std::string& host, int port,
                     int zeitlimit_ms = 5000);

  // Writes the bytes as they are; false when the connection is gone.
  bool SENDEN(std::string_view daten);

  // One received line. A closing CR LF is removed; a line that ended in a
  // bare LF keeps it, so it never equals its CR LF form. nullopt on time-out
  // or when the server closed before a whole line came.
  std::optional<std::string> ZEILE(int zeitlimit_ms = 5000);

  // Sends befehl + CR LF and returns the first reply line ("" when none came).
  std::string BEFEHL(const std::string& befehl, int zeitlimit_ms = 5000);

  // The lines of a multi-line reply after its status line, up to the "."
  // line (not included), dot-stuffing undone; nullopt when the end line did
  // not come in time.
  std::optional<std::vector<std::string>> MEHRZEILIG(int zeitlimit_ms = 5000);

  // Everything the server sends until it closes or zeitlimit_ms pass, raw,
  // starting with what was already received but not taken as lines.
  std::string ALLES(int zeitlimit_ms = 5000);

  // True once the server has closed its side.
  bool ZU() const { return zu; }

  void SCHLIESSEN();

 private:
  bool mehr_lesen(int zeitlimit_ms);
  int fd = -1;
  bool zu = false;
  std::string puffer;
};

}  // namespace kolvenix_test
