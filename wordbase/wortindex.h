// The path index of a word base, and the lookup and insertion of words
// that go through it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "wordbase/zerleger.h"

namespace kolvenix {

struct WORTBASIS;

// A shortcut into the trie, held beside the block and never written: a hash
// table from the path of every node (up to WORTLAENGE characters) to the
// node, so that a lookup costs one probe instead of a sibling walk per
// character. It
// names the very node the walk would find; an empty index is built from the
// block on first use. A slot holds the path in 6 bits a character, which
// covers the characters words are made of; a path with any other byte is
// not held, and its lookup walks.
struct wortindex {
  struct indexplatz {
    uint64_t vorn = 0;    // characters 1 to 10
    uint64_t hinten = 0;  // characters 11 to 16, above them the node (0: free)
  };
  bool gueltig = false;
  std::vector<indexplatz> plaetze;  // a power of two
  std::size_t belegt = 0;
};

// The node of the word's last character, 0 when the path is missing.
int32_t suchen_wort(const WORTBASIS& b, std::string_view wort);
// A lookup in two steps, for a caller with many words: suche_vorbereiten
// takes the word's key and asks the memory for its slot (building the index
// when it is missing), so that a caller who does this some words ahead
// does not wait; suchen_vorbereitet then finds what suchen_wort finds.
struct vorbereitete_suche {
  wortindex::indexplatz schluessel;
  std::size_t laenge = 0;  // characters the key holds
};
void suche_vorbereiten(const WORTBASIS& b, std::string_view wort, vorbereitete_suche& suche);
int32_t suchen_vorbereitet(const WORTBASIS& b, std::string_view wort,
                           const vorbereitete_suche& suche);
// The insertion walk: the node of the word's last character, the missing
// nodes created (the area grows when it is full). Location of the caller.
int32_t einfuegen_wort(WORTBASIS& b, std::string_view wort);

}  // namespace kolvenix
