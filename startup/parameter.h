// The settings of the cycle and the values that the settings reader sets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "include/records.h"

namespace kolvenix {

extern PARAMETER_SATZ PARAMETER;
extern bool SIMULATION;
extern std::vector<std::string> SIMULATIONSDATEIEN;
extern std::vector<std::string> BEWERTETE_KOPFZEILEN;  // newest line first
extern std::string RAHMENZEICHEN;                      // six frame bytes
extern int32_t WORTDATEI_GROESSE;                      // -1: no word base

// The state of the settings before the file is read.
void SETZEN_VORGABEN();
// The default thresholds and limits from the word-base size, and the values
// assigned at the end of every reading.
void SETZEN_GRENZEN();

void EINLESEN_PARAMETER(const std::string& KOMMANDOZEILE,
                        bool& PARAMETER_GEAENDERT, int32_t& RC);
void SCHREIBEN_PARAMETER(const std::string& KOMMANDOZEILE, int32_t& RC);

}  // namespace kolvenix
