// The framed summary boxes.
#pragma once
#include <cstdint>
#include <string>

namespace kolvenix {

void ZEIGEN_VORSPANN(int32_t& RC);  // settings box before the session
void ZEIGEN_STATISTIK(int32_t& RC); // statistics box after each pass
void ZEIGEN_MENGEN(int32_t& RC);    // quantities box after the session

// A byte count as the quantities box shows it: " n B", " n KB" or " n MB".
std::string FORMATIEREN_BYTEZAHL(const int32_t& n);

}  // namespace kolvenix
