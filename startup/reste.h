// What a stop that no signal handler sees left behind, removed at a start.
#pragma once
#include <string>

namespace kolvenix {

// Removes the temporary files of the program's own rewrites that a SIGKILL
// or a power cut left between their creation and their rename, and nothing
// else: the settings file `einstellungsdatei` in its folder, the files of
// the data folder, the language cache in the current folder and the saved
// mails. Called with the data folder locked, so no other run is writing
// one of them.
void ENTFERNEN_RESTE(const std::string& einstellungsdatei);

}  // namespace kolvenix
