// Byte texts of a fixed maximum length: assigning cuts, comparing pads the
// shorter side with blanks. Every module uses these two rules, so they live
// here once.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kolvenix {

// Field lengths that the program cuts to.
constexpr std::size_t LAENGE_EINSTELLUNG = 100;  // settings and answers
constexpr std::size_t LAENGE_ZEILE = 300;        // a message or screen line
constexpr std::size_t LAENGE_POP3_ZEILE = 1001;  // one POP3 or mail line
constexpr std::size_t LAENGE_BEWERTUNGSTEXT = 32767;

inline void zuweisen(std::string& ziel, std::string_view quelle,
                     std::size_t hoechstens) {
  ziel.assign(quelle.substr(0, hoechstens));
}

inline std::string gekuerzt(std::string_view quelle, std::size_t hoechstens) {
  return std::string(quelle.substr(0, hoechstens));
}

// Appends as much of `teil` as still fits.
inline void anhaengen(std::string& ziel, std::string_view teil,
                      std::size_t hoechstens) {
  if (ziel.size() >= hoechstens) return;
  ziel.append(teil.substr(0, hoechstens - ziel.size()));
}

// Equal when the shorter text, padded with blanks, equals the longer one.
inline bool gleich(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) std::swap(a, b);
  if (a.compare(0, b.size(), b) != 0) return false;
  for (std::size_t i = b.size(); i < a.size(); ++i)
    if (a[i] != ' ') return false;
  return true;
}

// True when the text holds nothing but blanks (or nothing at all): the
// blank-padded comparison takes it as equal to the empty text.
inline bool nur_blanks(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// The text without blanks (not TABs) at either end.
inline std::string_view ohne_randblanks(std::string_view text) {
  std::size_t anfang = text.find_first_not_of(' ');
  if (anfang == std::string_view::npos) return {};
  std::size_t ende = text.find_last_not_of(' ');
  return text.substr(anfang, ende - anfang + 1);
}

// The text without double quotes at either end.
inline std::string_view ohne_anfuehrungszeichen(std::string_view text) {
  std::size_t anfang = text.find_first_not_of('"');
  if (anfang == std::string_view::npos) return {};
  std::size_t ende = text.find_last_not_of('"');
  return text.substr(anfang, ende - anfang + 1);
}

// The value of a text made of decimal digits "0" to "9" only, at least one,
// when it is at most `hoechstens`; false for any other text (a sign, a
// blank or a value above the limit), and `wert` is then not written.
inline bool ziffernwert(std::string_view text, int64_t hoechstens, int64_t& wert) {
  if (text.empty()) return false;
  int64_t zahl = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const int64_t ziffer = c - '0';
    if (zahl > (hoechstens - ziffer) / 10) return false;
    zahl = zahl * 10 + ziffer;
  }
  wert = zahl;
  return true;
}

// Takes the next line off the front of a file's text: LF or CR LF ends it,
// a last line without a line end counts too.
inline std::string_view naechste_zeile(std::string_view& rest) {
  std::size_t ende = rest.find('\n');
  std::string_view zeile = rest.substr(0, ende);
  rest = ende == std::string_view::npos ? std::string_view() : rest.substr(ende + 1);
  if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
  return zeile;
}

// A decimal number, with an optional sign and nothing else around it; false
// for any other text (also an empty one). A value beyond 10^18 either way is
// held there, so a range check still sees it outside any 32-bit range: the
// digits after that point are still checked but never multiplied in, since
// the product would leave 64 bits and come back as a small number.
inline bool dezimalwert(std::string_view text, int64_t& wert) {
  bool negativ = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negativ = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  constexpr int64_t grenze = 1000000000000000000LL;
  int64_t summe = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const int64_t ziffer = c - '0';
    summe = summe > (grenze - ziffer) / 10 ? grenze : summe * 10 + ziffer;
  }
  wert = negativ ? -summe : summe;
  return true;
}

// A number as the program writes it into texts: decimal, no blanks, no
// leading zeros, "-" before a negative value.
inline std::string dezimaltext(int64_t wert) { return std::to_string(wert); }

// Bytes from a mail or a server as they may be shown or logged: control
// bytes become blanks, so no outside text can send sequences to the
// terminal.
inline std::string ohne_steuerzeichen(std::string_view text) {
  std::string sichtbar(text);
  for (char& c : sichtbar) {
    auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = ' ';
  }
  return sichtbar;
}

// " (" + four digits + ")", the location behind an expected error's text.
inline std::string ortsangabe(int32_t nummer) {
  std::string ziffern = std::to_string(nummer);
  while (ziffern.size() < 4) ziffern.insert(ziffern.begin(), '0');
  return " (" + ziffern + ")";
}

// A text, or a number in decimal, right-aligned to the width with blanks in
// front; a longer one is left whole.
inline std::string rechtsbuendig(std::string_view text, std::size_t breite) {
  std::string ausgerichtet(text.size() < breite ? breite - text.size() : 0, ' ');
  ausgerichtet.append(text);
  return ausgerichtet;
}
inline std::string rechtsbuendig(int64_t wert, std::size_t breite) {
  return rechtsbuendig(dezimaltext(wert), breite);
}

}  // namespace kolvenix
