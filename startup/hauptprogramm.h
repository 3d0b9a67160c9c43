// The main procedure, its cycle and the values that live for the cycle.
#pragma once
#include <cstdint>
#include <string>

#include "include/gemeinsam.h"
#include "kolvenix_version.h"

namespace kolvenix {

inline constexpr const char* BANNER = " KOLVENIX " KOLVENIX_VERSION;

void HAUPTPROGRAMM(const std::string& KOMMANDOZEILE);
void VORBEREITEN_MAILORDNER();

// "YYYY-MM-DD HH:MI" of a 17-character time stamp.
std::string DATUM_UHRZEIT(const std::string& zeitstempel);

}  // namespace kolvenix
