// The socket calls of the program: one TCP client connection over IPv4.
// Nothing outside this file includes a socket header. A handle that is not
// in use is -1; a socket handle is never 0, 1 or 2, so closing a handle can
// never close a standard stream.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kolvenix {

// The first IPv4 address of the host name, in network byte order; false
// when the name does not resolve.
bool NETZ_AUFLOESEN(const std::string& name, uint32_t& adresse);

// A new TCP socket, or -1.
int NETZ_SOCKET();

// Connects the socket to the address and port (both in network byte order);
// waits as long as the system lets a connect wait.
bool NETZ_VERBINDEN(int socket, uint32_t adresse, uint16_t port);

// Waits until the socket can be read (or written). 1 ready (also when it
// has been closed or has failed: the next call then tells), 0 the time-out
// passed, -1 an error of the wait.
int NETZ_WARTEN(int socket, bool zum_schreiben, int32_t zeit_ms);

// Sends the whole text, piece after piece when the system takes only part
// of it, waiting up to zeit_ms for room before each further piece; a closed
// connection never raises a signal. Returns the number of bytes sent when
// all went out; -1 on an error, -2 when a wait timed out.
int64_t NETZ_SENDEN(int socket, std::string_view text, int32_t zeit_ms);

// One receive of at most `hoechstens` bytes into `ziel`: the number of
// bytes received, 0 when the other side closed, -1 on an error.
int64_t NETZ_EMPFANGEN(int socket, char* ziel, std::size_t hoechstens);

// Closes the socket; false for a handle that is not a socket of ours or
// when the close fails.
bool NETZ_SCHLIESSEN(int socket);

// The error number of the last socket call that failed, for trace lines.
int NETZ_FEHLERNUMMER();

}  // namespace kolvenix
