// A console test with a fresh temporary folder of its own, removed with all
// it holds after the test. A test that needs it makes the folder the data
// folder of the settings or the current folder; both are undone after the
// test, so that the next one finds neither a stale path nor a lost folder.
// MitOrdner<F> adds the folder to another console fixture F.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "include/gemeinsam.h"
#include "tests/harness.h"
#include "tests/konsole_fixture.h"

namespace kolvenix_test {

template <class Basis>
class MitOrdner : public Basis {
 protected:
  std::filesystem::path ordner;

  void SetUp() override {
    Basis::SetUp();
    char vorlage[] = "/tmp/kolvenix-ordner-XXXXXX";
    ASSERT_NE(mkdtemp(vorlage), nullptr);
    ordner = vorlage;
  }
  void TearDown() override {
    if (!vorher_.empty()) std::filesystem::current_path(vorher_);
    if (datenordner_) kolvenix::PARAMETER.DATENVERZEICHNIS.clear();
    if (!ordner.empty()) std::filesystem::remove_all(ordner);
    Basis::TearDown();
  }

  // The folder as the data folder, with the trailing "/" the settings
  // reader gives it.
  void als_datenordner() {
    kolvenix::PARAMETER.DATENVERZEICHNIS = pfad();
    datenordner_ = true;
  }
  // The folder as the current folder, where the program finds its files
  // when no data folder is set.
  void hineinwechseln() {
    if (ordner.empty()) return;
    vorher_ = std::filesystem::current_path();
    std::filesystem::current_path(ordner);
  }

  // A file of the folder by the path the program's file procedures take.
  std::string pfad(const std::string& name = "") const { return ordner.string() + "/" + name; }
  // Writes a file of the folder byte for byte, with the folders it lies in.
  void schreiben(const std::string& name, const std::string& inhalt) {
    const std::filesystem::path datei = ordner / name;
    std::filesystem::create_directories(datei.parent_path());
    std::ofstream aus(datei, std::ios::binary);
    aus.write(inhalt.data(), static_cast<std::streamsize>(inhalt.size()));
    ASSERT_TRUE(aus.good()) << datei;
  }
  std::string lesen(const std::string& name) const { return DATEI_LESEN(pfad(name)); }
  bool vorhanden(const std::string& name) const {
    return std::filesystem::exists(ordner / name);
  }

 private:
  std::filesystem::path vorher_;
  bool datenordner_ = false;
};

class OrdnerTest : public MitOrdner<KonsoleTest> {};

}  // namespace kolvenix_test
