// The word-base loader on any bytes: it must either refuse the image or give
// a base on which every operation runs without fault.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/konsole.h"
#include "platform/terminal.h"
#include "wordbase/wortbasis.h"

namespace {
std::string bildschirm;
// A fatal error ends the process through exit(): its lines are shown.
void zeigen() { fwrite(bildschirm.data(), 1, bildschirm.size(), stderr); }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
  using namespace kolvenix;
  static bool einmal = (std::atexit(zeigen), true);
  (void)einmal;
  bildschirm.clear();
  PLATTFORM_AUSGABE_UMLEITEN(&bildschirm);
  SEITENZEILEN = 0;
  GEBIETSGROESSE = GEBIETSSCHRITT;  // as every open of a file sets it
  std::string_view abbild(reinterpret_cast<const char*>(daten), groesse);
  WORTBASIS* basis = nullptr;
  if (!wortbasis_aus_abbild(abbild, basis)) {
    if (basis != nullptr) std::abort();
    return 0;
  }
  // A loaded image is saved byte for byte, but for the area size.
  std::string bild = wortbasis_abbild(basis);
  if (!abbild.empty() &&
      (bild.size() != abbild.size() || bild.compare(0, 4, abbild.substr(0, 4)) != 0 ||
       bild.compare(8, std::string::npos, abbild.substr(8)) != 0))
    std::abort();

  int32_t rc = 0;
  float spam = 0, summe = 0;
  int32_t anzahl = 0;
  wort_wahrsch_feld wahrsch;
  wort_liste_feld liste;
  // Words taken from the image itself reach its nodes.
  const std::string text = std::string(abbild.substr(0, 4096)) + " abcd abce zzzz ";
  SPAM_ERFRAGEN_WERT(basis, text, spam, summe, anzahl, wahrsch, liste, rc);
  if (!(spam > 0.0f && spam < 1.0f) || anzahl < 0 || anzahl > 15) std::abort();
  SPAM_ZURUECKNEHMEN_BEWERTUNG(basis, text, 1, ART_SPAM, rc);
  SPAM_UEBERNEHMEN_TEXT(basis, text, ART_GUT, rc);
  SPAM_ERFRAGEN_WERT(basis, text, spam, summe, anzahl, wahrsch, liste, rc);
  if (!(spam > 0.0f && spam < 1.0f)) std::abort();

  static const std::string datei =
      "/tmp/fuzz_wortbasis_" + std::to_string(getpid()) + ".bas";
  REDUZIEREN(basis, datei, 1, true);
  std::remove(datei.c_str());  // the saved base is of no further use
  SPAM_SCHLIESSEN_DATENBESTAND(basis, rc);
  PLATTFORM_AUSGABE_UMLEITEN(nullptr);
  return 0;
}
