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
// RC 0 when the command line names a usable settings file; RC_FEHLSCHLAG,
// with the message shown on the screen, when the name is empty, ends with
// "/", names a folder or anything else that is no regular file, or is
// longer than the name the program keeps.
void PRUEFEN_PARAMETERDATEI(const std::string& KOMMANDOZEILE, int32_t& RC);

// `ordner_nehmen`, when given, is called once the file is read and the data
// folder is known, before anything in that folder is looked at; an RC it
// sets other than 0 ends the reading with that RC.
void EINLESEN_PARAMETER(const std::string& KOMMANDOZEILE,
                        bool& PARAMETER_GEAENDERT, int32_t& RC,
                        void (*ordner_nehmen)(int32_t& RC) = nullptr);
void SCHREIBEN_PARAMETER(const std::string& KOMMANDOZEILE, int32_t& RC);

}  // namespace kolvenix
