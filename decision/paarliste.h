// The four pair lists that mark mails by the contents of header lines.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolvenix {

struct PAAR {
  std::string FELDNAME;  // lower case, ISO 8859-1
  std::string TEXT;      // lower case, ISO 8859-1
};

struct PAARLISTE {
  std::vector<PAAR> PAARE;
};

extern PAARLISTE BONUSLISTE;
extern PAARLISTE MALUSLISTE;
extern PAARLISTE MINUSLISTE;
extern PAARLISTE PLUSLISTE;

// Reads "kolvenix." + code ("bon", "mal", "min", "plu") from the data folder;
// afterwards the list holds exactly the usable pairs of the file (none when
// the file is missing). RC is always 0.
void EINLESEN_DATEI(const std::string& code, PAARLISTE& liste, int32_t& RC);

// Sets the hit bit of every list that has an entry for this field whose text
// occurs in the line. zeile: the header line's lower-case copy; feldname: the
// lower-case field name it belongs to.
void ABGLEICHEN_BONUS_MALUS(std::string_view zeile, std::string_view feldname);

}  // namespace kolvenix
