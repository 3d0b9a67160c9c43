// What the mail readers use of the POP3 mailbox access.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "include/gemeinsam.h"

namespace kolvenix {

// The connection of the session: socket, receive buffer, and the flags of a
// line delivered in pieces.
struct VERBINDUNG_SATZ {
  int SOCKET = -1;
  std::string PUFFER;
  bool ZEILE_GEKUERZT = false;
  bool CR_AM_ENDE = false;
};

extern VERBINDUNG_SATZ VERBINDUNG;

// TOP mail lines: result 0 on "+OK", 1 error, 7 time-out.
void POP3_ANFORDERN_KOPF(VERBINDUNG_SATZ& verbindung, int32_t nummer,
                         int32_t zeilen, int32_t& ergebnis);
// The next line of the current multi-line reply.
void POP3_HOLEN_ZEILE(VERBINDUNG_SATZ& verbindung, std::string& zeile,
                      int32_t& ergebnis);

// DELE: result 0 on "+OK", 1 error, 2 an over-long reply, 7 time-out.
void POP3_LOESCHEN_MITT(VERBINDUNG_SATZ& verbindung, int32_t nummer,
                        int32_t& ergebnis);

// For tests only: when set, these serve TOP and the reply lines in place of
// the server, so the readers' server paths can be tried without one.
using POP3_TEST_KOPF = void (*)(int32_t nummer, int32_t zeilen,
                                int32_t& ergebnis);
using POP3_TEST_ZEILE = void (*)(std::string& zeile, int32_t& ergebnis);
extern POP3_TEST_KOPF POP3_TESTKOPF;
extern POP3_TEST_ZEILE POP3_TESTZEILE;

}  // namespace kolvenix
