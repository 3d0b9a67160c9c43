// The clock: local time stamps, the time of day, waiting.
#pragma once
#include <cstdint>
#include <string>

namespace kolvenix {

// Local date and time as "YYYYMMDDHHMISS999", `sekunden_spaeter` seconds ahead.
std::string PLATTFORM_ZEITSTEMPEL(int64_t sekunden_spaeter = 0);
// Milliseconds since local midnight.
int64_t PLATTFORM_MILLISEKUNDEN_DES_TAGES();
void PLATTFORM_WARTEN_MS(int64_t millisekunden);

}  // namespace kolvenix
