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
// The rating text of every mail is the one the mail reader builds
// (lesen_mail in simulation mode), From and Subject in their plain-text
// form as the per-mail loop gives them.
//
// Each run ends with one line "ergebnis key=value ..." that bench/run.sh
// reads; the times are measured by run.sh around the whole process, so that
// this program and the filter it is compared with are timed alike.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "bench/simulationsordner.h"
#include "console/konsole.h"
#include "include/records.h"
#include "mailread/lesezustand.h"
#include "pass/mail_lesen.h"
#include "platform/dateien.h"
#include "platform/terminal.h"
#include "startup/hauptprogramm.h"
#include "startup/parameter.h"
#include "wordbase/wortbasis.h"

using namespace kolvenix;

namespace {

std::string KONSOLE;  // what the word base and the reader write to the screen

// The console is quiet here: the notices go into a string that is only
// shown when something went wrong.
void KONSOLE_STILL() { PLATTFORM_AUSGABE_UMLEITEN(&KONSOLE); }

// Reads mail `nummer` of the simulation folder into BEWERTUNGSTEXT; a mail
// the reader cannot read (result 1) is a failure of the benchmark.
bool LESEN(const std::string& ordner, int32_t nummer, int64_t& bytes) {
  int32_t RC = 0;
  const int32_t vorher = EMPFANGENE_BYTES;
  lesen_mail(nummer, RC);
  bytes += EMPFANGENE_BYTES - vorher;
  EMPFANGENE_BYTES = 0;
  if (RC == 1) {
    std::cerr << "bench: cannot read mail " << nummer << " of " << ordner
              << "\n" << KONSOLE;
    return false;
  }
  KONSOLE.clear();
  return true;
}

int LERNEN(const std::string& basisdatei, const std::string& gut,
           const std::string& spam) {
  PLATTFORM_LOESCHEN(basisdatei);
  WORTDATEI_GROESSE = -1;
  int32_t RC = 0;
  // No reduction while learning: the limits are far above any base here.
  SPAM_OEFFNEN_DATENBESTAND(WORTBASIS_ZEIGER, basisdatei, INT32_MAX / 1024,
                            INT32_MAX / 1024, true, RC);
  if (RC != 0) return 2;
  int64_t bytes = 0, mails = 0, gute = 0;
  for (uint8_t art : {ART_GUT, ART_SPAM}) {
    const std::string& ordner = art == ART_GUT ? gut : spam;
    SIMULATIONSORDNER sim;
    if (!sim.EINRICHTEN(ordner)) {
      std::cerr << "bench: cannot set up " << ordner << "\n";
      return 2;
    }
    for (int32_t nummer = 1; nummer <= sim.ANZAHL(); ++nummer) {
      if (!LESEN(ordner, nummer, bytes)) return 2;
      SPAM_UEBERNEHMEN_TEXT(WORTBASIS_ZEIGER, BEWERTUNGSTEXT, art, RC);
      if (RC != 0) return 2;
      KONSOLE.clear();
    }
    mails += sim.ANZAHL();
    if (art == ART_GUT) gute = sim.ANZAHL();
  }
  SPAM_SPEICHERN_DATENBESTAND(WORTBASIS_ZEIGER, basisdatei, RC);
  if (RC != 0) {
    std::cerr << "bench: saving failed\n" << KONSOLE;
    return 2;
  }
  SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS_ZEIGER, RC);
  std::cout << "ergebnis mails=" << mails << " gut=" << gute
            << " spam=" << mails - gute << " bytes=" << bytes
            << " basis=" << PLATTFORM_DATEIGROESSE(basisdatei) << "\n";
  return 0;
}

int BEWERTEN(const std::string& basisdatei, const std::string& ordner) {
  // The thresholds that a run without a= and l= takes from the base's size.
  WORTDATEI_GROESSE = static_cast<int32_t>(PLATTFORM_DATEIGROESSE(basisdatei));
  if (WORTDATEI_GROESSE < 0) {
    std::cerr << "bench: no base " << basisdatei << "\n";
    return 2;
  }
  int32_t a_prozent = -1, l_prozent = -1, u_kb = -1, o_kb = -1;
  SETZEN_GRENZEN(a_prozent, l_prozent, u_kb, o_kb);
  // Turned into fractions as the settings reader does.
  const float a = static_cast<float>(static_cast<double>(a_prozent) / 100.0);
  const float l = static_cast<float>(static_cast<double>(l_prozent) / 100.0);
  int32_t RC = 0;
  SPAM_OEFFNEN_DATENBESTAND(WORTBASIS_ZEIGER, basisdatei, INT32_MAX / 1024,
                            INT32_MAX / 1024, true, RC);
  if (RC != 0) {
    std::cerr << "bench: opening failed\n" << KONSOLE;
    return 2;
  }
  SIMULATIONSORDNER sim;
  if (!sim.EINRICHTEN(ordner)) {
    std::cerr << "bench: cannot set up " << ordner << "\n";
    return 2;
  }
  int64_t gut = 0, spam = 0, offen = 0, bytes = 0;
  for (int32_t nummer = 1; nummer <= sim.ANZAHL(); ++nummer) {
    if (!LESEN(ordner, nummer, bytes)) return 2;
    float spamwahrsch = 0, summwahrsch = 0;
    int32_t wortanzahl = 0;
    wort_wahrsch_feld wort_wahrsch{};
    wort_liste_feld wort_liste{};
    SPAM_ERFRAGEN_WERT(WORTBASIS_ZEIGER, BEWERTUNGSTEXT, spamwahrsch, summwahrsch,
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
  std::cout << "ergebnis mails=" << sim.ANZAHL() << " gut=" << gut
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
