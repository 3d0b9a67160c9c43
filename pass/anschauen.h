// One pass over the mails of the session.
#pragma once
#include <cstdint>

namespace kolvenix {

// Runs one pass over mails 1 to `anzahl`, or with NEU_BEWERTEN over the
// numbers of AUSGEWAEHLTE_NUMMERN: a mail judged in an earlier run is only
// counted and shown by its stored lines; every other mail is read, rated,
// decided, learned or marked, and with n=1 its raw lines are saved when it
// was not learned. RC 0 at the end of the pass, at a stop request or when
// the chosen numbers ran out; 1 after a mail could not be read; else the
// code of the step that failed.
void ANSCHAUEN_MAILS(int32_t anzahl, bool& ALLE_ERFRAGEN, bool& NEU_BEWERTEN,
                     int32_t& RC);

// The separator line at the head of each mail shown: the number, a blank and
// 60 "=", white, to screen and log.
void START_STREIFEN(int32_t nummer);

}  // namespace kolvenix
