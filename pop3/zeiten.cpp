/*
 * Returns a time-out unchanged, unless a KOLVENIX_TESTZEITEN build finds a divisor in the
 * environment.
 */
#include "pop3/zeiten.h"

#ifdef KOLVENIX_TESTZEITEN
#include <cstdlib>
#include <string>

#include "platform/prozess.h"
#endif

namespace kolvenix {

int32_t frist(int32_t millisekunden) {
#ifdef KOLVENIX_TESTZEITEN
  const std::string teiler = PLATTFORM_UMGEBUNG("KOLVENIX_ZEITTEILER");
  char* ende = nullptr;
  long wert = teiler.empty() ? 1 : std::strtol(teiler.c_str(), &ende, 10);
  // Text after the number, as in "10x", leaves the time-out undivided.
  if (wert > 1 && ende != nullptr && *ende == '\0') {
    long geteilt = millisekunden / wert;
    // 1000 divided by 5000 gives 0, so 1 is returned.
    return static_cast<int32_t>(geteilt > 0 ? geteilt : 1);
  }
#endif
  return millisekunden;
}

}  // namespace kolvenix
