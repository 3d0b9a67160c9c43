// The language-file readers on any bytes. The first byte chooses the
// language to load (0: all). They must never crash, overrun or end the
// program, and the store they fill must survive its cache unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "platform/terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kolvenix;
  if (groesse == 0) return 0;
  static std::string bildschirm;
  PLATTFORM_AUSGABE_UMLEITEN(&bildschirm);
  bildschirm.clear();
  const int32_t sprache = daten[0] % 4;
  std::string_view inhalt(reinterpret_cast<const char*>(daten) + 1, groesse - 1);

  std::vector<std::string> namen;
  int32_t RC = -1;
  ermitteln_sprachen_aus(inhalt, namen, RC);
  if (RC != 0 && RC != 1 && RC != 5) __builtin_trap();
  for (const auto& name : namen)
    if (name.size() > 1000) __builtin_trap();

  speicher::leeren();
  AKTUELLE_SPRACHE = 1;
  einlesen_textdaten(inhalt, sprache, RC);
  if (RC != 0 && RC != 1 && RC != 5) __builtin_trap();
  for (int32_t n = 1; n <= 300; ++n)
    if (TTT(n).size() > 300) __builtin_trap();

  const std::string cache = binaerdaten();
  einlesen_binaerdaten(cache, RC);
  if (RC != 0 || binaerdaten() != cache) __builtin_trap();
  speicher::leeren();
  return 0;
}
