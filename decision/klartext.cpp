#include "decision/klartext.h"

#include "console/meldung.h"
#include "include/text.h"
#include "mailread/encoded_word.h"

namespace kolvenix {

namespace {

constexpr std::size_t LAENGE_KLARTEXT = 300;
constexpr std::size_t LAENGE_WORTFELD = 1000;
constexpr std::size_t LAENGE_EINZEILER = 72;
constexpr std::size_t LAENGE_EINZEILER_GEKUERZT = 69;

}  // namespace

std::string KLARTEXT(std::string_view wert) {
  return mit_fehlerbehandlung(5527, [&] {
    std::string ergebnis;
    bool erstes = true;
    bool voriges_dekodiert = false;
    std::size_t pos = 0;
    for (;;) {
      std::size_t anfang = wert.find_first_not_of(" \t", pos);
      if (anfang == std::string_view::npos) break;
      std::size_t ende = wert.find_first_of(" \t", anfang);
      if (ende == std::string_view::npos) ende = wert.size();
      pos = ende;
      std::string wort = gekuerzt(wert.substr(anfang, ende - anfang), LAENGE_WORTFELD);
      bool dekodiert = false;
      UMWANDELN_ENCODED_WORD(wort, dekodiert);
      // White space between two adjacent encoded words is not part of the
      // text.
      if (!erstes && !(dekodiert && voriges_dekodiert))
        anhaengen(ergebnis, " ", LAENGE_KLARTEXT);
      anhaengen(ergebnis, wort, LAENGE_KLARTEXT);
      erstes = false;
      voriges_dekodiert = dekodiert;
    }
    return ergebnis;
  });
}

std::string X(std::string_view text) {
  return mit_fehlerbehandlung(5471, [&] {
    std::string ergebnis;
    for (char c : text.substr(0, LAENGE_KLARTEXT)) {
      const auto b = static_cast<unsigned char>(c);
      // DEL becomes a blank as well: the form is shown on the terminal and
      // the mail must not reach it with control bytes.
      if (b < 0x20 || b == 0x7F) c = ' ';
      if (c == ' ' && !ergebnis.empty() && ergebnis.back() == ' ') continue;
      ergebnis += c;
    }
    if (ergebnis.size() > LAENGE_EINZEILER)
      ergebnis = ergebnis.substr(0, LAENGE_EINZEILER_GEKUERZT) + "...";
    return ergebnis;
  });
}

}  // namespace kolvenix
