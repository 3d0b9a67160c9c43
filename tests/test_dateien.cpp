// The file and folder helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "console/dateien.h"
#include "tests/harness.h"
#include "tests/konsole_fixture.h"

using namespace kolvenix;
using kolvenix_test::DATEI_LESEN;
using kolvenix_test::KonsoleTest;
namespace fs = std::filesystem;

namespace {

class DateienTest : public KonsoleTest {
 protected:
  fs::path ordner;
  std::string o;  // the folder with its trailing "/"
  void SetUp() override {
    KonsoleTest::SetUp();
    char vorlage[] = "/tmp/kolvenix-dateien-XXXXXX";
    ASSERT_NE(mkdtemp(vorlage), nullptr);
    ordner = vorlage;
    o = ordner.string() + "/";
  }
  void TearDown() override {
    fs::remove_all(ordner);
    KonsoleTest::TearDown();
  }
  void schreiben(const std::string& name, const std::string& inhalt) {
    std::ofstream(ordner / name, std::ios::binary) << inhalt;
  }
};

TEST_F(DateienTest, SizeAndPresence) {
  schreiben("leer", "");
  schreiben("drei mit blank", "abc");
  fs::create_directory(ordner / "sub");
  EXPECT_EQ(DATEIGROESSE(o + "fehlt"), -1);
  EXPECT_EQ(DATEIGROESSE(o + "leer"), 0);
  EXPECT_EQ(DATEIGROESSE(o + "drei mit blank"), 3);
  EXPECT_EQ(DATEIGROESSE(o + "sub"), -1);
  EXPECT_FALSE(DATEI_VORHANDEN(o + "fehlt"));
  EXPECT_TRUE(DATEI_VORHANDEN(o + "leer"));
  EXPECT_FALSE(DATEI_VORHANDEN(o + "sub"));
}

TEST_F(DateienTest, RenameNeverReplacesAndStaysInItsFolder) {
  schreiben("a", "A");
  schreiben("b", "B");
  UMBENENNEN_DATEI(o, "a", "b");
  EXPECT_EQ(DATEI_LESEN(o + "a"), "A");
  EXPECT_EQ(DATEI_LESEN(o + "b"), "B");
  UMBENENNEN_DATEI(o, "a", "c");
  EXPECT_FALSE(fs::exists(ordner / "a"));
  EXPECT_EQ(DATEI_LESEN(o + "c"), "A");
  EXPECT_FALSE(fs::exists("c"));  // never moved to the current folder
  UMBENENNEN_DATEI(o, "fehlt", "d");
  EXPECT_FALSE(fs::exists(ordner / "d"));
}

TEST_F(DateienTest, DeleteAndFolderCreationAreQuiet) {
  schreiben("weg", "x");
  SPUR = true;
  LOESCHEN_DATEI(o + "weg");
  LOESCHEN_DATEI(o + "weg");
  ANLEGEN_ORDNER(o + "mail");
  schreiben("mail/drin", "bleibt");
  ANLEGEN_ORDNER(o + "mail");
  SPUR = false;
  EXPECT_FALSE(fs::exists(ordner / "weg"));
  EXPECT_EQ(DATEI_LESEN(o + "mail/drin"), "bleibt");
  EXPECT_EQ(bildschirm,
            "\x1b[1;36m>>> L\x94schen_datei:\x1b[0;37;40m\r\n"
            "\x1b[1;36m<<< L\x94schen_datei\x1b[0;37;40m\r\n"
            "\x1b[1;36m>>> L\x94schen_datei:\x1b[0;37;40m\r\n"
            "\x1b[1;36m<<< L\x94schen_datei\x1b[0;37;40m\r\n"
            "\x1b[1;36m>>> Anlegen_ordner:\x1b[0;37;40m\r\n"
            "\x1b[1;36m<<< Anlegen_ordner\x1b[0;37;40m\r\n"
            "\x1b[1;36m>>> Anlegen_ordner:\x1b[0;37;40m\r\n"
            "\x1b[1;36m<<< Anlegen_ordner\x1b[0;37;40m\r\n");
}

TEST_F(DateienTest, FolderListing) {
  std::vector<std::string> namen{"vorher"};
  int32_t RC = 0;
  DS_ERFRAGEN_VERZEICHNIS(ordner.string(), namen, RC);  // empty folder
  EXPECT_EQ(RC, 0);
  EXPECT_EQ(namen, std::vector<std::string>{"vorher"});

  schreiben("b", "");
  schreiben("a", "");
  fs::create_directory(ordner / "unter");
  DS_ERFRAGEN_VERZEICHNIS(ordner.string(), namen, RC);
  EXPECT_EQ(RC, 0);
  EXPECT_EQ(namen, (std::vector<std::string>{"a", "b"}));

  DS_ERFRAGEN_VERZEICHNIS(o + "fehlt", namen, RC);
  EXPECT_EQ(RC, 1);
  EXPECT_EQ(namen, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
