// The file and folder helpers.
#include <gtest/gtest.h>

#include <filesystem>

#include "console/dateien.h"
#include "tests/harness.h"
#include "tests/ordner_fixture.h"

using namespace kolvenix;
using kolvenix_test::FARBZEILE;
using kolvenix_test::DATEI_LESEN;
namespace fs = std::filesystem;

namespace {

using DateienTest = kolvenix_test::OrdnerTest;

TEST_F(DateienTest, SizeAndPresence) {
  schreiben("leer", "");
  schreiben("drei mit blank", "abc");
  fs::create_directory(ordner / "sub");
  // A missing file gives -1 and an empty one 0, so callers can tell the two apart by the size
  // alone. A folder counts as no file in both functions: size -1, not present.
  EXPECT_EQ(DATEIGROESSE(pfad("fehlt")), -1);
  EXPECT_EQ(DATEIGROESSE(pfad("leer")), 0);
  EXPECT_EQ(DATEIGROESSE(pfad("drei mit blank")), 3);
  EXPECT_EQ(DATEIGROESSE(pfad("sub")), -1);
  EXPECT_FALSE(DATEI_VORHANDEN(pfad("fehlt")));
  EXPECT_TRUE(DATEI_VORHANDEN(pfad("leer")));
  EXPECT_FALSE(DATEI_VORHANDEN(pfad("sub")));
}

// The refused rename onto b is checked on both names, since a half-done one would lose either
// content. The third call has no source and must not create d.
TEST_F(DateienTest, RenameNeverReplacesAndStaysInItsFolder) {
  schreiben("a", "A");
  schreiben("b", "B");
  UMBENENNEN_DATEI(pfad(), "a", "b");
  EXPECT_EQ(DATEI_LESEN(pfad("a")), "A");
  EXPECT_EQ(DATEI_LESEN(pfad("b")), "B");
  UMBENENNEN_DATEI(pfad(), "a", "c");
  EXPECT_FALSE(fs::exists(ordner / "a"));
  EXPECT_EQ(DATEI_LESEN(pfad("c")), "A");
  EXPECT_FALSE(fs::exists("c"));  // never moved to the current folder
  UMBENENNEN_DATEI(pfad(), "fehlt", "d");
  EXPECT_FALSE(fs::exists(ordner / "d"));
}

// The rename is traced whether it moves the file or leaves both names as
// they are.
TEST_F(DateienTest, RenameIsTracedOnEveryWayOut) {
  schreiben("a", "A");
  schreiben("b", "B");
  SPUR = true;
  UMBENENNEN_DATEI(pfad(), "a", "c");
  // Here b exists, so c stays where the first call put it; the last call fails for want of a
  // source.
  UMBENENNEN_DATEI(pfad(), "c", "b");
  UMBENENNEN_DATEI(pfad(), "fehlt", "d");
  SPUR = false;
  EXPECT_EQ(DATEI_LESEN(pfad("c")), "A");
  const std::string paar = FARBZEILE(FARBE_SPUR, ">>> Umbenennen_datei:") +
                           FARBZEILE(FARBE_SPUR, "<<< Umbenennen_datei");
  // Comparing the whole screen also proves that a refused rename prints no message of its own.
  EXPECT_EQ(bildschirm, paar + paar + paar);
}

TEST_F(DateienTest, DeleteAndFolderCreationAreQuiet) {
  schreiben("weg", "x");
  SPUR = true;
  LOESCHEN_DATEI(pfad("weg"));
  LOESCHEN_DATEI(pfad("weg"));
  ANLEGEN_ORDNER(pfad("mail"));
  // The file put in between shows that a second creation leaves an existing folder and its content
  // alone.
  schreiben("mail/drin", "bleibt");
  ANLEGEN_ORDNER(pfad("mail"));
  SPUR = false;
  EXPECT_FALSE(fs::exists(ordner / "weg"));
  EXPECT_EQ(DATEI_LESEN(pfad("mail/drin")), "bleibt");
  // The second delete finds nothing, yet gives the same pair. The byte 0x94 is the o umlaut of
  // code page 850.
  EXPECT_EQ(bildschirm,
            FARBZEILE(FARBE_SPUR, ">>> L\x94schen_datei:") +
            FARBZEILE(FARBE_SPUR, "<<< L\x94schen_datei") +
            FARBZEILE(FARBE_SPUR, ">>> L\x94schen_datei:") +
            FARBZEILE(FARBE_SPUR, "<<< L\x94schen_datei") +
            FARBZEILE(FARBE_SPUR, ">>> Anlegen_ordner:") +
            FARBZEILE(FARBE_SPUR, "<<< Anlegen_ordner") +
            FARBZEILE(FARBE_SPUR, ">>> Anlegen_ordner:") +
            FARBZEILE(FARBE_SPUR, "<<< Anlegen_ordner"));
}

TEST_F(DateienTest, FolderListing) {
  std::vector<std::string> namen{"vorher"};
  int32_t RC = 0;
  DS_ERFRAGEN_VERZEICHNIS(ordner.string(), namen, RC);  // empty folder
  EXPECT_EQ(RC, 0);
  // An empty folder reports success but leaves the caller's old names in the list.
  EXPECT_EQ(namen, std::vector<std::string>{"vorher"});

  schreiben("b", "");
  schreiben("a", "");
  fs::create_directory(ordner / "unter");
  DS_ERFRAGEN_VERZEICHNIS(ordner.string(), namen, RC);
  EXPECT_EQ(RC, 0);
  // With files present the old list is replaced, b comes after a although it was made first, and
  // the subfolder is left out.
  EXPECT_EQ(namen, (std::vector<std::string>{"a", "b"}));

  DS_ERFRAGEN_VERZEICHNIS(pfad("fehlt"), namen, RC);
  EXPECT_EQ(RC, 1);
  // A missing folder gives 1 and also keeps the previous names.
  EXPECT_EQ(namen, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
