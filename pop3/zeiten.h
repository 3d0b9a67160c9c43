// The time-outs of the POP3 exchanges, in milliseconds; each applies to
// every single wait for the socket.
#pragma once
#include <cstdint>

#include "platform/uhr.h"  // frist(): the time-out to wait for one of them

namespace kolvenix {

constexpr int32_t ZEIT_BEGRUESSUNG = 1000000;    // the greeting
constexpr int32_t ZEIT_ANMELDUNG = 1000000;      // USER and PASS, both ways
constexpr int32_t ZEIT_STATUS_SENDEN = 100000;   // STAT
constexpr int32_t ZEIT_STATUS_ANTWORT = 1000000;
constexpr int32_t ZEIT_KENNUNG = 100000;         // UIDL, both ways
constexpr int32_t ZEIT_KOPF = 100000;            // TOP, both ways
constexpr int32_t ZEIT_ZEILE = 10000;            // each line of a multi-line reply
constexpr int32_t ZEIT_LOESCHEN = 10000;         // DELE, both ways
constexpr int32_t ZEIT_ABMELDUNG = 1000000;      // QUIT, both ways
// Each wait while the rest of a reply is read and dropped after a time-out.
constexpr int32_t ZEIT_NACHLESEN = 10000;

}  // namespace kolvenix
