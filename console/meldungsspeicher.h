// The message store: every user-visible text by number, in the chosen
// language.
#pragma once
#include <cstdint>
#include <string>

namespace kolvenix {

// The text of message `nummer` in the current language, "???" outside the
// table.
std::string TTT(int32_t nummer);

}  // namespace kolvenix
