// Reading the four pair lists from their files.
#pragma once
#include <cstdint>
#include <string>

#include "mailread/paarabgleich.h"

namespace kolvenix {

// Reads "kolvenix." + code ("bon", "mal", "min", "plu") from the data folder;
// afterwards the list holds exactly the usable pairs of the file (none when
// the file is missing). RC is always 0.
void EINLESEN_DATEI(const std::string& code, PAARLISTE& liste, int32_t& RC);

}  // namespace kolvenix
