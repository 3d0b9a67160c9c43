#include "startup/liesmich.h"

namespace kolvenix {

void ZEIGEN_LIESMICH() {
  // not built yet: the readme display comes with the settings issue.
}

}  // namespace kolvenix
