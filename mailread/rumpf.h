// Reading a body or a part's body, and the two transfer-encoding decoders
// (quoted-printable and base64) that the encoded-word decoder shares.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "include/records.h"

namespace kolvenix {

// Up to three characters of a base64 group left open by the last line; the
// next line of the same part continues it. LESEN_RUMPF empties it.
extern std::string BASE64_REST;

// Reads body lines up to a boundary line or the end of the mail, decodes a
// text part and appends its text to BEWERTUNGSTEXT. RC: 0 a boundary line
// ended the part (zustand says which), 1 a line could not be fetched, 3 the
// mail ended, 7 time-out.
void LESEN_RUMPF(BOUNDARY_ZUSTAND& zustand, int32_t& RC);

// One quoted-printable line (without the "=" of a soft break) into
// `dekodiert`, which never grows beyond `hoechstens` bytes. RC is always 0:
// an "=" without two hex digits after it stays as text.
void UMWANDELN_QUOTED_PRINTABLE(std::string_view zeile, std::string& dekodiert,
                                std::size_t hoechstens, int32_t& RC);

// One base64 line, continuing the group held in BASE64_REST. RC is always 0.
void UMWANDELN_BASE64(std::string_view zeile, std::string& dekodiert,
                      std::size_t hoechstens, int32_t& RC);

// One group of four base64 characters into 0 to 3 bytes; a group with a
// character outside the alphabet (or shorter than four) gives none. RC is 0.
void U_DEBASE64(std::string_view gruppe, std::string& bytes, int32_t& RC);

}  // namespace kolvenix
