// The line fetch of the mail readers: the header reader, the multipart walk
// and the body reader take every line of a mail through it.
#pragma once
#include <cstdint>
#include <string>

namespace kolvenix {

// The next line of the mail being read, at most 1001 bytes: from the saved-
// mail file in simulation mode, else from the server. A server line is also
// appended to ROHZEILEN with n=1, and every line, whatever the result, adds
// its length to EMPFANGENE_BYTES. The result is then checked with the
// reader's three locations (pruefen_zeilenergebnis): a piece of a cut line
// shows message 147 and comes back as a line (0), a time-out shows message
// 143 and comes back as 7, an error (1) and the end (3) come back as they
// are, and any other result is fatal.
void holen_mailzeile(std::string& zeile, int32_t ort_gekuerzt,
                     int32_t ort_zeitablauf, int32_t ort_unbekannt,
                     int32_t& ergebnis);

}  // namespace kolvenix
