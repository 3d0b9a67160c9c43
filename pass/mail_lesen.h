// One whole mail read the way the per-mail loop reads it.
#pragma once
#include <cstdint>

namespace kolvenix {

// The results of the three reading stages of one mail. A stage that did not
// run keeps 0: the body is read only after the header gave 0, the rest of
// the lines is dropped only after the body reader gave 0.
struct mail_leseergebnis {
  int32_t kopf = 0;   // LESEN_MAILKOPF: 0, 1, 3, 7
  int32_t rumpf = 0;  // LESEN_ALLE_TEILE or LESEN_RUMPF: 0, 1, 3, 7
  int32_t rest = 0;   // ZUENDE_LESEN: 3 at the normal end, 1, 7
};

// Reads mail `nummer` into the reading state, which the caller has reset:
// the header, then the parts or the body, then the rest of the lines. Then
// what the loop appends after reading: From, To and Subject become their
// plain-text form (KLARTEXT); the charsets, encodings and media types of
// every header level, newest first, go to the three lists (the levels are
// popped); then From, Subject and the three lists go to BEWERTUNGSTEXT,
// and after a blank the values of the y= fields.
void lesen_mailinhalt(int32_t nummer, mail_leseergebnis& ergebnis);

// Resets the reading state and reads mail `nummer` with lesen_mailinhalt.
// RC: the header reader's result when it is not 0 (1, 3, 7), else the
// result of the body reading when not 0, else that of the final drop (3 at
// the normal end of the lines).
void lesen_mail(int32_t nummer, int32_t& RC);

}  // namespace kolvenix
