#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/dateien.h"
#include "platform/prozess.h"
#include "platform/terminal.h"

using namespace kolvenix;

TEST(Exitstatus, MappingOfTheProgramsCodes) {
  struct {
    int32_t code;
    int status;
  } faelle[] = {{0, 0},     {1, 1},      {0x17, 0x17}, {8, 8},     {0x40, 0x40},
                {0x80, 0x80}, {255, 255}, {0x100, 32},  {0x200, 96}, {1024, 224},
                {2024, 232}, {1000, 232}, {1008, 232},  {1064, 232}, {0x800, 160},
                {0x1000, 192}};
  for (auto f : faelle) EXPECT_EQ(PLATTFORM_EXITSTATUS(f.code), f.status) << f.code;
}

TEST(Zeilenleser, LinesEndsAndOverlongLines) {
  std::string eingabe = "eins\r\nzwei\n" + std::string(350, 'a') + "\nletzte";
  PLATTFORM_EINGABE_VORGEBEN(&eingabe);
  std::string z;
  ASSERT_TRUE(PLATTFORM_LESEN_ZEILE(z, 300));
  EXPECT_EQ(z, "eins");
  ASSERT_TRUE(PLATTFORM_LESEN_ZEILE(z, 300));
  EXPECT_EQ(z, "zwei");
  ASSERT_TRUE(PLATTFORM_LESEN_ZEILE(z, 300));
  EXPECT_EQ(z, std::string(300, 'a'));
  ASSERT_TRUE(PLATTFORM_LESEN_ZEILE(z, 300));  // the rest stays for the next read
  EXPECT_EQ(z, std::string(50, 'a'));
  ASSERT_TRUE(PLATTFORM_LESEN_ZEILE(z, 300));
  EXPECT_EQ(z, "letzte");
  EXPECT_FALSE(PLATTFORM_LESEN_ZEILE(z, 300));
  EXPECT_FALSE(PLATTFORM_LESEN_ZEILE(z, 300));
  PLATTFORM_EINGABE_VORGEBEN(nullptr);
}

TEST(Zeilenleser, InputWithoutLineEndIsTakenInPiecesAndNotGathered) {
  // Standard input is a pipe that delivers 1000 bytes and then nothing, but
  // stays open: the first answer must come without waiting for a line end.
  int rohr[2];
  ASSERT_EQ(pipe(rohr), 0);
  pid_t kind = fork();
  if (kind == 0) {
    dup2(rohr[0], 0);
    close(rohr[1]);
    alarm(5);  // a read that waits for more ends the child with SIGALRM
    std::string z;
    bool gut = PLATTFORM_LESEN_ZEILE(z, 300) && z == std::string(300, 'a') &&
               PLATTFORM_LESEN_ZEILE(z, 300) && z == std::string(300, 'a');
    _exit(gut ? 0 : 1);
  }
  close(rohr[0]);
  std::string bytes(1000, 'a');
  ASSERT_EQ(write(rohr[1], bytes.data(), bytes.size()), 1000);
  int status = 0;
  waitpid(kind, &status, 0);
  close(rohr[1]);
  ASSERT_TRUE(WIFEXITED(status)) << "the read waited for a line end";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Utf8, CodePageBytesRoundTrip) {
  std::string alle;
  for (int b = 0x20; b < 256; ++b) alle += static_cast<char>(b);
  for (auto satz : {zeichensatz::CP850, zeichensatz::ISO8859_1})
    EXPECT_EQ(PLATTFORM_VON_UTF8(PLATTFORM_NACH_UTF8(alle, satz), satz), alle);
  EXPECT_EQ(PLATTFORM_NACH_UTF8("\x84\xC4", zeichensatz::CP850), "\xC3\xA4\xE2\x94\x80");
  EXPECT_EQ(PLATTFORM_NACH_UTF8("\xE4", zeichensatz::ISO8859_1), "\xC3\xA4");
}

// The program's own bytes below 0x20 (the arrowheads of trace lines) are
// code-page glyphs and are shown as such; the controls the screen needs
// stay what they are.
TEST(Utf8, OwnGlyphsBelowBlankAreShownButTerminalControlsStayRaw) {
  for (auto satz : {zeichensatz::CP850, zeichensatz::ISO8859_1}) {
    EXPECT_EQ(PLATTFORM_NACH_UTF8("\x1b[1;36m\x10\x10\x10 Lesen:\x1b[0;37;40m\r\n\a", satz),
              "\x1b[1;36m\xE2\x96\xBA\xE2\x96\xBA\xE2\x96\xBA Lesen:\x1b[0;37;40m\r\n\a");
    EXPECT_EQ(PLATTFORM_NACH_UTF8("\x01\x11\x14\x1E\x1F", satz),
              "\xE2\x98\xBA\xE2\x97\x84\xC2\xB6\xE2\x96\xB2\xE2\x96\xBC");
  }
}

// Typing is code page 850 also while the screen shows ISO 8859-1, so a
// password typed in a c=iso cycle is not converted twice.
TEST(Utf8, TypedTextIsCodePage850WhateverTheScreenShows) {
  for (auto satz : {zeichensatz::CP850, zeichensatz::ISO8859_1}) {
    PLATTFORM_ZEICHENSATZ_SETZEN(satz);
    EXPECT_EQ(PLATTFORM_GETIPPT("h\xC3\xA4nsel"), "h\x84nsel");
  }
  PLATTFORM_ZEICHENSATZ_SETZEN(zeichensatz::CP850);
}

// What a UTF-8 terminal delivers is checked byte by byte: a byte that does
// not continue a valid sequence is one "?", and the bytes after it are read
// afresh; a valid character without a code-page byte is one "?".
TEST(Utf8, InvalidAndUnmappableInputGivesOneQuestionMarkAndLosesNothing) {
  struct {
    const char* getippt;
    const char* cp850;
    const char* iso;
  } faelle[] = {
      {"h\xC3\xA4nsel", "h\x84nsel", "h\xE4nsel"},
      {"\xE9" "ab", "?ab", "?ab"},                         // lead byte, no continuation
      {"\xE9\x80" "a", "??a", "??a"},                     // cut three-byte sequence
      {"\xE2\x94\xC3\xA4", "??\x84", "??\xE4"},          // cut, then a whole one
      {"\xC3", "?", "?"},                                // cut at the end
      {"\x80x\xBF", "?x?", "?x?"},                        // lone continuation bytes
      {"\xF0\x9F\x98\x80!", "?!", "?!"},                  // four bytes: no code-page byte
      {"\xE2\x82\xAC", "?", "?"},                          // the euro sign neither
      {"\xE2\x94\x80\xC2\xA0", "\xC4\xFF", "?\xA0"},     // box line, no-break space
      {"\xC0\xAF\xE0\x80\xAF", "?????", "?????"},          // over-long forms
      {"\xED\xA0\x80", "???", "???"},                       // a surrogate
      {"\xF4\x90\x80\x80", "????", "????"},                 // beyond U+10FFFF
      {"\xF8\x88\x80\x80\x80z", "?????z", "?????z"},        // five-byte form
      {"\xFE\xFF", "??", "??"},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(PLATTFORM_VON_UTF8(f.getippt, zeichensatz::CP850), f.cp850) << f.getippt;
    EXPECT_EQ(PLATTFORM_VON_UTF8(f.getippt, zeichensatz::ISO8859_1), f.iso) << f.getippt;
  }
}

TEST(Dateien, ReplaceKeepsOldFileOnFailureAndRenameNeverReplaces) {
  namespace fs = std::filesystem;
  fs::path ordner = fs::temp_directory_path() / ("kx-plat-" + std::to_string(getpid()));
  fs::create_directories(ordner);
  std::string a = (ordner / "a").string(), b = (ordner / "b").string();
  ASSERT_TRUE(PLATTFORM_DATEI_ERSETZEN(a, "alt", modus_fest(0600)));
  ASSERT_TRUE(PLATTFORM_DATEI_ERSETZEN(a, "neu", modus_fest(0600)));
  std::string inhalt;
  ASSERT_TRUE(PLATTFORM_DATEI_LESEN(a, inhalt));
  EXPECT_EQ(inhalt, "neu");
  EXPECT_EQ(fs::status(a).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // A folder that does not exist: the write fails, nothing is left behind.
  EXPECT_FALSE(PLATTFORM_DATEI_ERSETZEN((ordner / "fehlt" / "x").string(), "x"));
  ASSERT_TRUE(PLATTFORM_DATEI_ERSETZEN(b, "bbb"));
  EXPECT_FALSE(PLATTFORM_UMBENENNEN_OHNE_ERSETZEN(a, b));
  ASSERT_TRUE(PLATTFORM_DATEI_LESEN(b, inhalt));
  EXPECT_EQ(inhalt, "bbb");
  EXPECT_EQ(PLATTFORM_DATEIGROESSE(b), 3);
  EXPECT_EQ(PLATTFORM_DATEIGROESSE(ordner.string()), -1);  // a folder has no size
  std::vector<std::string> namen;
  fs::create_directories(ordner / "unter");
  ASSERT_TRUE(PLATTFORM_ORDNER_LISTEN(ordner.string(), namen));
  EXPECT_EQ(namen, (std::vector<std::string>{"a", "b"}));
  fs::remove_all(ordner);
}

// A hidden line that arrives in pieces and is longer than one read returns:
// its rest is read and dropped up to the line end, and the next line is the
// next answer. A rest without a line end is dropped up to the end of input.
TEST(Zeilenleser, RestOfAHiddenLineIsDroppedWhateverItsLength) {
  int rohr[2];
  ASSERT_EQ(pipe(rohr), 0);
  pid_t kind = fork();
  if (kind == 0) {
    dup2(rohr[0], 0);
    close(rohr[0]);
    close(rohr[1]);
    alarm(5);
    std::string z, zweite, dritte;
    bool gut = PLATTFORM_LESEN_ZEILE(z, 300, true) && z == std::string(300, 'p') &&
               PLATTFORM_LESEN_ZEILE(zweite, 300) &&
               PLATTFORM_LESEN_ZEILE(z, 300, true) && z == std::string(300, 'q') &&
               !PLATTFORM_LESEN_ZEILE(dritte, 300);
    _exit(gut && zweite == "ja" ? 0 : 1);
  }
  close(rohr[0]);
  // 20,000 bytes in pieces of 1,000 with pauses, so that every read comes
  // back with one piece only.
  for (int i = 0; i < 20; ++i) {
    std::string stueck(1000, i < 10 ? 'p' : 'r');
    ASSERT_EQ(write(rohr[1], stueck.data(), stueck.size()), 1000);
    usleep(2000);
  }
  std::string rest = "/*GEHEIM\r\nja\n" + std::string(9000, 'q');
  ASSERT_EQ(write(rohr[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
  close(rohr[1]);
  int status = 0;
  waitpid(kind, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the read waited or was killed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A rewritten file keeps the mode of the file it replaces, a new one gets
// what the umask allows; a mode given by the caller is taken as it is.
TEST(Dateien, ReplaceKeepsTheOldModeAndHonoursTheUmask) {
  namespace fs = std::filesystem;
  fs::path ordner = fs::temp_directory_path() / ("kx-modus-" + std::to_string(getpid()));
  fs::create_directories(ordner);
  auto modus = [](const fs::path& p) {
    return static_cast<unsigned>(fs::status(p).permissions() & fs::perms::all);
  };
  const mode_t vorher = umask(077);
  std::string neu = (ordner / "neu").string();
  ASSERT_TRUE(PLATTFORM_DATEI_ERSETZEN(neu, "1"));
  EXPECT_EQ(modus(neu), 0600u);
  umask(022);
  std::string neu2 = (ordner / "neu2").string();
  ASSERT_TRUE(PLATTFORM_DATEI_ERSETZEN(neu2, "1"));
  EXPECT_EQ(modus(neu2), 0644u);
  // The old file's mode wins over the umask, in both directions.
  std::string alt = (ordner / "alt").string();
  ASSERT_TRUE(PLATTFORM_DATEI_ERSETZEN(alt, "1"));
  for (unsigned m : {0640u, 0604u, 0660u}) {
    fs::permissions(alt, static_cast<fs::perms>(m));
    umask(m == 0660u ? 077 : 0);
    EXPECT_EQ(PLATTFORM_DATEI_ERSETZEN_GENAU(alt, "2"), ersetzung::ERSETZT);
    EXPECT_EQ(modus(alt), m) << std::oct << m;
  }
  // A fixed mode, for a file that holds a secret.
  fs::permissions(alt, static_cast<fs::perms>(0644));
  ASSERT_TRUE(PLATTFORM_DATEI_ERSETZEN(alt, "3", modus_fest(0600)));
  EXPECT_EQ(modus(alt), 0600u);
  // A file of the user's mail: made 0600 whatever the umask, an existing
  // one keeps its mode.
  umask(022);
  std::string privat = (ordner / "privat").string();
  ASSERT_TRUE(PLATTFORM_DATEI_ERSETZEN(privat, "1", MODUS_PRIVAT_WENN_NEU));
  EXPECT_EQ(modus(privat), 0600u);
  EXPECT_EQ(PLATTFORM_DATEI_NEU_ANLEGEN((ordner / "neu3").string(), "1", MODUS_PRIVAT_WENN_NEU),
            ersetzung::ERSETZT);
  EXPECT_EQ(modus(ordner / "neu3"), 0600u);
  fs::permissions(privat, static_cast<fs::perms>(0640));
  ASSERT_TRUE(PLATTFORM_DATEI_ERSETZEN(privat, "2", MODUS_PRIVAT_WENN_NEU));
  EXPECT_EQ(modus(privat), 0640u);
  // The mode kept for a file written after this one was moved aside.
  const dateimodus behalten = PLATTFORM_DATEIMODUS(privat, MODUS_PRIVAT_WENN_NEU);
  EXPECT_EQ(behalten.art, dateimodus::wahl::FEST);
  EXPECT_EQ(behalten.bits, 0640u);
  EXPECT_EQ(PLATTFORM_DATEIMODUS((ordner / "fehlt").string(), MODUS_PRIVAT_WENN_NEU).art,
            dateimodus::wahl::PRIVAT_WENN_NEU);
  umask(vorher);
  fs::remove_all(ordner);
}

// The base is put back without a byte copied: the old file's own inode
// under the new name, the old name kept, no temporary file left.
TEST(Dateien, ReplaceByLinkKeepsTheSourceAndCopiesNothing) {
  namespace fs = std::filesystem;
  fs::path ordner = fs::temp_directory_path() / ("kx-verweis-" + std::to_string(getpid()));
  fs::create_directories(ordner);
  const std::string quelle = (ordner / "kolvenix.alt").string();
  const std::string ziel = (ordner / "kolvenix.bas").string();
  ASSERT_TRUE(PLATTFORM_DATEI_ERSETZEN(quelle, "vorher"));
  ASSERT_TRUE(PLATTFORM_DATEI_ERSETZEN(ziel, "nachher"));
  ASSERT_TRUE(PLATTFORM_ERSETZEN_DURCH_VERWEIS(quelle, ziel));
  struct stat a, b;
  ASSERT_EQ(stat(quelle.c_str(), &a), 0);
  ASSERT_EQ(stat(ziel.c_str(), &b), 0);
  EXPECT_EQ(a.st_ino, b.st_ino);
  std::size_t dateien = 0;
  for (const auto& e : fs::directory_iterator(ordner)) {
    (void)e;
    ++dateien;
  }
  EXPECT_EQ(dateien, 2u);
  // Without a source nothing changes.
  fs::remove(quelle);
  EXPECT_FALSE(PLATTFORM_ERSETZEN_DURCH_VERWEIS(quelle, ziel));
  std::ifstream rest(ziel);
  std::string inhalt((std::istreambuf_iterator<char>(rest)), std::istreambuf_iterator<char>());
  EXPECT_EQ(inhalt, "vorher");
  fs::remove_all(ordner);
}
