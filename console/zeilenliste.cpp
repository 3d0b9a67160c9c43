#include "console/zeilenliste.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <new>

#include "console/meldung.h"

namespace kolvenix {

namespace {

// A block and its storage area are one allocation: the header, then the
// area. Elements are placed one after the other in the area, each header
// followed by its characters, every header on its own alignment.
struct VK_BLOCK {
  VK_BLOCK* naechster = nullptr;
  VK_ELEMENT* erstes = nullptr;
  VK_ELEMENT* letztes = nullptr;
  std::size_t groesse = 0;  // size of the storage area
  std::size_t belegt = 0;
  std::byte* bereich() { return reinterpret_cast<std::byte*>(this + 1); }
};
static_assert(sizeof(VK_BLOCK) % alignof(VK_ELEMENT) == 0);

constexpr std::size_t ausgerichtet(std::size_t n) {
  return (n + alignof(VK_ELEMENT) - 1) / alignof(VK_ELEMENT) * alignof(VK_ELEMENT);
}

// Room that one element of a text of n characters takes in a block.
constexpr std::size_t bedarf(std::size_t n) {
  return ausgerichtet(sizeof(VK_ELEMENT) + n);
}

VK_BLOCK* neuer_block(std::size_t groesse) {
  void* speicher = ::operator new(sizeof(VK_BLOCK) + groesse);
  VK_BLOCK* block = new (speicher) VK_BLOCK;
  block->groesse = groesse;
  return block;
}

void block_freigeben(VK_BLOCK* block) {
  block->~VK_BLOCK();
  ::operator delete(block);
}

}  // namespace

struct VK_KOPF {
  VK_BLOCK* erster = nullptr;
  VK_BLOCK* aktueller = nullptr;
  int32_t anzahl = 0;
  // The ends of the chain, kept here and not taken from the blocks: a first
  // text too long for the first block leaves that block empty, and its
  // line must still be the list's first.
  VK_ELEMENT* erstes = nullptr;
  VK_ELEMENT* letztes = nullptr;
};

void VK_ANLEGEN_LISTE(VK_KOPF*& liste, int32_t blockgroesse) {
  auto groesse = static_cast<std::size_t>(blockgroesse > 0 ? blockgroesse : 0);
  liste = new VK_KOPF;
  liste->erster = liste->aktueller = neuer_block(groesse);
}

void VK_ANHAENGEN_ELEMENT(VK_KOPF* liste, std::string_view text) {
  if (liste == nullptr) return;
  if (liste->anzahl == std::numeric_limits<int32_t>::max()) throw laufzeitfehler(FEHLER_UEBERLAUF);
  VK_BLOCK* block = liste->aktueller;
  const std::size_t noetig = bedarf(text.size());
  bool neu = false;
  if (block->groesse - block->belegt < noetig) {
    // A new block has the size of the current one, or room for this one
    // text when that is larger.
    VK_BLOCK* folgender = neuer_block(noetig > block->groesse ? noetig : block->groesse);
    block->naechster = folgender;
    block = folgender;
    neu = true;
  }
  std::byte* ort = block->bereich() + block->belegt;
  block->belegt += noetig;
  char* zeichen = reinterpret_cast<char*>(ort + sizeof(VK_ELEMENT));
  if (!text.empty()) std::memcpy(zeichen, text.data(), text.size());
  VK_ELEMENT* element = new (ort) VK_ELEMENT;
  element->text = std::string_view(zeichen, text.size());
  ++liste->anzahl;

  if (neu) liste->aktueller = block;
  if (block->erstes == nullptr) block->erstes = element;
  block->letztes = element;
  if (liste->letztes == nullptr)
    liste->erstes = element;
  else
    liste->letztes->naechstes = element;
  liste->letztes = element;
}

void VK_ERFRAGEN_ANFANG(VK_KOPF* liste, VK_ELEMENT*& erstes, int32_t& anzahl) {
  erstes = nullptr;
  anzahl = 0;
  if (liste == nullptr) return;
  erstes = liste->erstes;
  anzahl = liste->anzahl;
}

void VK_LEEREN_LISTE(VK_KOPF* liste) {
  if (liste == nullptr) return;
  VK_BLOCK* block = liste->erster->naechster;
  while (block != nullptr) {
    VK_BLOCK* folgender = block->naechster;
    block_freigeben(block);
    block = folgender;
  }
  VK_BLOCK* erster = liste->erster;
  erster->naechster = nullptr;
  erster->erstes = erster->letztes = nullptr;
  erster->belegt = 0;
  liste->aktueller = erster;
  liste->anzahl = 0;
  liste->erstes = liste->letztes = nullptr;
}

void VK_FREIGEBEN_LISTE(VK_KOPF*& liste) {
  if (liste == nullptr) return;
  VK_LEEREN_LISTE(liste);
  block_freigeben(liste->erster);
  delete liste;
  liste = nullptr;
}

}  // namespace kolvenix
