// The framed summary boxes.
#pragma once
#include <cstdint>

namespace kolvenix {

void ZEIGEN_VORSPANN(int32_t& RC);  // settings box before the session
void ZEIGEN_STATISTIK(int32_t& RC); // statistics box after each pass
void ZEIGEN_MENGEN(int32_t& RC);    // quantities box after the session

}  // namespace kolvenix
