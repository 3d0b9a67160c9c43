// Reading a mail's header, and the line reader of saved-mail files.
#pragma once
#include <cstdint>
#include <string>

#include "pop3/pop3.h"

namespace kolvenix {

// Reads the header of mail `nummer` (the file of the simulation folder at
// that position, or the server's reply to TOP nummer 50). Result 0 header
// read, 1 error, 3 the mail ended inside the header, 7 time-out. A boundary
// found comes back as "--" + boundary and has been pushed.
void LESEN_MAILKOPF(int32_t nummer, std::string& boundary, int32_t& RC);

// The next line of the open saved-mail file: result 0 a line (LF or CR LF
// removed, cut to 1001, the rest of a longer line dropped), 3 end of file.
void SIMU_HOLEN_ZEILE(VERBINDUNG_SATZ& verbindung, std::string& zeile,
                      int32_t& ergebnis);

// Closes the saved-mail file (no effect when none is open).
void SCHLIESSEN_SIMULATIONSDATEI();

}  // namespace kolvenix
