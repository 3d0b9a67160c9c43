// Benchmark of the word base on a folder of mails, one mail per file.
//
//   bench_wortbasis lernen   <base file> <good folder> <spam folder>
//   bench_wortbasis bewerten <base file> <folder>
//
// "lernen" starts from an empty base, trains every mail of the good folder
// as good and every mail of the spam folder as spam, in the order of the
// file names, and saves the base. "bewerten" opens a saved base as the next
// run of the program would (the default thresholds come from its size) and
// rates every mail of the folder, counting the mails that an unattended run
// (r=0) would call good, spam or undecided.
//
// Each run ends with one line "ergebnis key=value ..." that bench/run.sh
// reads; the times are measured by run.sh around the whole process, so that
// this program and the filter it is compared with are timed alike.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "bench/mailtext.h"
#include "console/konsole.h"
#include "include/records.h"
#include "platform/plattform.h"
#include "startup/parameter.h"
#include "wordbase/wortbasis.h"

using namespace kolvenix;

namespace {

std::string KONSOLE;  // what the word base writes to the screen

bool DATEIEN(const std::string& ordner, std::vector<std::string>& pfade) {
  std::vector<std::string> namen;
  if (!PLATTFORM_ORDNER_LISTEN(ordner, namen)) return false;
  for (const auto& n : namen)
    if (!n.empty() && n[0] != '.') pfade.push_back(ordner + "/" + n);
  return true;
}

// The console of the word base is quiet here: no pages, no prompts, the
// notices go into a string that is only shown when something went wrong.
void KONSOLE_STILL() {
  SEITENZEILEN = INT32_MAX;
  RESTZEILEN = INT32_MAX;
  PLATTFORM_AUSGABE_UMLEITEN(&KONSOLE);
}

int LERNEN(const std::string& basisdatei, const std::string& gut,
           const std::string& spam) {
  std::vector<std::string> gute, schlechte;
  if (!DATEIEN(gut, gute) || !DATEIEN(spam, schlechte)) {
    std::cerr << "bench: cannot list " << gut << " or " << spam << "\n";
    return 2;
  }
  PLATTFORM_LOESCHEN(basisdatei);
  WORTDATEI_GROESSE = -1;
  int32_t RC = 0;
  // No reduction while learning: the limits are far above any base here.
  SPAM_OEFFNEN_DATENBESTAND(WORTBASIS_ZEIGER, basisdatei, INT32_MAX / 1024,
                            INT32_MAX / 1024, true, RC);
  if (RC != 0) return 2;
  std::string mail;
  int64_t bytes = 0;
  for (uint8_t art : {ART_GUT, ART_SPAM}) {
    for (const auto& pfad : art == ART_GUT ? gute : schlechte) {
      if (!PLATTFORM_DATEI_LESEN(pfad, mail)) {
        std::cerr << "bench: cannot read " << pfad << "\n";
        return 2;
      }
      bytes += static_cast<int64_t>(mail.size());
      std::string text = BENCH_BEWERTUNGSTEXT(mail);
      SPAM_UEBERNEHMEN_TEXT(WORTBASIS_ZEIGER, text, art, RC);
      if (RC != 0) return 2;
      KONSOLE.clear();
    }
  }
  SPAM_SPEICHERN_DATENBESTAND(WORTBASIS_ZEIGER, basisdatei, RC);
  if (RC != 0) {
    std::cerr << "bench: saving failed\n" << KONSOLE;
    return 2;
  }
  SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS_ZEIGER, RC);
  std::cout << "ergebnis mails=" << gute.size() + schlechte.size()
            << " gut=" << gute.size() << " spam=" << schlechte.size()
            << " bytes=" << bytes
            << " basis=" << PLATTFORM_DATEIGROESSE(basisdatei) << "\n";
  return 0;
}

int BEWERTEN(const std::string& basisdatei, const std::string& ordner) {
  std::vector<std::string> pfade;
  if (!DATEIEN(ordner, pfade)) {
    std::cerr << "bench: cannot list " << ordner << "\n";
    return 2;
  }
  // The thresholds that a run without a= and l= takes from the base's size.
  WORTDATEI_GROESSE = static_cast<int32_t>(PLATTFORM_DATEIGROESSE(basisdatei));
  if (WORTDATEI_GROESSE < 0) {
    std::cerr << "bench: no base " << basisdatei << "\n";
    return 2;
  }
  SETZEN_GRENZEN();
  const float a = PARAMETER.GUT_SCHWELLE;
  const float l = PARAMETER.SPAM_SCHWELLE;
  int32_t RC = 0;
  SPAM_OEFFNEN_DATENBESTAND(WORTBASIS_ZEIGER, basisdatei, INT32_MAX / 1024,
                            INT32_MAX / 1024, true, RC);
  if (RC != 0) {
    std::cerr << "bench: opening failed\n" << KONSOLE;
    return 2;
  }
  int64_t gut = 0, spam = 0, offen = 0, bytes = 0;
  std::string mail;
  for (const auto& pfad : pfade) {
    if (!PLATTFORM_DATEI_LESEN(pfad, mail)) {
      std::cerr << "bench: cannot read " << pfad << "\n";
      return 2;
    }
    bytes += static_cast<int64_t>(mail.size());
    std::string text = BENCH_BEWERTUNGSTEXT(mail);
    float spamwahrsch = 0, summwahrsch = 0;
    int32_t wortanzahl = 0;
    WORT_WAHRSCH_FELD wort_wahrsch{};
    WORT_LISTE_FELD wort_liste{};
    SPAM_ERFRAGEN_WERT(WORTBASIS_ZEIGER, text, spamwahrsch, summwahrsch,
                       wortanzahl, wort_wahrsch, wort_liste, RC);
    KONSOLE.clear();
    // An unattended run without list hits and without an outside filter:
    // spam above l, good at or below a, undecided in between.
    if (spamwahrsch > l)
      ++spam;
    else if (spamwahrsch <= a)
      ++gut;
    else
      ++offen;
  }
  SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS_ZEIGER, RC);
  char schwellen[64];
  std::snprintf(schwellen, sizeof schwellen, " a=%.2f l=%.2f",
                static_cast<double>(a), static_cast<double>(l));
  std::cout << "ergebnis mails=" << pfade.size() << " gut=" << gut
            << " unentschieden=" << offen << " spam=" << spam
            << " bytes=" << bytes << schwellen << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arg(argv + 1, argv + argc);
  KONSOLE_STILL();
  if (arg.size() == 4 && arg[0] == "lernen") return LERNEN(arg[1], arg[2], arg[3]);
  if (arg.size() == 3 && arg[0] == "bewerten") return BEWERTEN(arg[1], arg[2]);
  std::cerr << "usage: bench_wortbasis lernen <base> <good folder> <spam folder>\n"
               "       bench_wortbasis bewerten <base> <folder>\n";
  return 2;
}
