#include "mailread/simulationsdatei.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "console/meldung.h"
#include "include/records.h"
#include "include/text.h"

namespace kolvenix {

namespace {

// The saved-mail file of the current mail, read in blocks so that a file
// of any size or with lines of any length costs only the block.
struct eingabedatei {
  std::FILE* datei = nullptr;
  char puffer[65536];
  std::size_t pos = 0;
  std::size_t ende = 0;
  bool fehler = false;

  // True while bytes are left in the block, refilled when it is used up;
  // false at the end of the file (or on a read error).
  bool fuellen() {
    if (pos < ende) return true;
    if (datei == nullptr) return false;
    ende = std::fread(puffer, 1, sizeof puffer, datei);
    pos = 0;
    if (ende == 0) {
      if (std::ferror(datei)) fehler = true;
      return false;
    }
    return true;
  }

  void schliessen() {
    if (datei != nullptr) std::fclose(datei);
    datei = nullptr;
    pos = ende = 0;
    fehler = false;
  }
};

eingabedatei SIM;

}  // namespace

bool oeffnen_simulationsdatei(const std::string& name) {
  SIM.schliessen();
  SIM.datei = std::fopen(name.c_str(), "rb");
  if (SIM.datei == nullptr) return false;
  // The reader has its own block: a stream buffer would only be one more
  // copy (and one more allocation a mail).
  std::setvbuf(SIM.datei, nullptr, _IONBF, 0);
  return true;
}

void schliessen_simulationsdatei() { SIM.schliessen(); }

void SIMU_HOLEN_ZEILE(std::string& zeile, int32_t& ergebnis) {
  mit_fehlerbehandlung(5831, [&] {
    ergebnis = ERGEBNIS_OK;
    zeile.clear();
    bool gelesen = false;
    bool cr_behalten = false;  // the last byte kept is a CR
    while (SIM.fuellen()) {
      gelesen = true;
      const char* anfang = SIM.puffer + SIM.pos;
      const std::size_t rest = SIM.ende - SIM.pos;
      const char* lf = static_cast<const char*>(std::memchr(anfang, '\n', rest));
      const std::size_t n = lf != nullptr ? static_cast<std::size_t>(lf - anfang) : rest;
      // The rest of an over-long line is dropped up to its line end, so it
      // never turns up as a line of its own.
      const std::size_t platz = LAENGE_POP3_ZEILE - std::min(zeile.size(), LAENGE_POP3_ZEILE);
      const std::size_t genommen = std::min(n, platz);
      zeile.append(anfang, genommen);
      if (genommen < n)
        cr_behalten = false;
      else if (genommen > 0)
        cr_behalten = anfang[genommen - 1] == '\r';
      if (lf != nullptr) {
        SIM.pos += n + 1;
        // CR LF and LF both end a line; a CR elsewhere is text.
        if (cr_behalten) zeile.pop_back();
        return;
      }
      SIM.pos = SIM.ende;
    }
    // The last line may lack its line end; it is a line all the same.
    if (gelesen) return;
    ergebnis = SIM.fehler ? ERGEBNIS_FEHLER : ERGEBNIS_ENDE;
  });
}

}  // namespace kolvenix
