#include "platform/prozess.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/dateien.h"
#include "platform/terminal.h"

namespace kolvenix {

namespace {

void (*beim_signal)() = nullptr;

// The mask before the outermost hold, and how many holds are open.
sigset_t vor_dem_anhalten;
int anhaltungen = 0;

void signal_ende(int) {
  // A rewrite that is stopped leaves its old file whole; its temporary
  // file would only be left lying.
  PLATTFORM_VORLAEUFIGE_ENTFERNEN();
  PLATTFORM_ECHO_EIN();
  // While the program waits for input nothing else touches its state, so
  // the log line still being assembled (a question's text) can be written.
  if (PLATTFORM_WARTET_AUF_EINGABE() && beim_signal != nullptr) beim_signal();
  static const char zuruecksetzen[] = "\x1b[0;37;40m\r\n";
  if (write(1, zuruecksetzen, sizeof zuruecksetzen - 1) < 0) {
  }
  _exit(PLATTFORM_EXITSTATUS(2024));
}

}  // namespace

std::string PLATTFORM_UMGEBUNG(const char* name) {
  const char* wert = std::getenv(name);
  return wert == nullptr ? std::string() : std::string(wert);
}

void PLATTFORM_SIGNALE_EINRICHTEN(void (*beim_warten)()) {
  beim_signal = beim_warten;
  struct sigaction ignorieren {};
  ignorieren.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignorieren, nullptr);
  struct sigaction ende {};
  ende.sa_handler = signal_ende;
  sigemptyset(&ende.sa_mask);
  sigaction(SIGINT, &ende, nullptr);
  sigaction(SIGTERM, &ende, nullptr);
}

void PLATTFORM_STOPP_ANHALTEN() {
  if (anhaltungen++ > 0) return;
  sigset_t stopp;
  sigemptyset(&stopp);
  sigaddset(&stopp, SIGINT);
  sigaddset(&stopp, SIGTERM);
  sigprocmask(SIG_BLOCK, &stopp, &vor_dem_anhalten);
}

void PLATTFORM_STOPP_FREIGEBEN() {
  if (anhaltungen == 0 || --anhaltungen > 0) return;
  // A signal held back meanwhile is handled here, before this returns.
  sigprocmask(SIG_SETMASK, &vor_dem_anhalten, nullptr);
}

int PLATTFORM_EXITSTATUS(int32_t code) {
  if (code >= 0 && code <= 255) return code;
  if (code == 0x100) return 32;
  if (code == 0x200) return 96;
  if (code == 0x800) return 160;   // the cycle failed
  if (code == 0x1000) return 192;  // another run works in the data folder
  if (code == 1024) return 224;
  if (code >= 1000) return 232;  // ended by "/*" or end of input
  return 255;
}

[[noreturn]] void PLATTFORM_BEENDEN(int32_t code) {
  PLATTFORM_ECHO_EIN();
  std::_Exit(PLATTFORM_EXITSTATUS(code));
}

}  // namespace kolvenix
