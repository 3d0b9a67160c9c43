// The process: its environment, the signals that end it, its exit status.
#pragma once
#include <cstdint>
#include <string>

namespace kolvenix {

std::string PLATTFORM_UMGEBUNG(const char* name);

// Ignores SIGPIPE and ends the process on SIGINT and SIGTERM as an answer
// "/*" would: the temporary file of a rewrite under way removed, terminal
// restored, exit status of the stop. A signal that comes while the program
// waits for input first calls `beim_warten`, which may only use write(2).
void PLATTFORM_SIGNALE_EINRICHTEN(void (*beim_warten)() = nullptr);

// Holds SIGINT and SIGTERM back until PLATTFORM_STOPP_FREIGEBEN: a stop
// that comes meanwhile takes effect there, after the steps that must not be
// parted (the word base's save and the known-mail file's rename). Calls
// nest; the outermost release lets a held signal through.
void PLATTFORM_STOPP_ANHALTEN();
void PLATTFORM_STOPP_FREIGEBEN();

// The 8-bit exit status for the program's 32-bit exit code.
int PLATTFORM_EXITSTATUS(int32_t code);
[[noreturn]] void PLATTFORM_BEENDEN(int32_t code);

}  // namespace kolvenix
