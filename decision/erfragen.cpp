#include "decision/erfragen.h"

#include "include/gemeinsam.h"

namespace kolvenix {

// not built yet: the decision comes with the mail-decision issue; until
// then every mail is left undecided.
void ERFRAGEN(int32_t nummer, const WORT_WAHRSCH_FELD&, const WORT_LISTE_FELD&,
              float, float, bool, bool, ENTSCHEIDUNG& entscheidung, int32_t& RC) {
  RC = 0;
  KENNUNGEN.at(static_cast<std::size_t>(nummer) - 1).MERKER = 7;
  ++ZAEHLER_UNENTSCHIEDEN;
  entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN;
}

}  // namespace kolvenix
