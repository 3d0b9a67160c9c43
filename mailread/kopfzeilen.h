// The lines of a header, the mail's or a part's: the loop that reads them up
// to the empty line, the split of one line into field name and value, and
// the copy of a rated field's value into the rating text. Both header
// readers use them; each analyses a line in its own way.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kolvenix {

// Fetches the header's lines (holen_mailzeile with the reader's three
// locations) and hands each one, a continuation line too, to `nehmen`, up to
// the empty line that ends the header, which is not handed on. Result 0
// after the empty line, else the fetch's 1 (an error), 3 (the mail's lines
// ended) or 7 (a time-out, its message shown by the fetch's check).
void lesen_kopfzeilen(int32_t ort_gekuerzt, int32_t ort_zeitablauf,
                      int32_t ort_unbekannt,
                      const std::function<void(const std::string&)>& nehmen,
                      int32_t& ergebnis);

// Where a field line's value begins: after the first ":" of the lower-case
// copy, or of the line as received. They differ only when that ":" lies past
// the 300 characters that the copy takes from the line: the mail header then
// has a field without a value, a part header the text after the line's ":".
enum class wertbeginn { NACH_DOPPELPUNKT_DER_KOPIE, NACH_DOPPELPUNKT_DER_ZEILE };

// One header line split. Positions count in the line and its lower-case copy
// alike; the texts view into them.
struct kopfzeilenteile {
  // The line begins with a blank or a TAB: it continues the field before it
  // and has no name of its own.
  bool fortsetzung = false;
  // A field line's name: the copy up to its first ":" (all of it without
  // one), blanks removed at both ends, not yet cut.
  std::string_view name;
  // Where the value's text begins: on a field line after its ":" (the line's
  // end without one); on a continuation line at its first character that is
  // no blank, TAB or ":" (the line's end when there is none: the line then
  // adds nothing to its field).
  std::string_view::size_type anfang = 0;
  // The value as the rating text takes it, from the line as received with
  // blanks removed at both ends: a field line's text from `anfang` on, a
  // continuation line's whole text.
  std::string_view wert;
};

// Splits `zeile`, whose lower-case copy (kleine_kopie) is `kopie`.
kopfzeilenteile teilen_kopfzeile(std::string_view zeile, std::string_view kopie,
                                 wertbeginn beginn);

// The y= fields: appends `wert` to bewertete_kopfwerte once for every entry
// of BEWERTETE_KOPFZEILEN that equals `feldname`, each time one blank first
// when they hold more than blanks, then as much of the value as fits.
void bewerten_kopffeld(std::string_view feldname, std::string_view wert);

}  // namespace kolvenix
