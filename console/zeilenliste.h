// The line list: lines appended in order, packed into chained blocks of
// storage instead of being allocated one by one.
#pragma once
#include <cstdint>
#include <string_view>

namespace kolvenix {

// One line of a list. text views the copy of the line inside the list's
// block; it stays valid until the list is emptied or freed.
struct VK_ELEMENT {
  VK_ELEMENT* naechstes = nullptr;  // null for the last line of the list
  std::string_view text;
};

struct VK_KOPF;

// A new empty list with blocks of `blockgroesse` bytes; a list the handle
// held before is not freed here.
void VK_ANLEGEN_LISTE(VK_KOPF*& liste, int32_t blockgroesse);
// Appends a copy of the text (not cut); nothing happens on a null handle.
void VK_ANHAENGEN_ELEMENT(VK_KOPF* liste, std::string_view text);
// The first line (null when there is none) and the number of lines.
void VK_ERFRAGEN_ANFANG(VK_KOPF* liste, VK_ELEMENT*& erstes, int32_t& anzahl);
// Empties the list; its first block is kept for the next lines.
void VK_LEEREN_LISTE(VK_KOPF* liste);
// Frees the whole list and sets the handle to null.
void VK_FREIGEBEN_LISTE(VK_KOPF*& liste);

}  // namespace kolvenix
