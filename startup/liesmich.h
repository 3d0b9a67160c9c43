// The readme shown for "kolvenix -".
#pragma once

namespace kolvenix {

void ZEIGEN_LIESMICH();

}  // namespace kolvenix
