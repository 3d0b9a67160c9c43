#include "screens/kaesten.h"

namespace kolvenix {

// not built yet: the summary boxes come with the summary-screen issue.
void ZEIGEN_VORSPANN(int32_t&) {}
void ZEIGEN_STATISTIK(int32_t&) {}
void ZEIGEN_MENGEN(int32_t&) {}

}  // namespace kolvenix
