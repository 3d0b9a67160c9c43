// The cipher that keeps the POP3 password out of plain sight in the
// parameter file. It only hides the password from a glance: anyone with the
// program and the key reads it back.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kolvenix {

// The key of this installation, from the build setting KOLVENIX_KEY.
extern const std::string SCHLUESSEL;

// The cipher text of `klartext` (at most 100 characters), its first
// character drawn from the time of day.
std::string ENCRYPT(std::string_view klartext, std::string_view schluessel);
// The same with the time of day given, in milliseconds since midnight.
std::string ENCRYPT(std::string_view klartext, std::string_view schluessel,
                    int64_t millisekunden_des_tages);
// The plain text of a cipher text (at most 99 characters).
std::string DECRYPT(std::string_view geheimtext, std::string_view schluessel);

// True when `klartext` comes back unchanged from a cipher text that fits a
// line of the parameter file: at most 97 characters, none below 0x21.
bool speicherbar(std::string_view klartext);

}  // namespace kolvenix
