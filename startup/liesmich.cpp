// The readme shown for a "-" argument, in the language of the page prompt.
#include "startup/liesmich.h"

#include <algorithm>
#include <string_view>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/zeichensatz.h"
#include "include/text.h"
#include "platform/dateien.h"
#include "platform/prozess.h"

namespace kolvenix {

namespace {

constexpr std::size_t LAENGE_ORDNERNAME = 1000;
constexpr std::size_t LAENGE_LIESMICHZEILE = 100;

// The separator lines of the readme's comment boxes, "/*" with only
// asterisks up to "*/" (at least two of them), stand out in the box colour.
bool trennzeile(std::string_view zeile) {
  std::size_t anfang = zeile.find("/*");
  if (anfang == std::string_view::npos) return false;
  anfang += 2;
  std::size_t ende = zeile.find("*/", anfang);
  std::string_view kommentar = zeile.substr(anfang, ende == std::string_view::npos
                                                        ? std::string_view::npos
                                                        : ende - anfang);
  return kommentar.size() >= 2 &&
         kommentar.find_first_not_of('*') == std::string_view::npos;
}

void zeigen(std::string_view zeile) {
  // A page prompt counts as Enter, also with "x": the readme is shown to
  // its end.
  if (trennzeile(zeile))
    AUSGEBEN_ZEILE(FARBE_KASTEN, {zeile}, true, false);
  else
    AUSGEBEN_ZEILE(FARBE_OHNE, {zeile}, true, false);
}

}  // namespace

void ZEIGEN_LIESMICH() {
  mit_fehlerbehandlung(477, [&] {
    std::string name = gekuerzt(PLATTFORM_UMGEBUNG("PATHNAME"), LAENGE_ORDNERNAME);
    if (!name.empty()) name += '/';
    name += KLEIN(gekuerzt(WEITER_TEXT, LAENGE_WEITER_TEXT)).find("weiter") !=
                    std::string::npos
                ? "liesmich.txt"
                : "readme.txt";

    std::string inhalt;
    if (!PLATTFORM_DATEI_LESEN(name, inhalt)) return;
    std::string_view rest = inhalt;
    while (!rest.empty()) {
      std::string_view zeile = naechste_zeile(rest);
      // A line longer than a readme line goes on in the next screen line,
      // so nothing of it is lost.
      do {
        zeigen(zeile.substr(0, LAENGE_LIESMICHZEILE));
        zeile.remove_prefix(std::min(zeile.size(), LAENGE_LIESMICHZEILE));
      } while (!zeile.empty());
    }
  });
}

}  // namespace kolvenix
