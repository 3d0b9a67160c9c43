// The block of a word base and its 24-byte nodes, for the files of the word
// base only (and for tests that look at single nodes). Every integer of the
// block is little-endian, in memory as in the file, so the block is the file
// image: loading is one read, saving is one write.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "wordbase/wortindex.h"

namespace kolvenix {

// Block layout: root, area size, STEMPEL, then the area. The area begins
// with a 16-byte header (flags, used end) followed by the nodes. Area
// offsets count from the area's first byte; offset 0 is never a node.
inline constexpr int32_t BLOCK_WURZEL = 0;
inline constexpr int32_t BLOCK_GEBIETSGROESSE = 4;
inline constexpr int32_t BLOCK_STEMPEL = 8;
inline constexpr int32_t BLOCK_GEBIET = 12;
inline constexpr int32_t GEBIET_BELEGT = 4;  // used end, in the area header
inline constexpr int32_t GEBIETSKOPF = 16;
inline constexpr int32_t KNOTENGROESSE = 24;

// Node fields.
inline constexpr int32_t K_KIND = 0;
inline constexpr int32_t K_BRUDER = 4;
inline constexpr int32_t K_ZEICHEN = 8;
inline constexpr int32_t K_MARKE = 9;
inline constexpr int32_t K_WAHRSCH = 12;
inline constexpr int32_t K_GUT = 16;
inline constexpr int32_t K_SPAM = 18;
inline constexpr int32_t K_STEMPEL = 20;

inline constexpr uint8_t MARKE_WORTENDE = 0x80;
inline constexpr uint8_t MARKE_ZURUECKGENOMMEN = 0x40;

// Only the used part of the area is held in memory; the logical area size
// (the field at BLOCK_GEBIETSGROESSE) decides when the area grows, while the
// vector behind it may grow faster. Whoever changes the links of the block
// other than through einfuegen_wort drops the index (verwerfen_index).
struct WORTBASIS {
  std::vector<unsigned char> block;
  mutable wortindex index;
};

inline uint32_t lesen_u32(const unsigned char* p) {
  uint32_t w;
  std::memcpy(&w, p, 4);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
  return w;
}
inline void schreiben_u32(unsigned char* p, uint32_t w) {
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap32(w);
  std::memcpy(p, &w, 4);
}
inline uint16_t lesen_u16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline void schreiben_u16(unsigned char* p, uint16_t w) {
  p[0] = static_cast<unsigned char>(w & 0xFF);
  p[1] = static_cast<unsigned char>(w >> 8);
}
inline int32_t lesen_i32(const unsigned char* p) {
  return static_cast<int32_t>(lesen_u32(p));
}
inline void schreiben_i32(unsigned char* p, int32_t w) {
  schreiben_u32(p, static_cast<uint32_t>(w));
}
inline float lesen_f32(const unsigned char* p) {
  return std::bit_cast<float>(lesen_u32(p));
}
inline void schreiben_f32(unsigned char* p, float w) {
  schreiben_u32(p, std::bit_cast<uint32_t>(w));
}

// Views of one base; the pointers stay valid until the next node is added.
inline int32_t wurzelknoten(const WORTBASIS& b) { return lesen_i32(&b.block[BLOCK_WURZEL]); }
inline int32_t STEMPEL(const WORTBASIS& b) { return lesen_i32(&b.block[BLOCK_STEMPEL]); }
inline int32_t belegtes_ende(const WORTBASIS& b) {
  return lesen_i32(&b.block[BLOCK_GEBIET + GEBIET_BELEGT]);
}
inline unsigned char* knotenzeiger(WORTBASIS& b, int32_t o) {
  return b.block.data() + BLOCK_GEBIET + o;
}
inline const unsigned char* knotenzeiger(const WORTBASIS& b, int32_t o) {
  return b.block.data() + BLOCK_GEBIET + o;
}

// An empty base of the given area size: root 0, STEMPEL 0, used end 16.
void leeren_wortbasis(WORTBASIS& b, int32_t gebietsgroesse);

// Forgets the index; the next lookup builds it anew from the block.
inline void verwerfen_index(const WORTBASIS& b) { b.index.gueltig = false; }

// A new node at the used end (the area grows when it is full): child and
// sibling 0, probability 0.5, counts and stamp 0.
int32_t neuer_knoten(WORTBASIS& b, unsigned char zeichen);

// The word probability from the counts: (n * q + 0.4) / (n + 1) with
// q = s / n, limited to 0.01 .. 0.99. The rating rounds q to single
// precision first (runde_anteil), training does not.
float wort_wahrscheinlichkeit(uint32_t gut, uint32_t spam, bool runde_anteil);

// STEMPEL + 1; an overflow is a run-time error.
int32_t weiterzaehlen_stempel(WORTBASIS& b);

}  // namespace kolvenix
