// The line list in its blocks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/zeilenliste.h"

using namespace kolvenix;

namespace {

// Tests a list that keeps its lines in blocks of a size given at creation: null handles, order,
// reuse of the first block and texts larger than a block. gang() fetches the first element and the
// count, then follows naechstes to the end, so that a test can compare the whole list with a
// vector. VK_ANLEGEN_LISTE must come before lines are kept; VK_FREIGEBEN_LISTE ends the list and
// leaves the handle null.
std::vector<std::string> gang(VK_KOPF* liste, int32_t& anzahl) {
  VK_ELEMENT* e = nullptr;
  VK_ERFRAGEN_ANFANG(liste, e, anzahl);
  std::vector<std::string> texte;
  for (; e != nullptr; e = e->naechstes) texte.emplace_back(e->text);
  return texte;
}

TEST(Zeilenliste, NullHandleAndNewList) {
  VK_KOPF* liste = nullptr;
  // Starts at 7 so that the 0 below must come from the call.
  int32_t anzahl = 7;
  EXPECT_TRUE(gang(liste, anzahl).empty());
  EXPECT_EQ(anzahl, 0);
  VK_ANHAENGEN_ELEMENT(liste, "nichts");
  VK_LEEREN_LISTE(liste);
  VK_FREIGEBEN_LISTE(liste);
  EXPECT_EQ(liste, nullptr);

  VK_ANLEGEN_LISTE(liste, 10000);
  EXPECT_TRUE(gang(liste, anzahl).empty());
  EXPECT_EQ(anzahl, 0);
  VK_LEEREN_LISTE(liste);
  EXPECT_TRUE(gang(liste, anzahl).empty());
  VK_FREIGEBEN_LISTE(liste);
  VK_FREIGEBEN_LISTE(liste);  // the second time does nothing
  EXPECT_EQ(liste, nullptr);
}

TEST(Zeilenliste, LinesComeBackInOrderAcrossBlocks) {
  VK_KOPF* liste = nullptr;
  VK_ANLEGEN_LISTE(liste, 10000);
  std::vector<std::string> erwartet{"eins", "", "drei"};
  for (const auto& t : erwartet) VK_ANHAENGEN_ELEMENT(liste, t);
  int32_t anzahl = 0;
  EXPECT_EQ(gang(liste, anzahl), erwartet);
  EXPECT_EQ(anzahl, 3);

  // Nine lines of 1000 fill a block of 10000; the tenth starts the next.
  VK_LEEREN_LISTE(liste);
  erwartet.clear();
  for (int i = 0; i < 25; ++i) {
    erwartet.push_back(std::string(1000, static_cast<char>('a' + i)));
    VK_ANHAENGEN_ELEMENT(liste, erwartet.back());
  }
  VK_ELEMENT* erstes = nullptr;
  VK_ERFRAGEN_ANFANG(liste, erstes, anzahl);
  const char* block_anfang = erstes->text.data();
  auto im_ersten_block = [&](const VK_ELEMENT* x) {
    return x->text.data() >= block_anfang && x->text.data() < block_anfang + 10000;
  };
  VK_ELEMENT* e = erstes;
  for (int i = 0; i < 9; ++i, e = e->naechstes) EXPECT_TRUE(im_ersten_block(e)) << i;
  // Ten texts alone would make exactly 10000 bytes, so a block must have room for more than the
  // bare text.
  EXPECT_FALSE(im_ersten_block(e));
  EXPECT_EQ(gang(liste, anzahl), erwartet);
  EXPECT_EQ(anzahl, 25);

  // Emptying keeps the first block: the next lines go back into it.
  VK_LEEREN_LISTE(liste);
  VK_ANHAENGEN_ELEMENT(liste, "x");
  VK_ANHAENGEN_ELEMENT(liste, "y");
  EXPECT_EQ(gang(liste, anzahl), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(anzahl, 2);
  VK_ERFRAGEN_ANFANG(liste, e, anzahl);
  // Same address as before the emptying: the new first line lies where the old one did.
  EXPECT_EQ(e, erstes);
  EXPECT_TRUE(im_ersten_block(e->naechstes));
  VK_FREIGEBEN_LISTE(liste);
}

TEST(Zeilenliste, TextLongerThanABlockGetsABlockOfItsOwn) {
  VK_KOPF* liste = nullptr;
  VK_ANLEGEN_LISTE(liste, 100);
  // Both long texts exceed the block size of 100: one opens a fresh list, the other follows a
  // short line, and the short line after each must still be linked in order.
  std::vector<std::string> erwartet{std::string(5000, 'L'), "kurz", std::string(300, 'M'), "z"};
  for (const auto& t : erwartet) VK_ANHAENGEN_ELEMENT(liste, t);
  int32_t anzahl = 0;
  EXPECT_EQ(gang(liste, anzahl), erwartet);  // the first line is not lost
  EXPECT_EQ(anzahl, 4);
  VK_FREIGEBEN_LISTE(liste);
}

}  // namespace
