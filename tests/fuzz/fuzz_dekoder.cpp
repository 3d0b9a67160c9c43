// Feeds arbitrary bytes to the body and header decoders and the HTML
// removal; every output must stay within its field.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "include/text.h"
#include "mailread/encoded_word.h"
#include "mailread/html.h"
#include "mailread/rumpf.h"

using namespace kolvenix;

namespace {

void pruefen(bool bedingung) {
  if (!bedingung) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, std::size_t groesse) {
  if (groesse == 0) return 0;
  const std::size_t feld = 1 + daten[0] % 120;
  std::string_view eingabe(reinterpret_cast<const char*>(daten) + 1, groesse - 1);

  // Line by line, as one part's body arrives.
  BASE64_REST.clear();
  std::size_t pos = 0;
  while (pos <= eingabe.size()) {
    std::size_t ende = eingabe.find('\n', pos);
    if (ende == std::string_view::npos) ende = eingabe.size();
    std::string_view zeile = eingabe.substr(pos, ende - pos);
    std::string dekodiert;
    int32_t RC = -1;
    UMWANDELN_QUOTED_PRINTABLE(zeile, dekodiert, feld, RC);
    pruefen(RC == 0 && dekodiert.size() <= feld);
    UMWANDELN_BASE64(zeile, dekodiert, feld, RC);
    pruefen(RC == 0 && dekodiert.size() <= feld && BASE64_REST.size() <= 3);
    pos = ende + 1;
  }

  std::string text(eingabe);
  ENTFERNEN_HTMLMURKS(text);
  pruefen(text.size() <= LAENGE_BEWERTUNGSTEXT);

  // A tag of one A with any attributes gives a link word of 2 to 100
  // characters and nothing else.
  std::string a_tag = "<a " + std::string(eingabe.substr(0, 100)) + ">";
  if (a_tag.find('>') == a_tag.size() - 1 && a_tag.find('<', 1) == std::string::npos) {
    ENTFERNEN_HTMLMURKS(a_tag);
    pruefen(a_tag.size() <= 100 && a_tag.size() >= 2);
  }

  std::string wort(eingabe);
  bool umgewandelt = false;
  UMWANDELN_ENCODED_WORD(wort, umgewandelt);
  pruefen(umgewandelt ? wort.size() <= 100 : wort == eingabe);
  return 0;
}
