/*
 * Converts text byte by byte through three 256-entry tables: code page 850 to ISO 8859-1, the way
 * back, and lower case. The tables are built once in a shared constant object; the public
 * functions differ only in the table and length limit they use. Lower case is defined on ISO
 * bytes, so code page 850 text has to be converted first.
 */
#include "console/zeichensatz.h"

#include <array>

#include "include/text.h"
#include "platform/terminal.h"

namespace kolvenix {

namespace {

// The 32 characters of code page 850 that ISO 8859-1 lacks, in the order of
// the ISO control positions 0x80 to 0x9F that they take over, so that the
// two tables stay one-to-one.
const uint8_t OHNE_ISO_GEGENSTUECK[32] = {
    0xC4, 0xB3, 0xC0, 0xD9, 0xBF, 0xDA, 0xC3, 0xC1, 0xB4, 0xC2, 0xC5,
    0xB0, 0xB1, 0xB2, 0xD5, 0xF2, 0xCD, 0xBA, 0xC8, 0xBC, 0xBB, 0xC9,
    0xCC, 0xCA, 0xB9, 0xCB, 0xCE, 0xDF, 0xDC, 0xDB, 0xFE, 0x9F,
};

struct umsetztabellen {
  std::array<uint8_t, 256> nach_iso{};
  std::array<uint8_t, 256> nach_850{};
  std::array<uint8_t, 256> klein{};
  umsetztabellen() {
    for (int b = 0; b < 256; ++b) {
      uint32_t u = PLATTFORM_UNICODE_850(static_cast<uint8_t>(b));
      // Characters beyond 0xFF hold 0 only until the next loop places them.
      nach_iso[b] = static_cast<uint8_t>(u < 0x100 ? u : 0);
    }
    for (int k = 0; k < 32; ++k)
      nach_iso[OHNE_ISO_GEGENSTUECK[k]] = static_cast<uint8_t>(0x80 + k);
    // Inverts the finished table, so it must follow the loop above: 0xDA, at index 5 of the list,
    // became 0x85, and nach_850[0x85] now becomes 0xDA.
    for (int b = 0; b < 256; ++b) nach_850[nach_iso[b]] = static_cast<uint8_t>(b);
    for (int b = 0; b < 256; ++b) klein[b] = static_cast<uint8_t>(b);
    for (int b = 'A'; b <= 'Z'; ++b) klein[b] = static_cast<uint8_t>(b + 32);
    klein[0xC4] = 0xE4;
    klein[0xD6] = 0xF6;
    klein[0xDC] = 0xFC;
  }
};

const umsetztabellen& tabellen() {
  static const umsetztabellen t;
  return t;
}

std::string umsetzen(std::string_view text, const std::array<uint8_t, 256>& t,
                     std::size_t hoechstens) {
  std::string aus(text.substr(0, hoechstens));
  // The unsigned cast keeps bytes from 0x80 up from becoming negative indexes where char is
  // signed.
  for (char& c : aus) c = static_cast<char>(t[static_cast<uint8_t>(c)]);
  return aus;
}

}  // namespace

uint8_t nach_iso(uint8_t byte_850) { return tabellen().nach_iso[byte_850]; }
uint8_t nach_850(uint8_t byte_iso) { return tabellen().nach_850[byte_iso]; }

std::string umsetzen_iso(std::string_view text_850) {
  return umsetzen(text_850, tabellen().nach_iso, text_850.size());
}

std::string UMSETZEN_850(std::string_view text_iso) {
  return umsetzen(text_iso, tabellen().nach_850, LAENGE_ZEILE);
}

std::string KLEIN(std::string_view text) {
  return umsetzen(text, tabellen().klein, LAENGE_ZEILE);
}

std::string klein_voll(std::string_view text) {
  return umsetzen(text, tabellen().klein, text.size());
}

}  // namespace kolvenix
