#include "decision/paarliste.h"

namespace kolvenix {

PAARLISTE BONUSLISTE;
PAARLISTE MALUSLISTE;
PAARLISTE MINUSLISTE;
PAARLISTE PLUSLISTE;

void EINLESEN_DATEI(const std::string&, PAARLISTE&, int32_t& RC) {
  // not built yet: reading the list files comes with the mail-reading issue.
  RC = 0;
}

}  // namespace kolvenix
