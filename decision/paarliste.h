// The four pair lists that mark mails by the contents of header lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kolvenix {

struct PAAR {
  std::string FELDNAME;  // lower case
  std::string TEXT;      // lower case
};

struct PAARLISTE {
  std::vector<PAAR> PAARE;
};

extern PAARLISTE BONUSLISTE;
extern PAARLISTE MALUSLISTE;
extern PAARLISTE MINUSLISTE;
extern PAARLISTE PLUSLISTE;

// Reads "kolvenix." + code ("bon", "mal", "min", "plu") from the data folder.
void EINLESEN_DATEI(const std::string& code, PAARLISTE& liste, int32_t& RC);

}  // namespace kolvenix
