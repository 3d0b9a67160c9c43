#include "pass/aktion.h"

#include "console/meldung.h"

namespace kolvenix {

void AKTION(bool&, bool&, int32_t& RC) {
  MIT_FEHLERBEHANDLUNG(1375, [&] {
    // not built yet: connecting, the pass over the mails and the action menu
    // come with the mailbox issues; the session ends at once, uncommitted.
    RC = 0;
  });
}

}  // namespace kolvenix
