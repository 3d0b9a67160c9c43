// The mailbox session of one cycle.
#pragma once
#include <cstdint>

namespace kolvenix {

void AKTION(bool& SICHERN, bool& PARAMETER_GEAENDERT, int32_t& RC);

}  // namespace kolvenix
