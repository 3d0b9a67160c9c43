// The shipped language file data/kolvenix.txt, read here by a parser of its
// own, so that a slip in the file (a lost block that shifts every later
// number, a UTF-8 umlaut, a bare LF, a text too wide for its place) shows up
// without the program's reader.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "kolvenix_version.h"
#include "tests/harness.h"

namespace {

constexpr int DEUTSCH = 0;
constexpr int ENGLISCH = 1;

struct SPRACHDATEI {
  std::string roh;
  std::vector<std::string> zeilen;  // split at CR LF
  std::string version;
  std::vector<std::string> sprachen;
  // bloecke[k - 1][i] = text of language i + 1 in message k.
  std::vector<std::vector<std::string>> bloecke;
  std::vector<std::string> fehler;  // what the parser found wrong
};

// Splits "n text" into the number and the text after exactly one blank.
bool TEXTZEILE(const std::string& zeile, int& nummer, std::string& text) {
  std::size_t blank = zeile.find(' ');
  std::string wort = zeile.substr(0, blank);
  if (wort.empty() || wort.size() > 4) return false;
  for (char c : wort)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  nummer = std::stoi(wort);
  text = blank == std::string::npos ? "" : zeile.substr(blank + 1);
  return true;
}

SPRACHDATEI LESEN() {
  SPRACHDATEI d;
  d.roh = kolvenix_test::DATEI_LESEN(kolvenix_test::QUELLORDNER() + "/data/kolvenix.txt");
  std::size_t anfang = 0;
  while (anfang < d.roh.size()) {
    std::size_t ende = d.roh.find("\r\n", anfang);
    if (ende == std::string::npos) {
      d.fehler.push_back("last line without CR LF");
      d.zeilen.push_back(d.roh.substr(anfang));
      break;
    }
    d.zeilen.push_back(d.roh.substr(anfang, ende - anfang));
    anfang = ende + 2;
  }
  if (d.zeilen.empty()) {
    d.fehler.push_back("empty file");
    return d;
  }
  d.version = d.zeilen[0];
  bool sprachblock = true;
  for (std::size_t z = 1; z < d.zeilen.size(); ++z) {
    const std::string& zeile = d.zeilen[z];
    if (zeile.empty() || zeile[0] == ' ') continue;
    if (zeile[0] == '#') {
      sprachblock = false;
      d.bloecke.emplace_back();
      continue;
    }
    int nummer = 0;
    std::string text;
    if (!TEXTZEILE(zeile, nummer, text)) {
      d.fehler.push_back("no number in line " + std::to_string(z + 1));
      continue;
    }
    auto& liste = sprachblock ? d.sprachen : d.bloecke.back();
    if (nummer != static_cast<int>(liste.size()) + 1)
      d.fehler.push_back("out of order in line " + std::to_string(z + 1));
    liste.push_back(text);
  }
  return d;
}

const SPRACHDATEI& DATEI() {
  static const SPRACHDATEI d = LESEN();
  return d;
}

// Text of message n in language sprache (0 German, 1 English), "" if absent.
std::string T(int n, int sprache) {
  const auto& b = DATEI().bloecke;
  if (n < 1 || n > static_cast<int>(b.size())) return "";
  const auto& texte = b[n - 1];
  return sprache < static_cast<int>(texte.size()) ? texte[sprache] : "";
}

bool UNBENUTZT(int n) { return n == 26 || n == 55 || n == 73; }

std::string KLEIN_ASCII(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "{n}" in the pattern becomes T(n); everything else is what the program adds.
std::string ZUSAMMENSETZEN(const std::string& muster, int sprache) {
  std::string zeile;
  for (std::size_t i = 0; i < muster.size(); ++i) {
    std::size_t zu = muster[i] == '{' ? muster.find('}', i) : std::string::npos;
    if (zu == std::string::npos) {
      zeile += muster[i];
      continue;
    }
    zeile += T(std::stoi(muster.substr(i + 1, zu - i - 1)), sprache);
    i = zu;
  }
  return zeile;
}

// The German letters the file may hold, as code page 850 bytes.
bool CP850_UMLAUT(unsigned char b) {
  return b == 0x84 || b == 0x94 || b == 0x81 || b == 0x8E || b == 0x99 ||
         b == 0x9A || b == 0xE1;
}

}  // namespace

TEST(SprachdateiInhalt, LinesVersionAndLanguages) {
  const auto& d = DATEI();
  ASSERT_FALSE(d.roh.empty()) << "data/kolvenix.txt missing";
  for (const auto& f : d.fehler) ADD_FAILURE() << f;
  for (std::size_t i = 0; i < d.roh.size(); ++i) {
    if (d.roh[i] == '\n') {
      ASSERT_TRUE(i > 0 && d.roh[i - 1] == '\r') << "bare LF at byte " << i;
    }
    if (d.roh[i] == '\r') {
      ASSERT_TRUE(i + 1 < d.roh.size() && d.roh[i + 1] == '\n') << "bare CR at byte " << i;
    }
  }
  // The shipped file belongs to this version of the program.
  EXPECT_EQ(d.version, KOLVENIX_VERSION);
  EXPECT_EQ(d.sprachen, (std::vector<std::string>{"Deutsch", "English"}));
  EXPECT_EQ(d.bloecke.size(), static_cast<std::size_t>(kolvenix_test::LETZTE_MELDUNG));
}

TEST(SprachdateiInhalt, BytesAreCodePage850NotUtf8) {
  const auto& d = DATEI();
  for (std::size_t i = 0; i + 1 < d.roh.size(); ++i) {
    unsigned char a = d.roh[i], b = d.roh[i + 1];
    EXPECT_FALSE(a >= 0xC2 && a <= 0xF4 && b >= 0x80 && b <= 0xBF)
        << "UTF-8 sequence at byte " << i;
  }
  for (int n = 1; n <= static_cast<int>(d.bloecke.size()); ++n)
    for (int s = 0; s < static_cast<int>(d.bloecke[n - 1].size()); ++s)
      for (unsigned char b : d.bloecke[n - 1][s]) {
        bool druckbar = b >= 0x20 && b <= 0x7E;
        if (s == ENGLISCH)
          EXPECT_TRUE(druckbar) << "message " << n << " English, byte " << int(b);
        else
          EXPECT_TRUE(druckbar || CP850_UMLAUT(b)) << "message " << n << " German, byte " << int(b);
      }
  // The German texts are written with their umlauts, not with "ae" spellings.
  EXPECT_NE(T(12, DEUTSCH).find("Gr\x94\xE1" "e"), std::string::npos);
  EXPECT_NE(T(154, DEUTSCH).find("N\x84" "chster"), std::string::npos);
}

TEST(SprachdateiInhalt, EveryUsedMessageHasBothTexts) {
  for (int n = 1; n <= kolvenix_test::LETZTE_MELDUNG; ++n) {
    const auto& texte = DATEI().bloecke.at(n - 1);
    if (UNBENUTZT(n)) {
      EXPECT_TRUE(texte.empty()) << "message " << n << " must stay without text lines";
      continue;
    }
    ASSERT_EQ(texte.size(), 2u) << "message " << n;
    for (int s : {DEUTSCH, ENGLISCH}) {
      EXPECT_FALSE(texte[s].empty()) << "message " << n << " language " << s + 1;
      EXPECT_LE(texte[s].size(), 300u) << "message " << n;
      // Each text is at most one console line, whatever the program adds.
      EXPECT_LE(texte[s].size(), 79u) << "message " << n << " language " << s + 1;
    }
  }
}

TEST(SprachdateiInhalt, PagePromptChoosesTheReadme) {
  const std::string de = T(141, DEUTSCH), en = T(141, ENGLISCH);
  EXPECT_EQ(de.size(), 79u);
  EXPECT_EQ(en.size(), 79u);
  EXPECT_NE(de.substr(0, 79).find("Weiter"), std::string::npos);
  EXPECT_EQ(KLEIN_ASCII(en.substr(0, 79)).find("weiter"), std::string::npos);
  // The hint stands at the right edge; its blanks survived in the file.
  EXPECT_EQ(de.back(), '!');
  EXPECT_EQ(en.back(), '!');
}

// A keyword per message that only the right role gives: a block lost or
// doubled anywhere before these numbers shifts them onto a wrong role.
TEST(SprachdateiInhalt, RolesSitAtTheirNumbers) {
  struct Fall {
    int n;
    const char* englisch;
    const char* deutsch;
  };
  const Fall faelle[] = {
      {1, "version", "Programmversion"},
      {3, "Start", "Beginn"},
      {12, "Size of the word base", "Gr\x94\xE1" "e der Wortbasis"},
      {17, "No outside filter", "Kein externer Filter"},
      {21, "server name", "Servername"},
      {29, "No mail files", "Keine Maildateien"},
      {30, "One mail file", "Eine Maildatei"},
      {33, "One mail in the mailbox", "Eine Mail im Postfach"},
      {36, "One new mail", "Eine neue Mail"},
      {47, "Connection", "Verbindung"},
      {54, "UIDL", "UIDL"},
      {56, "Spam, decided", "Spam, automatisch"},
      {59, "Good, decided", "Gut, automatisch"},
      {62, "undecided", "Unentschieden"},
      {64, "One mail is marked as spam", "Eine Mail ist als Spam"},
      {74, "damaged", "besch\x84" "digt"},
      {78, "write", "Schreiben"},
      {94, "server", "Server"},
      {95, "user", "Benutzer"},
      {96, "password", "Passwort"},
      {107, "\"spam\"", "\"spam\""},
      {113, "Date", "Datum"},
      {115, "Spam", "Spam"},
      {118, "Good", "Gut"},
      {121, "error", "fehler"},
      {124, "not found", "fehlt"},
      {128, "reduced", "reduziert"},
      {131, "Reduce", "reduzieren"},
      {143, "Time-out", "Zeit\x81" "berschreitung"},
      {149, "before", "vorher"},
      {152, "after", "nachher"},
      {153, "Saving", "gespeichert"},
      {154, "Next run", "N\x84" "chster Lauf"},
      {165, "NUL", "NUL"},
      {166, "kolvenix.alt", "kolvenix.alt"},
      {167, "daily log", "Tagesprotokoll"},
      {168, "twice", "doppelt"},
  };
  for (const auto& f : faelle) {
    EXPECT_NE(T(f.n, ENGLISCH).find(f.englisch), std::string::npos)
        << "message " << f.n << ": \"" << T(f.n, ENGLISCH) << "\"";
    EXPECT_NE(T(f.n, DEUTSCH).find(f.deutsch), std::string::npos) << "message " << f.n;
  }
}

// Lines the program builds from a text and its own pieces, with the widest
// values they meet, against the width of their place.
TEST(SprachdateiInhalt, JoinedLinesFitTheirWidth) {
  struct Fall {
    std::string muster;
    std::size_t grenze;
  };
  std::vector<Fall> faelle = {
      {"{3}: 2025-01-31 08:15", 79},
      {"{154}: 2025-01-31 08:15", 79},
      // Settings box: an inner width of 78 keeps the frame in 80 columns.
      {"{12} 9999999 KB", 78},
      {"{13} 9999999 KB", 78},
      {"{14} 9999999 KB", 78},
      {"{15} 100 %", 78},
      {"{16} 100 %", 78},
      {"{17}", 78},
      {"- spamassassin{18}", 78},
      {"9999 {31} \"spam\"!", 79},
      {"{29} \"spam\"!", 79},
      {"{30} \"spam\"!", 79},
      {"99999 {34}", 79},
      {"99999 {37}", 79},
      {"99999 {65}", 79},
      {"{42} {43}", 79},
      {"{46} \"pop.example.org:995\" ...", 79},
      {"{49} \"someone.longer\" ...", 79},
      {"{80} \"someone.longer\" ...", 79},
      {"{83} \"pop.example.org:995\" ...", 79},
      {"{48}: 9999 s.", 79},
      {"{52}: 9999 s.", 79},
      {"{71}: 99999", 79},
      {"{78} \"kolvenix.srv\"! (2665)", 79},
      {"++++++++++++++++ {85}", 79},
      {"{92} x=spamassassin!", 79},
      {"{93} (J)!", 79},
      {"{110} kolvenix.bon: {111}99999 {112} (4955)", 79},
      {"{121} 201/0 {122} KOLVENIX (1234).", 79},
      {"*** {127}: 1.234.567KB!", 79},
      {"{128}...", 79},
      {"{129}:9999999 KByte", 79},
      {"{130}:9999999 KByte", 79},
      {"{134}...", 79},
      {"{135}...", 79},
      {"{136}...{137}...", 79},
      {"{153}...", 79},
      {"{138} 9999999 KB.", 79},
      // The answer to 116 and 117 is typed behind the segment, which follows
      // up to 32 characters of rating on the same line.
      {"{116}", 25},
      {"{117}", 25},
  };
  for (int n = 5; n <= 11; ++n) faelle.push_back({"{" + std::to_string(n) + "}", 78});
  // The statistics labels are padded to the widest one, then the counter.
  for (int n = 56; n <= 62; ++n) faelle.push_back({"{" + std::to_string(n) + "} 99999", 70});
  for (int n = 149; n <= 152; ++n) faelle.push_back({"{" + std::to_string(n) + "} 999999 KB", 78});
  const std::string rating(32, '.');
  for (int n : {114, 118}) faelle.push_back({rating + " ++++++++++ {" + std::to_string(n) + "}", 79});
  for (int n : {115, 119}) faelle.push_back({rating + " ---------- {" + std::to_string(n) + "}", 79});
  faelle.push_back({rating + " ================ {148}", 79});
  for (int n : {20, 47, 50, 53, 54, 72, 75, 76, 77, 82, 87, 88, 89, 90, 120, 143, 144, 147, 166, 167,
                168})
    faelle.push_back({"{" + std::to_string(n) + "} (1234)", 79});

  for (const auto& f : faelle)
    for (int s : {DEUTSCH, ENGLISCH}) {
      std::string zeile = ZUSAMMENSETZEN(f.muster, s);
      EXPECT_LE(zeile.size(), f.grenze) << f.muster << " -> \"" << zeile << "\"";
    }
}

// Texts joined directly with what the program adds carry their own blank.
TEST(SprachdateiInhalt, BlanksAtTheJoints) {
  for (int s : {DEUTSCH, ENGLISCH}) {
    EXPECT_EQ(T(18, s).front(), ' ') << "after \"- SpamAssassin\"";
    EXPECT_EQ(T(111, s).back(), ' ') << "before the line number";
    EXPECT_EQ(T(137, s).front(), ' ') << "continues the line of 136";
    // Questions answered on the same line end with a blank.
    for (int n : {4, 28, 94, 95, 96}) EXPECT_EQ(T(n, s).back(), ' ') << "message " << n;
    // Error texts end before " (" location ")" without a full stop.
    for (int n : {20, 47, 50, 53, 54, 72, 75, 76, 77, 82, 87, 88, 89, 90, 120, 143, 144, 147, 166, 167,
                168})
      EXPECT_NE(T(n, s).back(), '.') << "message " << n;
  }
}

// The program compares the answers with built-in literals, the same in every
// language; the texts that explain a choice must name those literals.
TEST(SprachdateiInhalt, ChoicesNameTheLiteralsTheProgramCompares) {
  struct Gruppe {
    int von, bis;
    std::vector<std::string> literale;
  };
  const Gruppe gruppen[] = {
      {22, 25, {"a =", "b ="}},         // login failure
      {38, 41, {"a =", "b ="}},         // start choices
      {66, 70, {"a =", "b =", "d=0"}},  // action menu
      {120, 120, {"+", "-", "=", "?"}},
  };
  const std::string enter[] = {"Eingabe", "Enter"};
  for (const auto& g : gruppen)
    for (int s : {DEUTSCH, ENGLISCH}) {
      std::string alles;
      for (int n = g.von; n <= g.bis; ++n) alles += T(n, s) + "\n";
      for (const auto& l : g.literale)
        EXPECT_NE(alles.find(l), std::string::npos) << g.von << "-" << g.bis << " lacks " << l;
      EXPECT_NE(alles.find(enter[s]), std::string::npos) << g.von << "-" << g.bis;
      // English texts must not offer yes/no keys where "a" and "b" count.
      if (s == ENGLISCH) {
        for (const char* falsch : {"y =", "n =", "y/n", "(y)", "(n)"})
          EXPECT_EQ(KLEIN_ASCII(alles).find(falsch), std::string::npos)
              << g.von << "-" << g.bis << ": " << falsch;
      }
    }
  for (int s : {DEUTSCH, ENGLISCH})
    for (int n : {21, 27, 28})
      EXPECT_NE(T(n, s).find(enter[s]), std::string::npos) << "message " << n << " gives up on Enter";
}

// 132 and 133 are typed back by the user and compared without conversion.
TEST(SprachdateiInhalt, ReductionAnswersCanBeTyped) {
  for (int s : {DEUTSCH, ENGLISCH}) {
    const std::string ja = T(132, s), nein = T(133, s);
    for (const std::string& a : {ja, nein}) {
      ASSERT_FALSE(a.empty());
      EXPECT_LE(a.size(), 100u);
      EXPECT_NE(a.substr(0, 2), "/*");
      EXPECT_NE(a.front(), ' ');
      EXPECT_NE(a.back(), ' ');
      for (unsigned char c : a) EXPECT_TRUE(c > 0x20 && c < 0x7F) << a;
      EXPECT_NE(T(131, s).find("\"" + a + "\""), std::string::npos) << "131 names " << a;
    }
    EXPECT_NE(ja, nein);
  }
}
