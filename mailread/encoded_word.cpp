#include "mailread/encoded_word.h"

#include <string_view>

#include "console/meldung.h"
#include "include/text.h"
#include "mailread/rumpf.h"

namespace kolvenix {

namespace {

constexpr std::size_t LAENGE_TEIL = 100;
constexpr std::size_t LAENGE_DEKODIERT = 100;
// The field that the header-value decoder passes.
constexpr std::size_t LAENGE_WORTFELD = 1000;

// a-z and the ISO 8859-1 small letters ae, oe, ue in upper case.
std::string gross(std::string_view text) {
  std::string ergebnis(text);
  for (char& c : ergebnis) {
    unsigned char b = static_cast<unsigned char>(c);
    if ((b >= 'a' && b <= 'z') || b == 0xE4 || b == 0xF6 || b == 0xFC)
      c = static_cast<char>(b - 0x20);
  }
  return ergebnis;
}

// The part from `pos` up to the next `ende` (excluding it); `pos` moves
// behind the mark, or to the end of the word when there is none.
std::string_view teil_bis(std::string_view wort, std::size_t& pos,
                          std::string_view ende) {
  if (pos >= wort.size()) return {};
  std::size_t fund = wort.find(ende, pos);
  std::string_view teil;
  if (fund == std::string_view::npos) {
    teil = wort.substr(pos);
    pos = wort.size();
  } else {
    teil = wort.substr(pos, fund - pos);
    pos = fund + ende.size();
  }
  return teil;
}

}  // namespace

void UMWANDELN_ENCODED_WORD(std::string& wort, bool& umgewandelt) {
  mit_fehlerbehandlung(5579, [&] {
    umgewandelt = false;
    if (wort.size() < 9 || wort.size() > 75) return;
    const std::string_view w = wort;
    if (w.substr(0, 2) != "=?" || w.substr(w.size() - 2) != "?=") return;

    std::size_t pos = 2;
    std::string charset = gekuerzt(teil_bis(w, pos, "?"), LAENGE_TEIL);
    std::string kodierung = gekuerzt(teil_bis(w, pos, "?"), LAENGE_TEIL);
    // An encoded text that holds "?=" itself leaves text behind the first
    // "?=", and the word is not one that can be decoded.
    std::string_view roh = teil_bis(w, pos, "?=");
    if (pos < w.size()) return;
    std::string kodiert = gekuerzt(roh, LAENGE_TEIL);

    std::string zehn = gross(gekuerzt(charset, 10));
    zehn.resize(10, ' ');
    if (zehn != "ISO-8859-1") return;

    std::string art = gross(kodierung);
    std::string dekodiert;
    if (gleich(art, "Q")) {
      for (char& c : kodiert)
        if (c == '_') c = ' ';
      int32_t RC = 0;
      UMWANDELN_QUOTED_PRINTABLE(kodiert, dekodiert, LAENGE_DEKODIERT, RC);
      if (RC != 0) return;
    } else if (gleich(art, "B")) {
      std::string bytes;
      int32_t RC = 0;
      for (std::size_t i = 0; kodiert.size() - i >= 4; i += 4) {
        U_DEBASE64(std::string_view(kodiert).substr(i, 4), bytes, RC);
        anhaengen(dekodiert, bytes, LAENGE_DEKODIERT);
      }
    } else {
      return;
    }
    zuweisen(wort, dekodiert, LAENGE_WORTFELD);
    umgewandelt = true;
  });
}

}  // namespace kolvenix
