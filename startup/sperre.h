// One run per data folder.
#pragma once
#include <cstdint>

namespace kolvenix {

// Locks the data folder of the settings just read (kolvenix.lck in it) for
// the rest of the process, or keeps the lock it already holds there; a new
// data folder is locked before the old one is let go. RC 0: locked;
// RC_GESPERRT: another run holds it; RC_FEHLSCHLAG: the lock file cannot be
// made or opened. Either failure has shown its message, on the screen only,
// and has touched nothing in the folder.
void SPERREN_DATENORDNER(int32_t& RC);

}  // namespace kolvenix
