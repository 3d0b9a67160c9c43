#include "console/zeilenliste.h"

#include <deque>

namespace kolvenix {

// not built yet: the block storage of the line list comes with the console
// services; until then the elements live in a plain container.
struct VK_KOPF {
  std::deque<VK_ELEMENT> elemente;
};

void VK_ANLEGEN_LISTE(VK_KOPF*& liste, int32_t) { liste = new VK_KOPF; }

void VK_ANHAENGEN_ELEMENT(VK_KOPF* liste, std::string_view text) {
  if (liste == nullptr) return;
  liste->elemente.push_back(VK_ELEMENT{nullptr, std::string(text)});
  if (liste->elemente.size() > 1)
    liste->elemente[liste->elemente.size() - 2].NAECHSTES = &liste->elemente.back();
}

void VK_ERFRAGEN_ANFANG(VK_KOPF* liste, VK_ELEMENT*& erstes, int32_t& anzahl) {
  erstes = nullptr;
  anzahl = 0;
  if (liste == nullptr || liste->elemente.empty()) return;
  erstes = &liste->elemente.front();
  anzahl = static_cast<int32_t>(liste->elemente.size());
}

void VK_LEEREN_LISTE(VK_KOPF* liste) {
  if (liste != nullptr) liste->elemente.clear();
}

void VK_FREIGEBEN_LISTE(VK_KOPF*& liste) {
  delete liste;
  liste = nullptr;
}

}  // namespace kolvenix
