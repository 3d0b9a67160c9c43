#include "startup/parameter.h"

namespace kolvenix {

void SCHREIBEN_PARAMETER(const std::string&, int32_t& RC) {
  // not built yet: the parameter file writer comes with the settings issue.
  RC = 0;
}

}  // namespace kolvenix
