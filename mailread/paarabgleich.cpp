/*
 * Compares a header line with four lists in turn. A hit only sets the list's flag, so hits gather
 * over the lines of a mail until ZURUECKSETZEN clears them.
 */
#include "mailread/paarabgleich.h"

#include "include/text.h"
#include "mailread/lesezustand.h"

namespace kolvenix {

PAARLISTE BONUSLISTE;
PAARLISTE MALUSLISTE;
PAARLISTE MINUSLISTE;
PAARLISTE PLUSLISTE;

void ABGLEICHEN_BONUS_MALUS(std::string_view zeile, std::string_view feldname) {
  const struct {
    const PAARLISTE* liste;
    bool* treffer;
  } listen[] = {{&BONUSLISTE, &TREFFER_BONUS},
                {&MALUSLISTE, &TREFFER_MALUS},
                {&MINUSLISTE, &TREFFER_MINUS},
                {&PLUSLISTE, &TREFFER_PLUS}};
  for (const auto& l : listen) {
    for (const listenpaar& paar : l.liste->paare) {
      // An empty text must be excluded, since find would report it in every line.
      if (gleich(paar.feldname, feldname) && !paar.text.empty() &&
          zeile.find(paar.text) != std::string_view::npos) {
        *l.treffer = true;
        // One hit settles this list; the next is still searched.
        break;
      }
    }
  }
}

}  // namespace kolvenix
