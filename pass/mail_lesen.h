// One whole mail read the way the per-mail loop reads it.
#pragma once
#include <cstdint>

namespace kolvenix {

// Resets the reading state, reads mail `nummer` (header, then the parts or
// the body, then the rest of the lines) and appends what the loop appends
// after reading: From, To and Subject become their plain-text form
// (KLARTEXT); the charsets, encodings and media types of every header level,
// newest first, go to the three lists (the levels are popped); then From,
// Subject and the three lists go to BEWERTUNGSTEXT.
// RC: the header reader's result when it is not 0 (1, 3, 7), else the
// result of the body reading when not 0, else that of the final drop (3 at
// the normal end of the lines).
void LESEN_MAIL(int32_t nummer, int32_t& RC);

// The appends after a mail has been read (part of LESEN_MAIL).
void ABSCHLIESSEN_BEWERTUNGSTEXT();

}  // namespace kolvenix
