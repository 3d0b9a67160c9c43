#include "console/meldungsspeicher.h"

namespace kolvenix {

std::string TTT(int32_t) {
  // not built yet: the store is filled from the language file by the
  // console services; until then every number is outside the table.
  return "???";
}

}  // namespace kolvenix
