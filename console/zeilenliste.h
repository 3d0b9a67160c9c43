// The line list: lines appended in order, kept in blocks of storage.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kolvenix {

struct VK_ELEMENT {
  VK_ELEMENT* NAECHSTES = nullptr;
  std::string TEXT;
};

struct VK_KOPF;

void VK_ANLEGEN_LISTE(VK_KOPF*& liste, int32_t blockgroesse);
void VK_ANHAENGEN_ELEMENT(VK_KOPF* liste, std::string_view text);
void VK_ERFRAGEN_ANFANG(VK_KOPF* liste, VK_ELEMENT*& erstes, int32_t& anzahl);
void VK_LEEREN_LISTE(VK_KOPF* liste);
void VK_FREIGEBEN_LISTE(VK_KOPF*& liste);

}  // namespace kolvenix
