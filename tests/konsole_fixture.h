// Captures the console in memory for unit tests of the screen layer.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/konsole.h"
#include "console/meldung.h"
#include "platform/terminal.h"

namespace kolvenix_test {

// A screen line as the program writes it: the colour (a FARBE_* constant),
// the text, the reset to the normal colour and, unless the line stays open,
// CR LF.
inline std::string ZEILE(std::string_view farbe, const std::string& text, bool ende = true) {
  return std::string(farbe) + text + std::string(kolvenix::FARBE_RESET) + (ende ? "\r\n" : "");
}

class KonsoleTest : public ::testing::Test {
 protected:
  std::string bildschirm;
  std::string tastatur;

  void SetUp() override {
    using namespace kolvenix;
    PLATTFORM_AUSGABE_UMLEITEN(&bildschirm);
    PLATTFORM_EINGABE_VORGEBEN(&tastatur);
    CODEPAGE = 850;
    SEITENZEILEN = 24;
    RESTZEILEN = 24;
    ZEILE_OFFEN = true;
    ABBRUCH_GEWUENSCHT = false;
    SPUR = false;
    EINGABE.clear();
  }
  void TearDown() override {
    kolvenix::PLATTFORM_AUSGABE_UMLEITEN(nullptr);
    kolvenix::PLATTFORM_EINGABE_VORGEBEN(nullptr);
  }
  // Sets what the keyboard will deliver from now on.
  void tippen(const std::string& text) {
    tastatur = text;
    kolvenix::PLATTFORM_EINGABE_VORGEBEN(&tastatur);
  }
};

}  // namespace kolvenix_test
