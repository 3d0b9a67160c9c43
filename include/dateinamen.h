// The names of the program's own files, spelled once: the files that read
// and write them, the check that keeps the settings file from being one of
// them and the start-up clean-up all take them from here.
#pragma once
#include <string>
#include <vector>

namespace kolvenix {

// In the current folder.
inline constexpr char DATEI_EINSTELLUNGEN[] = "kolvenix.prm";  // unless the command line names one
inline constexpr char DATEI_SPRACHE[] = "kolvenix.txt";
inline constexpr char DATEI_SPRACHCACHE[] = "kolvenix.spr";

// In the data folder (v=).
inline constexpr char DATEI_WORTBASIS[] = "kolvenix.bas";
inline constexpr char DATEI_ZWEITEXEMPLAR[] = "kolvenix.alt";
inline constexpr char DATEI_BEKANNTE_MAILS[] = "kolvenix.srv";
inline constexpr char DATEI_SPERRE[] = "kolvenix.lck";
inline constexpr char DATEI_MAILZAEHLER[] = "kolvenix.n";
inline constexpr char DATEI_PROTOKOLLINDEX[] = "kolvenix.log";
// The word base and its backup under their older names, which the settings
// reader renames to the two above.
inline constexpr char DATEI_ALTE_WORTBASIS[] = "spam.basis";
inline constexpr char DATEI_ALTES_ZWEITEXEMPLAR[] = "basis.alt";
// A pair list is this followed by its code.
inline constexpr char PAARLISTE_VOR_CODE[] = "kolvenix.";
inline constexpr const char* PAARLISTENCODES[] = {"bon", "mal", "min", "plu"};

// The files of the data folder that are rewritten through a temporary file
// of their own name (a daily log is appended to, a kept mail is made once).
inline constexpr const char* NEU_GESCHRIEBEN_IM_DATENORDNER[] = {
    DATEI_WORTBASIS, DATEI_BEKANNTE_MAILS, DATEI_MAILZAEHLER, DATEI_PROTOKOLLINDEX};

// Every file of the data folder that has a fixed name: those the program
// reads or writes there, and the older names it takes over. The daily logs
// and the kept mails have names of a form instead.
inline std::vector<std::string> dateien_im_datenordner() {
  std::vector<std::string> namen = {DATEI_WORTBASIS,      DATEI_ZWEITEXEMPLAR,  DATEI_BEKANNTE_MAILS,
                                    DATEI_SPERRE,         DATEI_MAILZAEHLER,    DATEI_PROTOKOLLINDEX,
                                    DATEI_ALTE_WORTBASIS, DATEI_ALTES_ZWEITEXEMPLAR};
  for (const char* code : PAARLISTENCODES) namen.push_back(std::string(PAARLISTE_VOR_CODE) + code);
  return namen;
}

}  // namespace kolvenix
