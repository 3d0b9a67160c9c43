// The language file's readers and the cache of the message store.
#include <gtest/gtest.h>

#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "kolvenix_version.h"
#include "tests/harness.h"
#include "tests/ordner_fixture.h"
#include "tests/speicher_fixture.h"

using namespace kolvenix;
using kolvenix_test::KonsoleTest;
using kolvenix_test::FARBZEILE;

namespace {

// The cache tag: the program's version padded with blanks to 8 bytes.
const std::string TAG = [] {
  std::string tag = KOLVENIX_VERSION;
  // Also cuts a longer version, so the tag has 8 bytes whatever the version's length.
  tag.resize(8, ' ');
  return tag;
}();

class SprachdateiTest : public kolvenix_test::MitOrdner<kolvenix_test::LeererSpeicherTest> {
 protected:
  static int32_t platzanzahl() {
    int32_t n = -1;
    MULTI_ERFRAGEN_PLATZANZAHL(n);
    return n;
  }
};

// Ends each line with CR LF, the last one too; a case that needs a file without a final line end
// passes its string directly.
std::string zeilen(std::initializer_list<const char*> z) {
  std::string datei;
  for (const char* t : z) datei += std::string(t) + "\r\n";
  return datei;
}

TEST_F(SprachdateiTest, SyntaxErrorsNameTheirLine) {
  const struct {
    const char* name;
    std::string datei;
    const char* textfehler;     // line of the text loader, "" for none
    // 0 for success, 1 for a syntax error, 5 for another version; with both at once the error is
    // still printed, but 5 is the result.
    int32_t textergebnis;
    const char* sprachfehler;   // line of the language lister
    int32_t sprachergebnis;
    // Names left in the list: a syntax error in the language block empties it, though "1 D" had
    // been read, while a wrong version keeps the names.
    std::size_t sprachen;
  } faelle[] = {
      {"good", zeilen({KOLVENIX_VERSION, "1 Deutsch", "2 English", "#1", "1 a", "2 b"}), "", 0, "", 0, 2},
      {"word not a number", zeilen({KOLVENIX_VERSION, "x Deutsch"}),
       "FEHLER            136 in Multi-Datei, Zeile 1!", 1,
       "FEHLER            227 in Multi-Datei, Zeile 1!", 1, 0},
      {"skipped lines count", zeilen({KOLVENIX_VERSION, "", " kommentar", "1 D", "3 E"}),
       "FEHLER            146 in Multi-Datei, Zeile 4!", 1,
       "FEHLER            235 in Multi-Datei, Zeile 4!", 1, 0},
      {"text line out of order", zeilen({KOLVENIX_VERSION, "1 D", "#1", "2 zwei"}),
       "FEHLER            156 in Multi-Datei, Zeile 3!", 1, "", 0, 1},
      {"no language", zeilen({KOLVENIX_VERSION, " nur blank", "#1", "1 a"}),
       "FEHLER            125 in Multi-Datei, keine Sprache definiert!", 1, "", 0, 0},
      {"other version, error", zeilen({"3.2.4", "1 D", "#1", "1 a", "3 c"}),
       "FEHLER            156 in Multi-Datei, Zeile 4!", 5, "", 5, 1},
      {"version followed by a letter", zeilen({KOLVENIX_VERSION "x", "1 D"}), "", 5, "", 5, 1},
      {"version with comment", zeilen({KOLVENIX_VERSION "    Kommentar", "1 D"}), "", 0, "", 0, 1},
      {"version alone without line end", KOLVENIX_VERSION, "", 0, "", 0, 0},
      {"empty file", "", "", 5, "", 5, 0},
      {"sign is no number", zeilen({KOLVENIX_VERSION, "+1 D"}),
       "FEHLER            136 in Multi-Datei, Zeile 1!", 1,
       "FEHLER            227 in Multi-Datei, Zeile 1!", 1, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    speicher::leeren();
    bildschirm.clear();
    int32_t RC = -1;
    einlesen_textdaten(f.datei, 0, RC);
    EXPECT_EQ(RC, f.textergebnis);
    EXPECT_EQ(bildschirm, *f.textfehler ? FARBZEILE(FARBE_MELDUNG, f.textfehler) : "");
    bildschirm.clear();
    // A stale entry makes a lister that appends to the caller's list, instead of replacing it,
    // fail by one name.
    std::vector<std::string> namen{"alt"};
    ermitteln_sprachen_aus(f.datei, namen, RC);
    EXPECT_EQ(RC, f.sprachergebnis);
    EXPECT_EQ(bildschirm, *f.sprachfehler ? FARBZEILE(FARBE_MELDUNG, f.sprachfehler) : "");
    EXPECT_EQ(namen.size(), f.sprachen);
  }
}

// One blank separates number and text, and the rest belongs to the text: "1  Deutsch " gives a
// name with a blank at either end, and a lone "2" gives an empty name.
TEST_F(SprachdateiTest, NamesKeepTheirBlanksAndTextsAreCut) {
  std::string datei = zeilen({KOLVENIX_VERSION, "1  Deutsch ", "2", "#1", "1 eins", "2 one", "#2",
                              "1 nur deutsch", "#3"});
  datei += "1 " + std::string(400, 't') + "\r\n";
  std::vector<std::string> namen;
  int32_t RC = -1;
  ermitteln_sprachen_aus(datei, namen, RC);
  EXPECT_EQ(RC, 0);
  EXPECT_EQ(namen, (std::vector<std::string>{" Deutsch ", ""}));

  // With 0 both languages are loaded and language 1 is current, so the 400 characters come back
  // cut to 300.
  einlesen_textdaten(datei, 0, RC);
  EXPECT_EQ(RC, 0);
  EXPECT_EQ(TTT(3), std::string(300, 't'));
  MULTI_SETZEN_SPRACHE(2);
  EXPECT_EQ(TTT(1), "one");
  EXPECT_EQ(TTT(2), "");  // the block stopped before language 2
}

TEST_F(SprachdateiTest, OneLanguageIsLoadedAndBecomesCurrent) {
  const std::string datei = zeilen({KOLVENIX_VERSION, "1 D", "2 E", "#1", "1 eins", "2 one"});
  schreiben("sprachtest.txt", datei);
  int32_t RC = -1;
  MULTI_EINLESEN_TEXTDATEI(pfad("sprachtest.txt"), 2, RC);
  EXPECT_EQ(RC, 0);
  EXPECT_EQ(AKTUELLE_SPRACHE, 2);
  EXPECT_EQ(TTT(1), "one");
  MULTI_SETZEN_SPRACHE(1);
  EXPECT_EQ(TTT(1), "");  // language 1 was not loaded

  MULTI_EINLESEN_TEXTDATEI("/nicht/da.txt", 1, RC);
  std::vector<std::string> namen;
  MULTI_ERMITTELN_SPRACHEN("/nicht/da.txt", namen, RC);
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, "FEHLER             99 in Multi-Datei!") +
                            FARBZEILE(FARBE_MELDUNG, "FEHLER            202 in Multi-Datei!"));
  EXPECT_EQ(RC, 1);
}

// Every message number and every language answers the same after the
// store went through its cache.
TEST_F(SprachdateiTest, CacheRoundTrip) {
  std::string leer = binaerdaten();
  EXPECT_EQ(leer, TAG + std::string(4, '\0'));
  int32_t RC = -1;
  einlesen_binaerdaten(leer, RC);
  EXPECT_EQ(RC, 0);
  EXPECT_EQ(TTT(1), "???");

  MULTI_EINTRAGEN_TEXT(1, 1, "eins");
  MULTI_EINTRAGEN_TEXT(1, 2, "");  // an empty text stays a stored text
  // The length is given because the text holds a zero byte, which must survive the cache. Number
  // 154 needs a second hundred of slots, which gives the 200 checked below.
  MULTI_EINTRAGEN_TEXT(2, 154, std::string("\x84\x94\x81\0", 4));
  MULTI_EINTRAGEN_TEXT(3, 7, std::string(300, 'z'));
  // Asks beyond both ends on purpose: language 4 was not filled, and -1, 0, 201 and 202 lie
  // outside the 200 slots. It leaves 4 as the current language, so the 3 expected after the load
  // must come from the load itself.
  auto antworten = [] {
    std::vector<std::string> a;
    for (int32_t k = 1; k <= 4; ++k) {
      AKTUELLE_SPRACHE = k;
      for (int32_t n = -1; n <= 202; ++n) a.push_back(TTT(n));
      a.push_back(std::to_string(platzanzahl()));
    }
    return a;
  };
  auto vorher = antworten();
  std::string daten = binaerdaten();
  // L = 3, each S = 200 in little-endian bytes.
  EXPECT_EQ(daten.substr(8, 8), std::string("\3\0\0\0\xC8\0\0\0", 8));
  einlesen_binaerdaten(daten, RC);
  EXPECT_EQ(RC, 0);
  EXPECT_EQ(AKTUELLE_SPRACHE, 3);  // the cache makes the last language current
  EXPECT_EQ(antworten(), vorher);
  EXPECT_EQ(binaerdaten(), daten);
}

TEST_F(SprachdateiTest, ImpossibleCachesAreRejectedAndLeaveTheStoreEmpty) {
  // Writes the low byte first: zahl(500, 2) gives F4 01.
  auto zahl = [](uint32_t w, int breite) {
    std::string s;
    for (int i = 0; i < breite; ++i) s.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
    return s;
  };
  const std::string& tag = TAG;
  std::string anderer_tag = TAG;
  // Picks a digit that differs from the first character in any case, at an unchanged length.
  anderer_tag[0] = TAG[0] == '9' ? '8' : '9';
  std::string slots(100, '\0');
  // 8 tag bytes, 1 language, 100 slots; the first slot is present, 2 bytes long and holds "ab",
  // the other 99 are one zero byte each. That makes 8 + 4 + 4 + 1 + 2 + 2 + 99 = 120 bytes.
  std::string gut = tag + zahl(1, 4) + zahl(100, 4) + "\1" + zahl(2, 2) + "ab" + std::string(99, '\0');
  const struct {
    const char* name;
    std::string daten;
    int32_t RC;
  } faelle[] = {
      {"good", gut, 0},
      {"short tag", TAG.substr(0, 5), 1},
      {"other tag", anderer_tag + zahl(0, 4), 5},
      {"no count", tag, 1},
      {"one byte too many", gut + "x", 1},
      {"one byte too few", gut.substr(0, gut.size() - 1), 1},
      {"text longer than the file", tag + zahl(1, 4) + zahl(100, 4) + "\1" + zahl(500, 2) + "ab", 1},
      {"more than 1000 languages", tag + zahl(1001, 4), 1},
      {"huge language count", tag + zahl(0xFFFFFFFF, 4), 1},
      {"slot count not in hundreds", tag + zahl(1, 4) + zahl(150, 4) + std::string(150, '\0'), 1},
      {"huge slot count", tag + zahl(1, 4) + zahl(0xFFFFFF00, 4) + slots, 1},
      {"slot counts differ", tag + zahl(2, 4) + zahl(100, 4) + slots + zahl(200, 4) + slots + slots, 1},
      {"present byte not 0 or 1", tag + zahl(1, 4) + zahl(100, 4) + "\2" + std::string(99, '\0'), 1},
      {"empty store", tag + zahl(0, 4), 0},
      {"empty store and more", tag + zahl(0, 4) + "x", 1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    MULTI_EINTRAGEN_TEXT(1, 1, "vorher");
    int32_t RC = -1;
    einlesen_binaerdaten(f.daten, RC);
    EXPECT_EQ(RC, f.RC);
    AKTUELLE_SPRACHE = 1;
    EXPECT_EQ(TTT(1), RC == 0 && f.daten == gut ? "ab" : "???");
  }
  EXPECT_EQ(bildschirm, "");
}

// A missing file differs from damaged data: the result is 1 in both, but the store keeps its
// texts.
TEST_F(SprachdateiTest, CacheFileMissingLeavesTheStoreAndUnwritableIsNoError) {
  MULTI_EINTRAGEN_TEXT(1, 1, "bleibt");
  int32_t RC = -1;
  MULTI_EINLESEN_BINAERDATEI("/nicht/da.spr", RC);
  EXPECT_EQ(RC, 1);
  EXPECT_EQ(TTT(1), "bleibt");
  // RC still holds 1 from the failed read, so the 0 must be set by this call.
  MULTI_AUSGEBEN_BINAERDATEI("/nicht/da.spr", RC);
  EXPECT_EQ(RC, 0);
  EXPECT_EQ(bildschirm, "");
}

}  // namespace
