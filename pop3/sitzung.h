// The session steps: connect, log in, count, log out, disconnect. Each wraps
// one POP3 exchange, announces it, reports a failure with its message and
// location, and hands the exchange's result back as RC.
#pragma once
#include <cstdint>

namespace kolvenix {

void STARTEN_SITZUNG(int32_t& RC);
void ANMELDEN_NUTZER(int32_t& RC);
// Server mode: STAT. Simulation mode: the number of listed files, octets 0.
void ERMITTELN_MAILANZAHL(int32_t& anzahl, int32_t& oktette, int32_t& RC);
void ABMELDEN_NUTZER(int32_t& RC);
void BEENDEN_SITZUNG(int32_t& RC);

}  // namespace kolvenix
