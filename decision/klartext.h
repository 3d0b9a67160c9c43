// The plain-text form of a header value.
#pragma once
#include <string>
#include <string_view>

namespace kolvenix {

// The value's words (runs of characters other than blank and TAB), each
// encoded word decoded, joined by single blanks; no blank between two
// adjacent decoded words. At most 300 characters.
std::string KLARTEXT(std::string_view wert);

}  // namespace kolvenix
