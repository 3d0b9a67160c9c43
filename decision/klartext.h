// The plain-text and the one-line form of a header value.
#pragma once
#include <string>
#include <string_view>

namespace kolvenix {

// The value's words (runs of characters other than blank and TAB), each
// encoded word decoded, joined by single blanks; no blank between two
// adjacent decoded words. At most 300 characters.
std::string KLARTEXT(std::string_view wert);

// The one-line form of a text (of its first 300 bytes): control bytes become
// blanks, a run of blanks keeps its first, and a result over 72 characters
// becomes its first 69 and "...".
std::string X(std::string_view text);

}  // namespace kolvenix
