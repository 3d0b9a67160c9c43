// The mailbox session of one cycle.
#pragma once
#include <cstdint>

namespace kolvenix {

// Connects and logs in (with the retry questions), counts the mails, merges
// the known mails, asks how to go on, runs the passes with their action
// menu until no mails are chosen again, writes the known-mail file of a
// committed session, counts again, logs out and closes. In simulation mode
// over the files of the local folder, without the server steps. SICHERN is
// set only by the action menu; PARAMETER_GEAENDERT after a new user name or
// password. RC: 0, or the code of the step that ended the session.
void AKTION(bool& SICHERN, bool& PARAMETER_GEAENDERT, int32_t& RC);

}  // namespace kolvenix
