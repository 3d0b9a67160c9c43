// The action menu at the end of every pass.
#pragma once
#include <cstdint>

namespace kolvenix {

// Turns the counters into exit-code bits 1, 2 and 4, reports the number of
// spam mails and asks (with r=0 it acts as for Enter): Enter deletes every
// mail marked spam on the server (in simulation mode and with d=0 it only
// lists them) and commits the session, "a" commits without deleting, "b"
// closes the word base unsaved, a list of mail numbers asks for another
// pass over them (NEU_BEWERTEN). A deleted mail gets MARKE 4; the bit for
// deleted mails is left to the session, which sets it once its QUIT made
// the deletions take effect. RC: 0, or the result of the deletion or the
// close that failed.
void ERGREIFEN_MASSNAHME(int32_t MAILANZAHL, int32_t SPAMANZAHL,
                         bool& ALLE_ERFRAGEN, bool& NEU_BEWERTEN, bool& SICHERN,
                         int32_t& RC);

}  // namespace kolvenix
