#include "mailread/html.h"

#include <algorithm>
#include <string_view>

#include "console/meldung.h"
#include "include/text.h"

namespace kolvenix {

namespace {

constexpr std::size_t LAENGE_TAG = 1000;
constexpr std::size_t LAENGE_WORT = 100;

// Tag names and attributes are compared in upper case; only a-z change, so
// a mail's other bytes stay as they are.
std::string gross(std::string_view text) {
  std::string ergebnis(text);
  for (char& c : ergebnis)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ergebnis;
}

// The next blank-delimited word of `rest`; `rest` becomes what follows the
// blank that ends the word.
std::string_view naechstes_wort(std::string_view& rest) {
  std::size_t anfang = rest.find_first_not_of(' ');
  if (anfang == std::string_view::npos) {
    rest = {};
    return {};
  }
  std::size_t ende = rest.find(' ', anfang);
  std::string_view wort = rest.substr(anfang, ende == std::string_view::npos
                                                  ? std::string_view::npos
                                                  : ende - anfang);
  rest = ende == std::string_view::npos ? std::string_view{} : rest.substr(ende + 1);
  return wort;
}

void entitaeten_blanken(std::string& text) {
  for (std::string_view entitaet : {"&nbsp;", "&quot;", "&amp;", "&lt;", "&gt;"}) {
    std::size_t pos = 0;
    while ((pos = text.find(entitaet, pos)) != std::string::npos) {
      text.replace(pos, entitaet.size(), entitaet.size(), ' ');
      pos += entitaet.size();
    }
  }
}

// The link word of an A tag's (upper-case) attributes: a blank, the target
// (the last 16 characters of the host of an "HTTP://" link) and a blank.
// The attributes keep what follows the last word taken. It has no handler
// of its own: an error in it is one of its caller's.
std::string HREF(std::string& attribute) {
  spur_zeile(">>> Href:");
  const spur_ausgang ausgang("<<< Href");
  std::string wert;
  std::string_view rest = attribute;
  for (;;) {
    std::string_view wort = naechstes_wort(rest);
    wort = wort.substr(0, LAENGE_WORT);
    if (wort.empty()) break;
    if (wort.substr(0, 6) == "HREF=\"") {
      std::string_view ziel = wort.substr(6);
      wert = ziel.substr(0, ziel.find('"'));
      break;
    }
    if (wort.substr(0, 5) == "HREF=") {
      wert = wort.substr(5);
      break;
    }
  }
  attribute = std::string(rest);
  if (std::string_view(wert).substr(0, 7) == "HTTP://") {
    std::string_view host = std::string_view(wert).substr(7);
    host = host.substr(0, host.find('/'));
    if (host.size() > 16) host = host.substr(host.size() - 16);
    wert = std::string(ohne_randblanks(host));
  }
  return gekuerzt(" " + wert + " ", LAENGE_WORT);
}

}  // namespace

void ENTFERNEN_HTMLMURKS(std::string& text) {
  mit_fehlerbehandlung(4133, [&] {
    spur_zeile(">>> Entfernen_htmlmurks:");
    const spur_ausgang ausgang("<<< Entfernen_htmlmurks");
    std::string kopie = gekuerzt(text, LAENGE_BEWERTUNGSTEXT);
    entitaeten_blanken(kopie);
    const std::string_view quelle = kopie;
    bool sichtbar = true;
    text.clear();
    std::size_t pos = 0;
    for (;;) {
      std::size_t auf = quelle.find('<', pos);
      if (auf == std::string_view::npos) break;
      if (sichtbar)
        anhaengen(text, quelle.substr(pos, auf - pos), LAENGE_BEWERTUNGSTEXT);
      pos = auf + 1;
      std::size_t zu = quelle.find('>', pos);
      // An unclosed "<" is lost; the rest after it is still text.
      if (zu == std::string_view::npos) break;
      // Upper case keeps the blanks where they are, so the tag is split
      // first and only the name and the attributes that count are raised.
      std::string_view rest = quelle.substr(pos, std::min(zu - pos, LAENGE_TAG));
      std::string_view roh = naechstes_wort(rest).substr(0, LAENGE_WORT);
      char feld[LAENGE_WORT];
      for (std::size_t i = 0; i < roh.size(); ++i)
        feld[i] = roh[i] >= 'a' && roh[i] <= 'z' ? static_cast<char>(roh[i] - 'a' + 'A') : roh[i];
      const std::string_view name(feld, roh.size());
      auto attribute = [&] { return gross(rest.substr(0, LAENGE_WORT)); };
      if (gleich(name, "FONT")) {
        if (attribute().find("#FFFFFF") != std::string::npos) sichtbar = false;
      } else if (gleich(name, "/FONT") || gleich(name, "/STYLE") ||
                 gleich(name, "/NOFRAMES")) {
        sichtbar = true;
      } else if (gleich(name, "STYLE") || gleich(name, "NOFRAMES")) {
        sichtbar = false;
      } else if (gleich(name, "BR")) {
        anhaengen(text, " ", LAENGE_BEWERTUNGSTEXT);
      } else if (gleich(name, "A")) {
        if (sichtbar) {
          std::string a = attribute();
          anhaengen(text, HREF(a), LAENGE_BEWERTUNGSTEXT);
        }
      }
      pos = zu + 1;
    }
    if (sichtbar && pos < quelle.size())
      anhaengen(text, quelle.substr(pos), LAENGE_BEWERTUNGSTEXT);
  });
}

}  // namespace kolvenix
