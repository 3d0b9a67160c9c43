// Console capture with an empty message store, language 1 current.
#pragma once
#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "tests/konsole_fixture.h"

namespace kolvenix_test {

class LeererSpeicherTest : public KonsoleTest {
 protected:
  void SetUp() override {
    KonsoleTest::SetUp();
    kolvenix::speicher::LEEREN();
    kolvenix::AKTUELLE_SPRACHE = 1;
  }
  void TearDown() override {
    kolvenix::speicher::LEEREN();
    KonsoleTest::TearDown();
  }
};

}  // namespace kolvenix_test
