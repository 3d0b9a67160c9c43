#include "console/sprache.h"

namespace kolvenix {

void EINLESEN_SPRACHDATEI(const std::string&, int32_t& RC) {
  // not built yet: the language file, its cache and the language menu come
  // with the console services.
  RC = 0;
}

}  // namespace kolvenix
