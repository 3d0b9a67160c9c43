/*
 * Keeps message texts in memory and finds them by language and number, both counted from 1.
 * Storing a text grows the shared SPRACHTABELLE where needed, puts the bytes into the language's
 * area and notes their offset in the slot; a lookup follows that offset back. Deleted or replaced
 * texts leave pieces that later texts of the same language may fill. The current language is held
 * apart from the table, so lookups through it first check that the two still fit together.
 */
#include "console/meldungsspeicher.h"

#include <limits>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher_intern.h"

namespace kolvenix {

int32_t AKTUELLE_SPRACHE = 1;

namespace speicher {

sprachtabelle_satz SPRACHTABELLE;

namespace {

const std::string UNBEKANNT = "???";

int32_t sprachanzahl() {
  return static_cast<int32_t>(SPRACHTABELLE.sprachen.size());
}

// Low byte first: 44 and 1 give 44 + 256 = 300. Without the unsigned casts a byte above 127 could
// turn negative and spoil the sum.
int32_t textlaenge(const sprache_satz& s, int32_t stelle) {
  auto b0 = static_cast<unsigned char>(s.gebiet[static_cast<std::size_t>(stelle)]);
  auto b1 = static_cast<unsigned char>(s.gebiet[static_cast<std::size_t>(stelle) + 1]);
  return static_cast<int32_t>(b0 | (b1 << 8));
}

// Rounds up to a full step for n from 1: 1 and 100 give 100, 101 gives 200.
int32_t platzgroesse(int32_t n) {
  return PLATZSCHRITT * ((n - 1) / PLATZSCHRITT) + PLATZSCHRITT;
}

void ERWEITERN_GEBIET(int32_t k) {
  mit_fehlerbehandlung(661, [&] {
    sprache_satz& s = SPRACHTABELLE.sprachen.at(static_cast<std::size_t>(k - 1));
    // Offsets into the area are int32_t, so it must not outgrow that type.
    if (s.gebiet.size() >
        static_cast<std::size_t>(std::numeric_limits<int32_t>::max() - GEBIETSSCHRITT))
      throw laufzeitfehler(FEHLER_UEBERLAUF);
    // std::string keeps the contents when it grows; slots hold offsets, so
    // they stay valid.
    s.gebiet.resize(s.gebiet.size() + GEBIETSSCHRITT, '\0');
  });
}

void ERWEITERN_TEXTTABELLEN(int32_t n) {
  mit_fehlerbehandlung(631, [&] {
    // The tables of the languages that hold texts are widened when they are
    // next written; the common count is what every lookup tests.
    SPRACHTABELLE.S = platzgroesse(n);
  });
}

void ERWEITERN_SPRACHTABELLE(int32_t n) {
  mit_fehlerbehandlung(594, [&] {
    SPRACHTABELLE.sprachen.resize(static_cast<std::size_t>(n));
  });
}

// The slot must hold a text. Its length is read from the area, so this has to run before anything
// overwrites those bytes. Neighbouring freed pieces are not joined.
void FREIGEBEN_TEXT(int32_t k, int32_t n) {
  sprache_satz& s = SPRACHTABELLE.sprachen.at(static_cast<std::size_t>(k - 1));
  int32_t& platz = s.platz.at(static_cast<std::size_t>(n - 1));
  s.frei.emplace_back(platz, 2 + textlaenge(s, platz));
  platz = -1;
}

// Places the text in the area of language k and returns its offset; a freed
// piece large enough is used first, else the end of the area.
int32_t ablegen(int32_t k, std::string_view text) {
  sprache_satz& s = SPRACHTABELLE.sprachen.at(static_cast<std::size_t>(k - 1));
  const int32_t bedarf = 2 + static_cast<int32_t>(text.size());
  int32_t stelle = -1;
  for (std::size_t i = 0; i < s.frei.size(); ++i) {
    auto& [anfang, groesse] = s.frei[i];
    if (groesse < bedarf) continue;
    stelle = anfang;
    // The rest of the piece stays free: 7 bytes taken from (40, 12) leave (47, 5).
    anfang += bedarf;
    groesse -= bedarf;
    if (groesse == 0) s.frei.erase(s.frei.begin() + static_cast<std::ptrdiff_t>(i));
    break;
  }
  if (stelle < 0) {
    if (s.gebiet.empty()) s.gebiet.assign(GEBIETSSCHRITT, '\0');
    // One step may not do: 2502 bytes in a new area take it from 1000 to 2000 to 3000.
    while (static_cast<std::size_t>(s.belegt) + static_cast<std::size_t>(bedarf) >
           s.gebiet.size())
      ERWEITERN_GEBIET(k);
    stelle = s.belegt;
    s.belegt += bedarf;
  }
  auto o = static_cast<std::size_t>(stelle);
  s.gebiet[o] = static_cast<char>(text.size() & 0xFF);
  s.gebiet[o + 1] = static_cast<char>((text.size() >> 8) & 0xFF);
  text.copy(s.gebiet.data() + o + 2, text.size());
  return stelle;
}

// AKTUELLE_SPRACHE can name a language the table lacks, as leeren() does not reset it.
bool sprache_gueltig() {
  return SPRACHTABELLE.vorhanden && AKTUELLE_SPRACHE >= 1 &&
         AKTUELLE_SPRACHE <= sprachanzahl();
}

}  // namespace

bool text_vorhanden(int32_t k, int32_t n) {
  if (k < 1 || k > sprachanzahl() || n < 1 || n > SPRACHTABELLE.S) return false;
  const sprache_satz& s = SPRACHTABELLE.sprachen[static_cast<std::size_t>(k - 1)];
  // The slot table may be shorter than S, since it is widened only when its language is next
  // written.
  return static_cast<std::size_t>(n) <= s.platz.size() &&
         s.platz[static_cast<std::size_t>(n - 1)] >= 0;
}

// The view points into the area and is valid only until the store next changes; TTT therefore
// returns a copy.
std::string_view gespeicherter_text(int32_t k, int32_t n) {
  if (!text_vorhanden(k, n)) return {};
  const sprache_satz& s = SPRACHTABELLE.sprachen[static_cast<std::size_t>(k - 1)];
  int32_t stelle = s.platz[static_cast<std::size_t>(n - 1)];
  return std::string_view(s.gebiet).substr(static_cast<std::size_t>(stelle) + 2,
                                           static_cast<std::size_t>(textlaenge(s, stelle)));
}

void leeren() { SPRACHTABELLE = sprachtabelle_satz{}; }

void anlegen(int32_t L, int32_t S) {
  leeren();
  SPRACHTABELLE.vorhanden = true;
  SPRACHTABELLE.S = S;
  SPRACHTABELLE.sprachen.resize(static_cast<std::size_t>(L));
}

}  // namespace speicher

using namespace speicher;

std::string TTT(int32_t nummer) {
  return mit_fehlerbehandlung(503, [&]() -> std::string {
    if (!sprache_gueltig()) return UNBEKANNT;
    if (nummer <= 0 || nummer > SPRACHTABELLE.S) return UNBEKANNT;
    return std::string(gespeicherter_text(AKTUELLE_SPRACHE, nummer));
  });
}

void MULTI_EINTRAGEN_TEXT(int32_t k, int32_t n, std::string_view text) {
  mit_fehlerbehandlung(388, [&] {
    if (k > HOECHSTE_SPRACHE) {
      AUSGEBEN_ZEILE(FARBE_MELDUNG, {"FEHLER            393 in Multi-Datei!"},
                     true, false);
      return;
    }
    // The loaders count from 1; anything else is a fault of the caller.
    if (k < 1 || n < 1) throw laufzeitfehler(FEHLER_INDEX);
    if (!SPRACHTABELLE.vorhanden) {
      // A first text for k = 3, n = 250 makes three languages with 300 slots; languages 1 and 2
      // stay empty.
      anlegen(k, platzgroesse(n));
    } else {
      if (k > sprachanzahl()) ERWEITERN_SPRACHTABELLE(k);
      if (n > SPRACHTABELLE.S) ERWEITERN_TEXTTABELLEN(n);
    }
    // Taken only after the growth above, which may move the language records.
    sprache_satz& s = SPRACHTABELLE.sprachen.at(static_cast<std::size_t>(k - 1));
    // New slots get -1, because 0 is the valid offset of the first text.
    if (s.platz.size() < static_cast<std::size_t>(SPRACHTABELLE.S))
      s.platz.resize(static_cast<std::size_t>(SPRACHTABELLE.S), -1);
    // Freed before the new text is placed, so that it can reuse the old one's room.
    if (text_vorhanden(k, n)) FREIGEBEN_TEXT(k, n);
    int32_t stelle = ablegen(k, text.substr(0, LAENGSTER_TEXT));
    s.platz[static_cast<std::size_t>(n - 1)] = stelle;
  });
}

void MULTI_ERFRAGEN_SPRACHANZAHL(int32_t& anzahl) {
  mit_fehlerbehandlung(531, [&] {
    if (SPRACHTABELLE.vorhanden) anzahl = sprachanzahl();
  });
}

void MULTI_SETZEN_SPRACHE(int32_t n) {
  mit_fehlerbehandlung(479, [&] {
    if (SPRACHTABELLE.vorhanden && n >= 1 && n <= sprachanzahl())
      AKTUELLE_SPRACHE = n;
  });
}

void MULTI_ERFRAGEN_PLATZANZAHL(int32_t& anzahl) {
  mit_fehlerbehandlung(553, [&] {
    if (!sprache_gueltig()) return;
    const sprache_satz& s =
        SPRACHTABELLE.sprachen[static_cast<std::size_t>(AKTUELLE_SPRACHE - 1)];
    int32_t hoechste = 0;
    // Searches from the end, with i as the slot number; if no slot is filled, the result is 0.
    for (std::size_t i = s.platz.size(); i > 0; --i)
      if (s.platz[i - 1] >= 0) {
        hoechste = static_cast<int32_t>(i);
        break;
      }
    anzahl = hoechste;
  });
}

// Only slots are emptied; S and the number of languages do not shrink.
void MULTI_STREICHEN_TEXT(int32_t n) {
  mit_fehlerbehandlung(453, [&] {
    if (!sprache_gueltig() || n <= 0 || n > SPRACHTABELLE.S) return;
    for (int32_t k = 1; k <= sprachanzahl(); ++k)
      if (text_vorhanden(k, n)) FREIGEBEN_TEXT(k, n);
  });
}

}  // namespace kolvenix
