// The language file "kolvenix.txt" and the cache "kolvenix.spr" of the
// message store.
//
// Cache layout, integers little-endian and written byte by byte:
//   8 bytes  the program's version, padded with blanks
//   4 bytes  L, the number of languages
//   then per language 1 to L:
//     4 bytes  S, its slot count (a multiple of 100, the same for all)
//     per slot 1 to S: 1 byte present (0 or 1); when 1, a 2-byte length and
//     that many bytes of text.
// An empty store is the tag and L = 0.
#include <array>
#include <limits>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "include/records.h"
#include "include/text.h"
#include "kolvenix_version.h"
#include "platform/dateien.h"

namespace kolvenix {

using namespace speicher;

namespace {

// The program's version padded with blanks to the 8 bytes of the cache tag;
// the version line of the language file is compared with the same text.
constexpr std::size_t LAENGE_VERSIONSTEXT = 8;
static_assert(sizeof KOLVENIX_VERSION - 1 <= LAENGE_VERSIONSTEXT);
constexpr std::array<char, LAENGE_VERSIONSTEXT> versionsfeld = [] {
  std::array<char, LAENGE_VERSIONSTEXT> feld{};
  const std::string_view version = KOLVENIX_VERSION;
  for (std::size_t i = 0; i < feld.size(); ++i)
    feld[i] = i < version.size() ? version[i] : ' ';
  return feld;
}();
constexpr std::string_view VERSIONSTEXT(versionsfeld.data(), versionsfeld.size());
constexpr std::size_t LAENGE_DATEIZEILE = 1000;
constexpr std::size_t LAENGE_TEXT = 300;

// "FEHLER", the number right-aligned in 15 places, then the rest.
void fehlerzeile(int32_t nummer, std::string_view rest) {
  std::string zahl = dezimaltext(nummer);
  std::string zeile = "FEHLER" + std::string(15 - std::min<std::size_t>(15, zahl.size()), ' ') + zahl;
  AUSGEBEN_ZEILE(FARBE_MELDUNG, {zeile, rest}, true, false);
}

void fehlerzeile_mit_nummer(int32_t nummer, int32_t zeilennummer) {
  fehlerzeile(nummer, " in Multi-Datei, Zeile " + dezimaltext(zeilennummer) + "!");
}

// The next line of the text file, of which only the first 1000 characters
// are kept; false when no line is left.
bool naechste_dateizeile(std::string_view& rest, std::string_view& zeile) {
  if (rest.empty()) return false;
  zeile = naechste_zeile(rest).substr(0, LAENGE_DATEIZEILE);
  return true;
}

bool version_passt(std::string_view zeile) {
  return gleich(zeile.substr(0, VERSIONSTEXT.size()), VERSIONSTEXT);
}

bool ueberspringen(std::string_view zeile) {
  return zeile.empty() || zeile[0] == ' ';
}

// A language or text line: the number up to the first blank, one blank
// skipped, the rest. Only plain decimal digits count as a number.
bool zerlegen(std::string_view zeile, int32_t& nummer, std::string_view& rest) {
  std::size_t blank = zeile.find(' ');
  std::string_view wort = zeile.substr(0, blank);
  rest = blank == std::string_view::npos ? std::string_view() : zeile.substr(blank + 1);
  int64_t wert = 0;
  if (wort.size() > 10 || !ziffernwert(wort, std::numeric_limits<int32_t>::max(), wert))
    return false;
  nummer = static_cast<int32_t>(wert);
  return true;
}

// A little-endian reader over the cache bytes that never reads past them.
class byteleser {
 public:
  explicit byteleser(std::string_view inhalt) : rest_(inhalt) {}
  std::size_t rest() const { return rest_.size(); }
  bool zahl(uint32_t& wert, std::size_t breite) {
    if (rest_.size() < breite) return false;
    wert = 0;
    for (std::size_t i = 0; i < breite; ++i)
      wert |= static_cast<uint32_t>(static_cast<unsigned char>(rest_[i])) << (8 * i);
    rest_.remove_prefix(breite);
    return true;
  }
  bool bytes(std::string_view& teil, std::size_t anzahl) {
    if (rest_.size() < anzahl) return false;
    teil = rest_.substr(0, anzahl);
    rest_.remove_prefix(anzahl);
    return true;
  }

 private:
  std::string_view rest_;
};

void zahl_schreiben(std::string& ziel, uint32_t wert, std::size_t breite) {
  for (std::size_t i = 0; i < breite; ++i)
    ziel.push_back(static_cast<char>((wert >> (8 * i)) & 0xFF));
}

// Fills the store from the cache bytes; false when they do not describe a
// store exactly. Every count is checked against the bytes that are left
// before anything is made from it.
bool binaerdaten_lesen(byteleser& leser) {
  uint32_t L = 0;
  if (!leser.zahl(L, 4)) return false;
  if (L > static_cast<uint32_t>(HOECHSTE_SPRACHE)) return false;
  if (L == 0) return leser.rest() == 0;
  uint32_t S_erste = 0;
  for (uint32_t k = 1; k <= L; ++k) {
    uint32_t S = 0;
    if (!leser.zahl(S, 4)) return false;
    if (S % PLATZSCHRITT != 0) return false;
    if (k == 1) {
      // Each slot takes at least its present byte.
      if (S > leser.rest()) return false;
      S_erste = S;
      anlegen(static_cast<int32_t>(L), static_cast<int32_t>(S));
    } else if (S != S_erste) {
      return false;
    }
    for (uint32_t n = 1; n <= S; ++n) {
      uint32_t vorhanden = 0, laenge = 0;
      std::string_view text;
      if (!leser.zahl(vorhanden, 1)) return false;
      if (vorhanden == 0) continue;
      if (vorhanden != 1) return false;
      if (!leser.zahl(laenge, 2) || !leser.bytes(text, laenge)) return false;
      MULTI_EINTRAGEN_TEXT(static_cast<int32_t>(k), static_cast<int32_t>(n), text);
    }
  }
  if (leser.rest() != 0) return false;
  AKTUELLE_SPRACHE = static_cast<int32_t>(L);
  return true;
}

}  // namespace

void ermitteln_sprachen_aus(std::string_view inhalt,
                            std::vector<std::string>& namen, int32_t& RC) {
  RC = ERGEBNIS_FEHLER;
  int32_t ZEILENNUMMER = 0;
  std::string_view rest = inhalt;
  std::string_view zeile;
  if (!naechste_dateizeile(rest, zeile)) zeile = {};
  bool version_falsch = !version_passt(zeile);
  auto ende_mit_fehler = [&](int32_t nummer) {
    fehlerzeile_mit_nummer(nummer, ZEILENNUMMER);
    RC = version_falsch ? ERGEBNIS_VERSION : ERGEBNIS_FEHLER;
    namen.clear();
  };
  std::vector<std::string> gefunden;
  while (naechste_dateizeile(rest, zeile)) {
    ++ZEILENNUMMER;
    if (ueberspringen(zeile)) continue;
    if (zeile[0] == '#') break;
    int32_t nummer = 0;
    std::string_view name;
    if (!zerlegen(zeile, nummer, name)) return ende_mit_fehler(227);
    if (static_cast<std::size_t>(nummer) != gefunden.size() + 1)
      return ende_mit_fehler(235);
    gefunden.emplace_back(name);
  }
  RC = version_falsch ? ERGEBNIS_VERSION : ERGEBNIS_OK;
  namen = std::move(gefunden);
}

void MULTI_ERMITTELN_SPRACHEN(const std::string& datei,
                              std::vector<std::string>& namen, int32_t& RC) {
  mit_fehlerbehandlung(196, [&] {
    std::string inhalt;
    if (!PLATTFORM_DATEI_LESEN(datei, inhalt)) {
      fehlerzeile(202, " in Multi-Datei!");
      RC = ERGEBNIS_FEHLER;
      return;
    }
    ermitteln_sprachen_aus(inhalt, namen, RC);
  });
}

void einlesen_textdaten(std::string_view inhalt, int32_t c, int32_t& RC) {
  RC = ERGEBNIS_FEHLER;
  int32_t ZEILENNUMMER = 0;
  int32_t k = 0;                 // the message of the current block
  int32_t zeilen_im_block = 0;   // text lines of that block so far
  int32_t sprachzeilen = 0;
  bool sprachblock = true;
  std::string_view rest = inhalt;
  std::string_view zeile;
  if (!naechste_dateizeile(rest, zeile)) zeile = {};
  bool version_falsch = !version_passt(zeile);
  auto ergebnis = [&](int32_t code) { RC = version_falsch ? ERGEBNIS_VERSION : code; };
  while (naechste_dateizeile(rest, zeile)) {
    ++ZEILENNUMMER;
    if (ueberspringen(zeile)) continue;
    if (zeile[0] == '#') {
      if (sprachzeilen == 0) {
        fehlerzeile(125, " in Multi-Datei, keine Sprache definiert!");
        return ergebnis(ERGEBNIS_FEHLER);
      }
      if (k == std::numeric_limits<int32_t>::max()) throw laufzeitfehler(FEHLER_UEBERLAUF);
      ++k;
      zeilen_im_block = 0;
      sprachblock = false;
      continue;
    }
    int32_t nummer = 0;
    std::string_view text;
    if (!zerlegen(zeile, nummer, text)) {
      fehlerzeile_mit_nummer(136, ZEILENNUMMER);
      return ergebnis(ERGEBNIS_FEHLER);
    }
    if (sprachblock) {
      if (nummer != sprachzeilen + 1) {
        fehlerzeile_mit_nummer(146, ZEILENNUMMER);
        return ergebnis(ERGEBNIS_FEHLER);
      }
      ++sprachzeilen;
      continue;
    }
    if (nummer != zeilen_im_block + 1) {
      fehlerzeile_mit_nummer(156, ZEILENNUMMER);
      return ergebnis(ERGEBNIS_FEHLER);
    }
    ++zeilen_im_block;
    if (nummer == c || c == 0)
      MULTI_EINTRAGEN_TEXT(nummer, k, text.substr(0, LAENGE_TEXT));
  }
  ergebnis(ERGEBNIS_OK);
}

void MULTI_EINLESEN_TEXTDATEI(const std::string& datei, int32_t c, int32_t& RC) {
  mit_fehlerbehandlung(92, [&] {
    if (c >= 1) AKTUELLE_SPRACHE = c;
    std::string inhalt;
    if (!PLATTFORM_DATEI_LESEN(datei, inhalt)) {
      fehlerzeile(99, " in Multi-Datei!");
      RC = ERGEBNIS_FEHLER;
      return;
    }
    einlesen_textdaten(inhalt, c, RC);
  });
}

void einlesen_binaerdaten(std::string_view inhalt, int32_t& RC) {
  RC = ERGEBNIS_OK;
  leeren();
  byteleser leser(inhalt);
  std::string_view kennung;
  if (!leser.bytes(kennung, VERSIONSTEXT.size())) {
    RC = ERGEBNIS_FEHLER;
    return;
  }
  if (kennung != VERSIONSTEXT) {
    RC = ERGEBNIS_VERSION;
    return;
  }
  if (!binaerdaten_lesen(leser)) {
    leeren();
    RC = ERGEBNIS_FEHLER;
  }
}

void MULTI_EINLESEN_BINAERDATEI(const std::string& datei, int32_t& RC) {
  mit_fehlerbehandlung(277, [&] {
    std::string inhalt;
    if (!PLATTFORM_DATEI_LESEN(datei, inhalt)) {
      RC = ERGEBNIS_FEHLER;  // the store stays as it is
      return;
    }
    einlesen_binaerdaten(inhalt, RC);
  });
}

std::string binaerdaten() {
  std::string daten(VERSIONSTEXT);
  const auto L = SPRACHTABELLE.vorhanden
                     ? static_cast<uint32_t>(SPRACHTABELLE.sprachen.size())
                     : 0u;
  zahl_schreiben(daten, L, 4);
  for (uint32_t k = 1; k <= L; ++k) {
    zahl_schreiben(daten, static_cast<uint32_t>(SPRACHTABELLE.S), 4);
    for (int32_t n = 1; n <= SPRACHTABELLE.S; ++n) {
      if (!text_vorhanden(static_cast<int32_t>(k), n)) {
        daten.push_back('\0');
        continue;
      }
      std::string_view text = gespeicherter_text(static_cast<int32_t>(k), n);
      daten.push_back('\1');
      zahl_schreiben(daten, static_cast<uint32_t>(text.size()), 2);
      daten.append(text);
    }
  }
  return daten;
}

void MULTI_AUSGEBEN_BINAERDATEI(const std::string& datei, int32_t& RC) {
  mit_fehlerbehandlung(336, [&] {
    // A cache that cannot be created is no error; one that was begun but
    // not completed is. Either way the old file stays whole.
    RC = PLATTFORM_DATEI_ERSETZEN_GENAU(datei, binaerdaten()) ==
                 ersetzung::UNVOLLSTAENDIG
             ? ERGEBNIS_FEHLER
             : ERGEBNIS_OK;
  });
}

}  // namespace kolvenix
