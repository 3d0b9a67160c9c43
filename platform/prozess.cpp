#include "platform/prozess.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define KOLVENIX_LECKPRUEFUNG 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOLVENIX_LECKPRUEFUNG 1
#endif
#endif
#ifdef KOLVENIX_LECKPRUEFUNG
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/dateien.h"
#include "platform/terminal.h"

namespace kolvenix {

namespace {

void (*beim_signal)() = nullptr;

// The mask before the outermost hold, and how many holds are open.
sigset_t vor_dem_anhalten;
int anhaltungen = 0;

// Every signal whose default action ends the process and that can be held
// without harm: sent from outside (a closed terminal, kill, a timer, a
// limit), never raised by a fault of the program itself. The faults
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT) are left to
// their default: a held fault signal would end the process all the same,
// only later and less clearly. SIGPIPE is ignored instead (a write to a
// closed pipe or socket fails and says so); a held SIGXFSZ makes the write
// that crossed the limit fail, and the stop follows at the release.
sigset_t stoppsignale() {
  sigset_t menge;
  sigemptyset(&menge);
  for (int s : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ,
                SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT})
    sigaddset(&menge, s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&menge, s);
  return menge;
}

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
  // Each of them ends the program as SIGTERM does; while the handler runs
  // the others wait, so that one stop never interrupts another. A signal
  // that the starter set to be ignored stays ignored (nohup, a background
  // job), except SIGINT and SIGTERM, which always stop the program.
  const sigset_t stopp = stoppsignale();
  struct sigaction ende {};
  ende.sa_handler = signal_ende;
  ende.sa_mask = stopp;
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&stopp, s) != 1) continue;
    struct sigaction bisher {};
    if (s != SIGINT && s != SIGTERM && sigaction(s, nullptr, &bisher) == 0 &&
        bisher.sa_handler == SIG_IGN)
      continue;
    sigaction(s, &ende, nullptr);
  }
}

void PLATTFORM_STOPP_ANHALTEN() {
  if (anhaltungen++ > 0) return;
  const sigset_t stopp = stoppsignale();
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
#ifdef KOLVENIX_LECKPRUEFUNG
  // _Exit skips the exit handlers, and with them the sanitizer's leak
  // check: the sanitizer build makes it here, so that memory lost in a run
  // (in repeat mode, cycle after cycle) ends the process with the checker's
  // status instead of going unnoticed. Never in the signal handler: the
  // check allocates and takes locks.
  __lsan_do_leak_check();
#endif
  std::_Exit(PLATTFORM_EXITSTATUS(code));
}

}  // namespace kolvenix
