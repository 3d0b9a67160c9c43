// The word base store: its file image, open, save, close, growth, the
// checks of a loaded file and the backup rotation.
#include "tests/wortbasis_fixture.h"

#include <random>

namespace {

using namespace kolvenix;
using kolvenix_test::ABBILD;
using kolvenix_test::KN;
using kolvenix_test::OFFSET;
using kolvenix_test::FARBZEILE;

class Speicher : public kolvenix_test::WortbasisTest {};

TEST_F(Speicher, MissingFileGivesEmptyBaseWithNoteAndSavesTo28Bytes) {
  int32_t rc = 0;
  SPAM_OEFFNEN_DATENBESTAND(basis, bas(), 3000, 5000, true, rc);
  EXPECT_EQ(rc, 0);
  ASSERT_NE(basis, nullptr);
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_HINWEIS, TTT(124)));
  SPAM_SPEICHERN_DATENBESTAND(basis, bas(), rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(lesen("kolvenix.bas"), ABBILD(0, 100000, 0, {}));
}

TEST_F(Speicher, OneTextGivesExactFileBytes) {
  leer();
  lernen("abcd abce ", ART_SPAM);
  lernen("abca ", ART_GUT);
  int32_t rc = 0;
  SPAM_SPEICHERN_DATENBESTAND(basis, bas(), rc);
  EXPECT_EQ(rc, 0);
  // a b c, then d and e as siblings; abca's a goes before d.
  std::vector<KN> k(6);
  k[0] = {OFFSET(1), 0, 'a'};
  k[1] = {OFFSET(2), 0, 'b'};
  k[2] = {OFFSET(5), 0, 'c'};
  k[3] = {0, OFFSET(4), 'd', 0x80, 0.7f, 0, 1, 1};
  k[4] = {0, 0, 'e', 0x80, 0.7f, 0, 1, 1};
  k[5] = {0, OFFSET(3), 'a', 0x80, 0.2f, 1, 0, 2};
  EXPECT_EQ(lesen("kolvenix.bas"), ABBILD(OFFSET(0), 100000, 2, k));
  EXPECT_TRUE(bildschirm.empty());
}

TEST_F(Speicher, GrowthPastTheFirstStepKeepsEveryWordAndShowsOneNotice) {
  leer();
  // About 4700 new nodes do not fit 100000 bytes (4166 do).
  std::string text;
  for (int i = 0; i < 2000; ++i) {
    std::string w = "w";
    for (int n = i, s = 0; s < 3; ++s, n /= 26) w += static_cast<char>('a' + n % 26);
    text += w + "q ";  // 5 letters, the last two new for most words
  }
  lernen(text, ART_GUT);
  EXPECT_EQ(GEBIETSGROESSE, 200000);
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_WACHSTUM, "*** " + TTT(127) + ":        195KB!"));
  std::string bild = wortbasis_abbild(basis);
  EXPECT_EQ(bild.size(), static_cast<std::size_t>(12 + belegtes_ende(*basis)));
  EXPECT_GT(belegtes_ende(*basis), 100000);
  EXPECT_EQ(lesen_i32(reinterpret_cast<const unsigned char*>(bild.data()) + 4), 200000);
  for (int i = 0; i < 2000; i += 37) {
    std::string w = "w";
    for (int n = i, s = 0; s < 3; ++s, n /= 26) w += static_cast<char>('a' + n % 26);
    KN k;
    ASSERT_TRUE(kolvenix_test::KNOTEN_VON(basis, w + "q", k)) << w;
    EXPECT_EQ(k.gut, 1);
  }
  // Saved and loaded again: the same image, every offset kept.
  int32_t rc = 0;
  SPAM_SPEICHERN_DATENBESTAND(basis, bas(), rc);
  SPAM_SCHLIESSEN_DATENBESTAND(basis, rc);
  GEBIETSGROESSE = 100000;
  EXPECT_EQ(oeffnen(lesen("kolvenix.bas")), 0);
  EXPECT_EQ(wortbasis_abbild(basis), bild);
  EXPECT_EQ(GEBIETSGROESSE, 200000);
}

TEST_F(Speicher, NoticeFieldGroupsThousands) {
  leer();
  GEBIETSGROESSE = 1000000;  // the next growth gives 1100000 bytes = 1074 KB
  schreiben_i32(&basis->block[BLOCK_GEBIETSGROESSE], 0);  // full at once
  lernen("abcd ", ART_SPAM);
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_WACHSTUM, "*** " + TTT(127) + ":      1.074KB!"));
}

TEST_F(Speicher, AreaSizeFollowsTheFileInWholeSteps) {
  const struct {
    int knoten;
    int32_t flaeche;
  } faelle[] = {{4165, 100000}, {4166, 200000}, {1, 100000}};  // 99988, 100012
  for (const auto& f : faelle) {
    std::vector<KN> k(static_cast<std::size_t>(f.knoten));
    std::string datei = ABBILD(0, 300000, 0, k);
    ASSERT_EQ(oeffnen(datei), 0);
    EXPECT_EQ(GEBIETSGROESSE, f.flaeche) << datei.size();
    int32_t rc = 0;
    SPAM_SPEICHERN_DATENBESTAND(basis, bas(), rc);
    // Identical but for the area size, which is the loaded one.
    std::string neu = lesen("kolvenix.bas");
    datei.replace(4, 4, neu.substr(4, 4));
    EXPECT_EQ(neu, datei);
    EXPECT_EQ(lesen_i32(reinterpret_cast<const unsigned char*>(neu.data()) + 4), f.flaeche);
  }
}

TEST_F(Speicher, EmptyFileIsAnEmptyBaseWithoutMessage) {
  EXPECT_EQ(oeffnen(""), 0);
  ASSERT_NE(basis, nullptr);
  EXPECT_EQ(wortbasis_abbild(basis), ABBILD(0, 100000, 0, {}));
  EXPECT_TRUE(bildschirm.empty());
}

TEST_F(Speicher, DamagedFilesGetMessage74AndTouchNoFile) {
  // A good base to spoil: abcd (spam) and abce (good).
  std::vector<KN> gut(5);
  gut[0] = {OFFSET(1), 0, 'a'};
  gut[1] = {OFFSET(2), 0, 'b'};
  gut[2] = {OFFSET(3), 0, 'c'};
  gut[3] = {0, OFFSET(4), 'd', 0x80, 0.7f, 0, 1, 1};
  gut[4] = {0, 0, 'e', 0x80, 0.2f, 1, 0, 2};
  const std::string heil = ABBILD(OFFSET(0), 100000, 2, gut);
  ASSERT_EQ(oeffnen(heil), 0);
  int32_t rc = 0;
  SPAM_SCHLIESSEN_DATENBESTAND(basis, rc);

  auto mit = [&](auto aendern) {
    std::vector<KN> k = gut;
    aendern(k);
    return ABBILD(OFFSET(0), 100000, 2, k);
  };
  std::string falsches_ende = heil;
  falsches_ende[16] = 0x50;  // used end 80 instead of 136
  std::string zu_lang = heil + std::string(24, '\0');  // used end not moved
  const struct {
    const char* name;
    std::string datei;
  } faelle[] = {
      {"short", heil.substr(0, 20)},
      {"short by a node", heil.substr(0, heil.size() - 24)},
      {"wrong used end", falsches_ende},
      {"used end behind the file", zu_lang},
      {"half a node", heil.substr(0, heil.size() - 5)},
      {"root outside", ABBILD(OFFSET(5), 100000, 2, gut)},
      {"root between nodes", ABBILD(OFFSET(0) + 4, 100000, 2, gut)},
      {"child outside", mit([](auto& k) { k[2].kind = 4000; })},
      {"negative sibling", mit([](auto& k) { k[3].bruder = -24; })},
      {"child into the header", mit([](auto& k) { k[2].kind = 8; })},
      {"sibling cycle", mit([](auto& k) { k[4].bruder = OFFSET(3); })},
      {"sibling to itself", mit([](auto& k) { k[4].bruder = OFFSET(4); })},
      {"child back up", mit([](auto& k) { k[3].kind = OFFSET(0); })},
      {"two links to one node", mit([](auto& k) { k[4].kind = OFFSET(3); })},
      {"counts 0/0 on a word", mit([](auto& k) { k[4].gut = 0; })},
      {"stamp ahead of the text stamp", mit([](auto& k) { k[3].stempel = 3; })},
      {"negative text stamp", ABBILD(0, 100000, -1, {})},
      {"text stamp without room to count on", ABBILD(0, 100000, 0x7F000001, {})},
  };
  for (const auto& f : faelle) {
    schreiben("kolvenix.alt", heil);
    bildschirm.clear();
    EXPECT_EQ(oeffnen(f.datei), 1) << f.name;
    EXPECT_EQ(basis, nullptr) << f.name;
    EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, TTT(74))) << f.name;
    EXPECT_EQ(lesen("kolvenix.bas"), f.datei) << f.name;
    EXPECT_EQ(lesen("kolvenix.alt"), heil) << f.name;
    EXPECT_FALSE(wortbasis_aus_abbild(f.datei, basis)) << f.name;
  }
}

// Only what the root reaches must be a tree: nodes outside it may link into
// it, even to the root, and the file is still taken.
TEST_F(Speicher, NodesOutsideTheTreeMayLinkIntoIt) {
  std::vector<KN> k(6);
  k[0] = {OFFSET(1), 0, 'a'};
  k[1] = {OFFSET(2), 0, 'b'};
  k[2] = {OFFSET(3), 0, 'c'};
  k[3] = {0, OFFSET(4), 'd', 0x80, 0.7f, 0, 1, 1};
  k[4] = {0, 0, 'e', 0x80, 0.2f, 1, 0, 2};
  for (int32_t ziel : {OFFSET(3), OFFSET(0)}) {
    k[5] = {ziel, ziel, 'x'};
    ASSERT_EQ(oeffnen(ABBILD(OFFSET(0), 100000, 2, k)), 0) << ziel;
    EXPECT_EQ(suchen_wort(*basis, "abce"), OFFSET(4)) << ziel;
    EXPECT_EQ(suchen_wort(*basis, "x"), 0) << ziel;
  }
}

TEST_F(Speicher, WithdrawnWordMayHaveNoCountsAndTheStampMayBeHigh) {
  std::vector<KN> k(1);
  k[0] = {0, 0, 'a', 0xC0, 0.7f, 0, 0, 1};
  EXPECT_EQ(oeffnen(ABBILD(OFFSET(0), 100000, 0x7F000000, k)), 0);
}

TEST_F(Speicher, SizeOtherThanMeasuredOrUnreadableGets74) {
  schreiben("kolvenix.bas", ABBILD(0, 100000, 0, {}));
  WORTDATEI_GROESSE = 52;  // measured before the file changed
  int32_t rc = 0;
  SPAM_OEFFNEN_DATENBESTAND(basis, bas(), 3000, 5000, true, rc);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, TTT(74)));

  // A folder of that name exists but is no file: not missing.
  std::filesystem::remove(bas());
  std::filesystem::create_directory(bas());
  bildschirm.clear();
  rc = 0;
  WORTDATEI_GROESSE = -1;
  SPAM_OEFFNEN_DATENBESTAND(basis, bas(), 3000, 5000, true, rc);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(basis, nullptr);
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, TTT(74)));
}

TEST_F(Speicher, UnusableLimitsGet125AndNoReduction) {
  std::vector<KN> k(60);  // 1468 bytes, over 1 KB
  for (int i = 0; i < 60; ++i) k[static_cast<std::size_t>(i)].zeichen = 'a';
  const std::string datei = ABBILD(0, 100000, 0, k);
  const struct {
    int32_t unter, ober;
  } faelle[] = {{2, 1}, {0, 1}, {1, 0}, {-1, -1}};
  for (const auto& f : faelle) {
    bildschirm.clear();
    EXPECT_EQ(oeffnen(datei, f.unter, f.ober), 0);
    EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, TTT(125)));
    EXPECT_EQ(wortbasis_abbild(basis).size(), datei.size());
  }
}

TEST_F(Speicher, ReducedOnlyWhenLargerThanTheUpperLimit) {
  // 1012 bytes stay with o=1 (1024 bytes); 1036 bytes are reduced.
  std::vector<KN> k(41);
  EXPECT_EQ(oeffnen(ABBILD(0, 100000, 0, k), 1, 1), 0);
  EXPECT_TRUE(bildschirm.empty());
  EXPECT_EQ(belegtes_ende(*basis), 16 + 41 * 24);
  k.resize(42);
  EXPECT_EQ(oeffnen(ABBILD(0, 100000, 0, k), 1, 1), 0);
  EXPECT_NE(bildschirm.find(FARBZEILE(FARBE_HINWEIS, TTT(128) + "...")), std::string::npos);
  EXPECT_EQ(belegtes_ende(*basis), 16);
  EXPECT_EQ(lesen("kolvenix.bas"), ABBILD(0, 100000, 0, {}));
}

TEST_F(Speicher, TraceLinesOfTheOpen) {
  SPUR = true;
  EXPECT_EQ(oeffnen(ABBILD(0, 100000, 0, {}), 3, 5), 0);
  SPUR = false;
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_SPUR, "Wortdatei ist vorhanden.") +
                            FARBZEILE(FARBE_SPUR, "Wortbasisgr\x94\xe1" "e: 28") +
                            FARBZEILE(FARBE_SPUR, "Gebietsgr\x94\xe1" "e: 100000") +
                            FARBZEILE(FARBE_SPUR, "Oberschwelle: 5120") +
                            FARBZEILE(FARBE_SPUR, "Unterschwelle: 3072"));
}

TEST_F(Speicher, CloseTwiceAndSaveFailure) {
  leer();
  int32_t rc = 0;
  SPAM_SCHLIESSEN_DATENBESTAND(basis, rc);
  EXPECT_EQ(basis, nullptr);
  SPAM_SCHLIESSEN_DATENBESTAND(basis, rc);
  EXPECT_EQ(rc, 0);

  leer();
  SPAM_SPEICHERN_DATENBESTAND(basis, pfad("fehlt/kolvenix.bas"), rc);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, TTT(126)));
}

TEST_F(Speicher, RotationKeepsThePreviousFileAsBackup) {
  schreiben("kolvenix.bas", "neu");
  schreiben("kolvenix.alt", "alt");
  int32_t rc = 7;
  VORBEREITEN_ZWEITEXEMPLAR(rc);
  EXPECT_EQ(rc, 0);
  EXPECT_FALSE(vorhanden("kolvenix.bas"));
  EXPECT_EQ(lesen("kolvenix.alt"), "neu");

  rc = 7;
  SPUR = true;
  VORBEREITEN_ZWEITEXEMPLAR(rc);  // only the backup: nothing changes
  SPUR = false;
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(lesen("kolvenix.alt"), "neu");
  EXPECT_FALSE(vorhanden("kolvenix.bas"));
  EXPECT_NE(bildschirm.find(FARBZEILE(FARBE_SPUR, ">>> Vorbereiten_zweitexemplar:") +
                            FARBZEILE(FARBE_SPUR, "<<< Vorbereiten_zweitexemplar: 0")),
            std::string::npos);
}

}  // namespace

namespace {

// A loaded file may hold sibling lists out of order or with a byte twice:
// a lookup finds exactly what the walk along the list finds (the first node
// with the byte before any greater one), and an insertion goes where the
// walk puts it.
TEST_F(Speicher, ListsOutOfOrderAreWalkedAsStored) {
  std::vector<KN> k(3);
  k[0] = {0, OFFSET(1), 'b', 0x80, 0.7f, 0, 1, 1};
  k[1] = {0, OFFSET(2), 'a', 0x80, 0.7f, 0, 1, 1};  // behind a greater byte
  k[2] = {0, 0, 'b', 0x80, 0.2f, 1, 0, 1};          // the second b
  WORTBASIS* b = nullptr;
  ASSERT_TRUE(wortbasis_aus_abbild(ABBILD(OFFSET(0), 100000, 1, k), b));
  basis = b;
  EXPECT_EQ(suchen_wort(*b, "b"), OFFSET(0));
  EXPECT_EQ(suchen_wort(*b, "a"), 0);
  EXPECT_EQ(einfuegen_wort(*b, "a"), OFFSET(3));
  EXPECT_EQ(wurzelknoten(*b), OFFSET(3));
  EXPECT_EQ(lesen_i32(knotenzeiger(*b, OFFSET(3)) + K_BRUDER), OFFSET(0));
  EXPECT_EQ(suchen_wort(*b, "a"), OFFSET(3));
  EXPECT_EQ(einfuegen_wort(*b, "b"), OFFSET(0));
  EXPECT_EQ(einfuegen_wort(*b, "ba"), OFFSET(4));
  EXPECT_EQ(lesen_i32(knotenzeiger(*b, OFFSET(0)) + K_KIND), OFFSET(4));
  EXPECT_EQ(suchen_wort(*b, "ba"), OFFSET(4));
}

// The walk along the stored links, as a lookup must find it.
int32_t GEWANDERT(const WORTBASIS& b, std::string_view wort) {
  int32_t liste = wurzelknoten(b);
  int32_t o = 0;
  for (unsigned char c : wort) {
    o = liste;
    while (o != 0 && knotenzeiger(b, o)[K_ZEICHEN] < c) o = lesen_i32(knotenzeiger(b, o) + K_BRUDER);
    if (o == 0 || knotenzeiger(b, o)[K_ZEICHEN] != c) return 0;
    liste = lesen_i32(knotenzeiger(b, o) + K_KIND);
  }
  return o;
}

// Words of any bytes and lengths, with the bytes words are made of and
// others (upper case, 0, 0xFF) mixed: every prefix is found where the walk
// finds it, while the words go in and after the lookups start afresh.
TEST_F(Speicher, LookupsOfAnyBytesFindWhatTheWalkFinds) {
  leer();
  WORTBASIS& b = *basis;
  const std::string zeichen = std::string("abcz-.$_9") + '\xE4' + '\x9F' + "A#" + '\0' + '\xFF';
  std::mt19937 zufall(7);
  std::vector<std::string> woerter;
  for (int n = 0; n < 400; ++n) {
    std::string w;
    const std::size_t laenge = 1 + zufall() % 20;
    for (std::size_t i = 0; i < laenge; ++i)
      w += zeichen[zufall() % (n % 3 == 0 ? zeichen.size() : 6)];
    woerter.push_back(w);
    const int32_t o = einfuegen_wort(b, w);
    ASSERT_NE(o, 0);
    ASSERT_EQ(o, GEWANDERT(b, w)) << n;
  }
  for (bool neu : {false, true}) {
    if (neu) verwerfen_index(b);
    for (const std::string& w : woerter)
      for (std::size_t n = 1; n <= w.size() + 1; ++n) {
        const std::string teil = n <= w.size() ? w.substr(0, n) : w + "q";
        ASSERT_EQ(suchen_wort(b, teil), GEWANDERT(b, teil)) << neu << " " << n;
      }
  }
}

// A byte the lookups do not hold fast still ranks in its list: behind it,
// a smaller byte is out of the walk's reach.
TEST_F(Speicher, AGreaterByteOfAnyKindHidesTheSmallerBehindIt) {
  std::vector<KN> k(3);
  k[0] = {0, OFFSET(1), 0xFF, 0x80, 0.7f, 0, 1, 1};
  k[1] = {OFFSET(2), 0, 'a', 0, 0.5f, 0, 0, 0};
  k[2] = {0, 0, 'b', 0x80, 0.2f, 1, 0, 1};
  WORTBASIS* b = nullptr;
  ASSERT_TRUE(wortbasis_aus_abbild(ABBILD(OFFSET(0), 100000, 1, k), b));
  basis = b;
  EXPECT_EQ(suchen_wort(*b, "\xFF"), OFFSET(0));
  EXPECT_EQ(suchen_wort(*b, "a"), 0);
  EXPECT_EQ(suchen_wort(*b, "ab"), 0);
  EXPECT_EQ(einfuegen_wort(*b, "ab"), OFFSET(4));
  EXPECT_EQ(suchen_wort(*b, "ab"), OFFSET(4));
}

// After a reduction has rebuilt the area, lookups see the new trie only.
TEST_F(Speicher, LookupsFollowTheRebuiltArea) {
  leer();
  lernen("abcdef abcdxy ", ART_SPAM, 2);
  lernen("zzzz ", ART_GUT);
  ASSERT_NE(suchen_wort(*basis, "abcdef"), 0);
  int32_t rc = 0;
  SPAM_SPEICHERN_DATENBESTAND(basis, bas(), rc);
  ASSERT_EQ(rc, 0);
  REDUZIEREN(basis, bas(), 1, true);  // zzzz, seen once, is left out
  KN kn;
  EXPECT_TRUE(kolvenix_test::KNOTEN_VON(basis, "abcdef", kn));
  EXPECT_EQ(kn.spam, 2);
  EXPECT_TRUE(kolvenix_test::KNOTEN_VON(basis, "abcdxy", kn));
  EXPECT_EQ(suchen_wort(*basis, "zzzz"), 0);
  lernen("zzzz ", ART_GUT);
  EXPECT_TRUE(kolvenix_test::KNOTEN_VON(basis, "zzzz", kn));
  EXPECT_EQ(kn.gut, 1);
}

}  // namespace
