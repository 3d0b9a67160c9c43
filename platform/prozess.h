// The process: its environment, the signals that end it, its exit status.
#pragma once
#include <cstdint>
#include <string>

namespace kolvenix {

std::string PLATTFORM_UMGEBUNG(const char* name);

// Ignores SIGPIPE and ends the process on every signal from outside whose
// default would end it (SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1,
// SIGUSR2, the timers, the limits, the real-time signals) as an answer "/*"
// would: the temporary file of a rewrite under way removed, terminal
// restored, exit status of the stop. Signals the starter set to be ignored
// stay so, SIGINT and SIGTERM excepted. A signal that comes while the
// program waits for input first calls `beim_warten`, which may only use
// write(2).
void PLATTFORM_SIGNALE_EINRICHTEN(void (*beim_warten)() = nullptr);

// Holds those signals back until PLATTFORM_STOPP_FREIGEBEN: a stop that
// comes meanwhile takes effect there, after the steps that must not be
// parted (a temporary file's name and its file; the word base's save and
// the known-mail file's rename). The one hold of the program: calls nest,
// and only the outermost release lets a held signal through.
void PLATTFORM_STOPP_ANHALTEN();
void PLATTFORM_STOPP_FREIGEBEN();
// That hold for one scope, released however the scope is left.
class stopp_angehalten {
 public:
  stopp_angehalten() { PLATTFORM_STOPP_ANHALTEN(); }
  // A signal that came meanwhile is handled here.
  ~stopp_angehalten() { PLATTFORM_STOPP_FREIGEBEN(); }
  stopp_angehalten(const stopp_angehalten&) = delete;
  stopp_angehalten& operator=(const stopp_angehalten&) = delete;
};

// In the sanitizer build, PLATTFORM_BEENDEN runs the leak check first: a
// run that lost memory ends with the checker's status.
// The 8-bit exit status for the program's 32-bit exit code.
int PLATTFORM_EXITSTATUS(int32_t code);
[[noreturn]] void PLATTFORM_BEENDEN(int32_t code);

}  // namespace kolvenix
