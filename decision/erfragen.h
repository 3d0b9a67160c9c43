// The decision on one rated mail: by a pair-list hit, the simulation mode,
// the thresholds with the outside filter's verdict, or the user's answer.
#pragma once
#include <cstdint>

#include "include/records.h"

namespace kolvenix {

// Decides mail `nummer` (its entry in KENNUNGEN must exist), shows it and
// asks when needed, sets the entry's MERKER and adds 1 to one counter.
// RC is always 0.
void ERFRAGEN(int32_t nummer, const WORT_WAHRSCH_FELD& WORT_WAHRSCH,
              const WORT_LISTE_FELD& WORT_LISTE, float SPAMWAHRSCH,
              float SUMMWAHRSCH, bool ALLE_ERFRAGEN, bool NEU_BEWERTEN,
              ENTSCHEIDUNG& entscheidung, int32_t& RC);

}  // namespace kolvenix
