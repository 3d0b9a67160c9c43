// The main procedure, its cycle and the values that live for the cycle.
#pragma once
#include <cstdint>
#include <string>

#include "console/zeilenliste.h"

namespace kolvenix {

extern int32_t AUSSTEHENDER_EXITCODE;  // the value the process ends with
extern int32_t PROGRAMM_RC;            // exit-code mask of the cycle
extern std::string STARTZEIT;          // "YYYYMMDDHHMISS999" of the cycle
extern int32_t EMPFANGENE_BYTES;       // mail line bytes read in the cycle
extern VK_KOPF* ROHZEILEN;             // raw lines of the mail being read

inline constexpr const char* BANNER = " KOLVENIX 3.2.3";

void HAUPTPROGRAMM(const std::string& KOMMANDOZEILE);
void VORBEREITEN_MAILORDNER();

// The stop: terminal restored, log written and closed, the process ended
// with the pending exit code plus 1000.
[[noreturn]] void STOPPEN();

// "YYYY-MM-DD HH:MI" of a 17-character time stamp.
std::string DATUM_UHRZEIT(const std::string& zeitstempel);

}  // namespace kolvenix
