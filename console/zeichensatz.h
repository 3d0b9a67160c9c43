// Character tables of the program: code page 850 <-> ISO 8859-1 and the
// lower-case function.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kolvenix {

// One byte of code page 850 as ISO 8859-1 and back (one-to-one tables).
uint8_t nach_iso(uint8_t byte_850);
uint8_t nach_850(uint8_t byte_iso);

// The whole text converted from code page 850 to ISO 8859-1, not cut.
std::string umsetzen_iso(std::string_view text_850);

// The text converted from ISO 8859-1 to code page 850, cut to 300.
std::string UMSETZEN_850(std::string_view text_iso);

// A-Z and the ISO 8859-1 capitals Ae, Oe, Ue in lower case, cut to 300.
std::string KLEIN(std::string_view text);
// The same mapping without the cut, for texts that must keep their length.
std::string klein_voll(std::string_view text);

}  // namespace kolvenix
