// The cache reader on any bytes: it must never crash, overrun, allocate from
// impossible counts or end the program, and what it accepts it must write
// back byte for byte.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "platform/terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kolvenix;
  static std::string bildschirm;
  PLATTFORM_AUSGABE_UMLEITEN(&bildschirm);
  bildschirm.clear();
  std::string_view inhalt(reinterpret_cast<const char*>(daten), groesse);
  int32_t RC = -1;
  einlesen_binaerdaten(inhalt, RC);
  if (RC != 0 && RC != 1 && RC != 5) __builtin_trap();
  if (RC == 0) {
    if (binaerdaten() != inhalt) __builtin_trap();
    for (int32_t n = -1; n <= 1002; ++n) (void)TTT(n);
  } else if (TTT(1) != "???") {
    __builtin_trap();  // a rejected cache leaves the store empty
  }
  if (!bildschirm.empty()) __builtin_trap();  // the reader shows nothing
  speicher::leeren();
  return 0;
}
