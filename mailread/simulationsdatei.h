// The saved-mail file of the current mail in simulation mode, and its line
// reader.
#pragma once
#include <cstdint>
#include <string>

namespace kolvenix {

// Makes the named file the saved-mail file of the current mail (one still
// open is closed first); false when it cannot be opened.
bool oeffnen_simulationsdatei(const std::string& name);

// Closes the saved-mail file (no effect when none is open).
void schliessen_simulationsdatei();

// The next line of the open saved-mail file: result 0 a line (LF or CR LF
// removed, cut to 1001, the rest of a longer line dropped), 3 the end of the
// file (or no file open), 1 when the file cannot be read any further.
void SIMU_HOLEN_ZEILE(std::string& zeile, int32_t& ergebnis);

}  // namespace kolvenix
