// The time-outs of the POP3 exchanges, in milliseconds; each applies to
// every single wait for the socket, except ZEIT_ANTWORT, which bounds one
// whole reply.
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
// One reply (the greeting, a status line, a whole list), its drain after a
// time-out included, from its first wait on, on the monotonic clock: a
// server that sends a few bytes now and then, each wait under the time-out
// of its step however short, ends its reply within this or has it given up.
// A wait longer than what is left of it is cut to that.
constexpr int32_t ZEIT_ANTWORT = 600000;

}  // namespace kolvenix
