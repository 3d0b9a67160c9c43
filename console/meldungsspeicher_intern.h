// The store's own tables, shared by the store and its file readers only.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kolvenix::speicher {

inline constexpr int32_t HOECHSTE_SPRACHE = 1000;
inline constexpr int32_t PLATZSCHRITT = 100;    // slot tables grow by this
inline constexpr int32_t GEBIETSSCHRITT = 1000;  // text areas grow by this
inline constexpr std::size_t LAENGSTER_TEXT = 0xFFFF;  // 16-bit length

// One language: its slot table and its text area. A slot holds the offset of
// its text in the area (a 16-bit length, then the characters) or -1. The
// table and the area are only materialised when the first text of the
// language is stored: a language without texts costs nothing, however many
// slots the store has.
struct sprache_satz {
  std::vector<int32_t> platz;
  std::string gebiet;    // its size is the area size, a multiple of 1000
  int32_t belegt = 0;    // end of the used part of the area
  std::vector<std::pair<int32_t, int32_t>> frei;  // freed pieces: offset, size
};

struct sprachtabelle_satz {
  bool vorhanden = false;  // absent table: the empty store
  int32_t S = 0;           // slot count, the same for every language
  std::vector<sprache_satz> sprachen;
};

extern sprachtabelle_satz SPRACHTABELLE;

// Slot n (from 1) of language k (from 1), or null when it holds no text.
bool text_vorhanden(int32_t k, int32_t n);
std::string_view gespeicherter_text(int32_t k, int32_t n);
// Discards the whole store.
void leeren();
// Makes an empty store of L languages with S slots each.
void anlegen(int32_t L, int32_t S);

}  // namespace kolvenix::speicher
