// Shared helpers of the word-base tests: a captured console, a fresh data
// folder, file images written byte by byte, and a look at single nodes.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/konsole.h"
#include "console/meldungsspeicher.h"
#include "startup/parameter.h"
#include "tests/ordner_fixture.h"
#include "wordbase/wortbasis.h"
#include "wordbase/wortknoten.h"

namespace kolvenix_test {

// One node as the file holds it.
struct KN {
  int32_t kind = 0;
  int32_t bruder = 0;
  uint8_t zeichen = 0;
  uint8_t marke = 0;
  float wahrsch = 0.5f;
  uint16_t gut = 0;
  uint16_t spam = 0;
  int32_t stempel = 0;
};

inline void le32(std::string& s, uint32_t w) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((w >> (8 * i)) & 0xFF);
}
inline void le16(std::string& s, uint16_t w) {
  s += static_cast<char>(w & 0xFF);
  s += static_cast<char>(w >> 8);
}
inline uint32_t bits(float f) {
  uint32_t w;
  std::memcpy(&w, &f, 4);
  return w;
}

// A file image: header, area header with the used end, nodes at 16, 40, ...
inline std::string ABBILD(int32_t wurzel, int32_t flaeche, int32_t stempel,
                          const std::vector<KN>& knoten) {
  std::string s;
  le32(s, static_cast<uint32_t>(wurzel));
  le32(s, static_cast<uint32_t>(flaeche));
  le32(s, static_cast<uint32_t>(stempel));
  le32(s, 0);
  le32(s, static_cast<uint32_t>(16 + 24 * knoten.size()));
  le32(s, 0);
  le32(s, 0);
  for (const KN& k : knoten) {
    le32(s, static_cast<uint32_t>(k.kind));
    le32(s, static_cast<uint32_t>(k.bruder));
    s += static_cast<char>(k.zeichen);
    s += static_cast<char>(k.marke);
    le16(s, 0);
    le32(s, bits(k.wahrsch));
    le16(s, k.gut);
    le16(s, k.spam);
    le32(s, static_cast<uint32_t>(k.stempel));
  }
  return s;
}

inline int32_t OFFSET(int nr) { return 16 + 24 * nr; }  // area offset of node nr

// The node of a word as a record, or nullopt-like zeichen 0 when missing.
inline bool KNOTEN_VON(const kolvenix::WORTBASIS* b, std::string_view wort, KN& k,
                       int32_t* offset = nullptr) {
  using namespace kolvenix;
  int32_t o = suchen_wort(*b, wort);
  if (offset) *offset = o;
  if (o == 0) return false;
  const unsigned char* p = knotenzeiger(*b, o);
  k.kind = lesen_i32(p + K_KIND);
  k.bruder = lesen_i32(p + K_BRUDER);
  k.zeichen = p[K_ZEICHEN];
  k.marke = p[K_MARKE];
  k.wahrsch = lesen_f32(p + K_WAHRSCH);
  k.gut = lesen_u16(p + K_GUT);
  k.spam = lesen_u16(p + K_SPAM);
  k.stempel = lesen_i32(p + K_STEMPEL);
  return true;
}

class WortbasisTest : public OrdnerTest {
 protected:
  kolvenix::WORTBASIS* basis = nullptr;

  void SetUp() override {
    OrdnerTest::SetUp();
    using namespace kolvenix;
    SEITENZEILEN = 0;  // no page prompts between the lines
    RESTZEILEN = 0;
    GEBIETSGROESSE = GEBIETSSCHRITT;
    als_datenordner();
    WORTDATEI_GROESSE = -1;
  }
  void TearDown() override {
    int32_t rc = 0;
    kolvenix::SPAM_SCHLIESSEN_DATENBESTAND(basis, rc);
    OrdnerTest::TearDown();
  }

  std::string bas() const { return pfad("kolvenix.bas"); }
  // Writes kolvenix.bas, measures it as the settings reader does, opens it.
  int32_t oeffnen(const std::string& inhalt, int32_t unter = 3000,
                  int32_t ober = 5000, bool ohne_frage = true) {
    schreiben("kolvenix.bas", inhalt);
    kolvenix::WORTDATEI_GROESSE = static_cast<int32_t>(inhalt.size());
    int32_t rc = 0;
    kolvenix::SPAM_OEFFNEN_DATENBESTAND(basis, bas(), unter, ober, ohne_frage, rc);
    return rc;
  }
  void lernen(const std::string& text, uint8_t art, int mal = 1) {
    for (int i = 0; i < mal; ++i) {
      int32_t rc = 0;
      kolvenix::SPAM_UEBERNEHMEN_TEXT(basis, text, art, rc);
      ASSERT_EQ(rc, 0);
    }
  }
  void zuruecknehmen(const std::string& text, uint8_t art) {
    int32_t rc = 0;
    kolvenix::SPAM_ZURUECKNEHMEN_BEWERTUNG(basis, text, 7, art, rc);
    ASSERT_EQ(rc, 0);
  }
  void leer() {
    basis = new kolvenix::WORTBASIS;
    kolvenix::leeren_wortbasis(*basis, kolvenix::GEBIETSGROESSE);
  }
  int32_t stempel() const { return kolvenix::STEMPEL(*basis); }
};

}  // namespace kolvenix_test
