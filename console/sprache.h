// Loading the messages of the chosen language at the start of a cycle.
#pragma once
#include <cstdint>
#include <string>

namespace kolvenix {

// RC 0 loaded, 5 the language file is of another version, other values
// other failures.
void EINLESEN_SPRACHDATEI(const std::string& KOMMANDOZEILE, int32_t& RC);

}  // namespace kolvenix
