// The settings of the cycle and the values that the settings reader sets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "include/gemeinsam.h"

namespace kolvenix {

// The state of the settings before the file is read.
void setzen_vorgaben();
// Replaces each limit that is -1 (no value) by its default from the size of
// the word-base file; the others stay as they are.
void SETZEN_GRENZEN(int32_t& a, int32_t& l, int32_t& u, int32_t& o);

// The parameter file named by the command line ("kolvenix.prm" when it is
// empty), the same for reading and writing.
std::string parameterdatei(const std::string& KOMMANDOZEILE);

void EINLESEN_PARAMETER(const std::string& KOMMANDOZEILE,
                        bool& PARAMETER_GEAENDERT, int32_t& RC);
void SCHREIBEN_PARAMETER(const std::string& KOMMANDOZEILE, int32_t& RC);

}  // namespace kolvenix
