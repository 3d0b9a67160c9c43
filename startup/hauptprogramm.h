// The main procedure, its cycle and the values that live for the cycle.
#pragma once
#include <cstdint>
#include <string>

#include "include/gemeinsam.h"
#include "kolvenix_version.h"

namespace kolvenix {

inline constexpr const char* BANNER = " KOLVENIX " KOLVENIX_VERSION;

void HAUPTPROGRAMM(const std::string& KOMMANDOZEILE);

}  // namespace kolvenix
