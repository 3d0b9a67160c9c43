// The seven statistics counters of a cycle, one per status code.
#pragma once
#include <cstdint>

namespace kolvenix {

extern int32_t ZAEHLER_SPAM_AUTO;        // 1
extern int32_t ZAEHLER_SPAM_BESTAETIGT;  // 2
extern int32_t ZAEHLER_GUT_KORRIGIERT;   // 3
extern int32_t ZAEHLER_GUT_AUTO;         // 4
extern int32_t ZAEHLER_GUT_BESTAETIGT;   // 5
extern int32_t ZAEHLER_SPAM_KORRIGIERT;  // 6
extern int32_t ZAEHLER_UNENTSCHIEDEN;    // 7

void ZAEHLER_NULLSETZEN();

}  // namespace kolvenix
