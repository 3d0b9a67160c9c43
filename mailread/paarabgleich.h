// The four pair lists that mark mails by the contents of header lines, and
// their matching against the header lines the mail reader reads. The lists
// are read from their files by the decision step.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kolvenix {

struct listenpaar {
  std::string feldname;  // lower case, ISO 8859-1
  std::string text;      // lower case, ISO 8859-1
};

struct PAARLISTE {
  std::vector<listenpaar> paare;
};

extern PAARLISTE BONUSLISTE;
extern PAARLISTE MALUSLISTE;
extern PAARLISTE MINUSLISTE;
extern PAARLISTE PLUSLISTE;

// Sets the hit bit of every list that has an entry for this field whose text
// occurs in the line. zeile: the header line's lower-case copy; feldname: the
// lower-case field name it belongs to.
void ABGLEICHEN_BONUS_MALUS(std::string_view zeile, std::string_view feldname);

}  // namespace kolvenix
