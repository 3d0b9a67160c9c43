#include "pass/nummern.h"

#include <string_view>

#include "console/meldung.h"
#include "mailread/lesezustand.h"

namespace kolvenix {

std::vector<int32_t> AUSGEWAEHLTE_NUMMERN;

namespace {

constexpr std::size_t HOECHSTE_ZIFFERN = 5;

// Only an accepted list closes with the exit line; a refused one ends on its
// message.
bool ablehnen(spur_ausgang& ausgang, int32_t nachricht, int32_t ort) {
  ausgang.weglassen();
  meldung_ort(nachricht, ort);
  AUSGEWAEHLTE_NUMMERN.clear();
  return false;
}

}  // namespace

bool GUELTIGE_NUMMERN(const std::string& antwort, int32_t hoechste) {
  return mit_fehlerbehandlung(2597, [&] {
    spur_zeile(">>> G\x81ltige_nummern:");
    spur_ausgang ausgang("<<< G\x81ltige_nummern");
    AUSGEWAEHLTE_NUMMERN.clear();
    // The characters are checked before any number, so "3 0 x" is reported
    // for its letter and not for its zero.
    for (char c : antwort)
      if (c != ' ' && (c < '0' || c > '9')) return ablehnen(ausgang, 75, 2610);

    std::vector<int32_t> getippt;  // in the typed order
    std::string_view rest = antwort;
    for (;;) {
      std::size_t anfang = rest.find_first_not_of(' ');
      if (anfang == std::string_view::npos) break;
      rest.remove_prefix(anfang);
      std::string_view wort = rest.substr(0, rest.find(' '));
      rest.remove_prefix(wort.size());
      // Leading zeros count towards the five digits.
      if (wort.size() > HOECHSTE_ZIFFERN) return ablehnen(ausgang, 76, 2619);
      int32_t wert = 0;
      for (char c : wort) wert = wert * 10 + (c - '0');
      if (wert == 0) return ablehnen(ausgang, 77, 2625);
      if (wert > hoechste) return ablehnen(ausgang, 76, 2630);
      getippt.push_back(wert);
    }
    // The first number typed goes on top, so the pass takes them in order.
    AUSGEWAEHLTE_NUMMERN.assign(getippt.rbegin(), getippt.rend());
    return true;
  });
}

}  // namespace kolvenix
