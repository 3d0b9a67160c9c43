// Console capture with an empty message store, language 1 current; or with
// the test language, in which message n reads "M" and n.
#pragma once
#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "tests/harness.h"
#include "tests/konsole_fixture.h"

namespace kolvenix_test {

// The message store holds the test language alone, as language 1, the
// current one.
inline void TESTSPRACHE_LADEN() {
  kolvenix::speicher::leeren();
  int32_t rc = 0;
  kolvenix::einlesen_textdaten(TESTSPRACHDATEI(), 1, rc);
  ASSERT_EQ(rc, 0);
  kolvenix::AKTUELLE_SPRACHE = 1;
}

class LeererSpeicherTest : public KonsoleTest {
 protected:
  void SetUp() override {
    KonsoleTest::SetUp();
    kolvenix::speicher::leeren();
    kolvenix::AKTUELLE_SPRACHE = 1;
  }
  void TearDown() override {
    kolvenix::speicher::leeren();
    KonsoleTest::TearDown();
  }
};

class TestspracheTest : public LeererSpeicherTest {
 protected:
  void SetUp() override {
    LeererSpeicherTest::SetUp();
    TESTSPRACHE_LADEN();
  }
};

}  // namespace kolvenix_test
