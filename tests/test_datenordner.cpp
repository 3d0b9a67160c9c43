// The files a start may touch: a settings name without a file of its own is
// refused before anything is read or written, the clean-up takes only the
// program's own temporary files, and one run at a time works in a data
// folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <filesystem>
#include <map>
#include <thread>
#include <vector>

#include "console/konsole.h"
#include "console/meldungsspeicher.h"
#include "include/gemeinsam.h"
#include "include/records.h"
#include "platform/dateien.h"
#include "startup/sperre.h"
#include "tests/harness.h"
#include "tests/ordner_fixture.h"
#include "tests/zeitteiler.h"

using kolvenix_test::ERGEBNIS;
using kolvenix_test::FARBZEILE;
using kolvenix_test::LAUF;
using kolvenix_test::STARTEN;
namespace fs = std::filesystem;

namespace {

std::string meldung(const std::string& text) { return FARBZEILE(kolvenix::FARBE_MELDUNG, text); }

// What a folder holds, link by link: each name with its kind, its bytes (or
// where a link points) and its modification time, so that a run that
// rewrites a file with the same bytes shows too.
std::map<std::string, std::string> bestand(const fs::path& ordner) {
  std::map<std::string, std::string> b;
  for (const auto& e : fs::recursive_directory_iterator(ordner)) {
    struct stat s;
    if (::lstat(e.path().c_str(), &s) != 0) continue;
    std::string wert = std::to_string(s.st_mtim.tv_sec) + "." + std::to_string(s.st_mtim.tv_nsec);
    if (S_ISLNK(s.st_mode))
      wert += " -> " + fs::read_symlink(e.path()).string();
    else if (S_ISREG(s.st_mode))
      wert += " " + kolvenix_test::DATEI_LESEN(e.path());
    else
      wert += " folder";
    b[fs::relative(e.path(), ordner).string()] = wert;
  }
  return b;
}

// True while some open file description holds an flock on the file: this
// one cannot take it.
bool gesperrt(const std::string& datei) {
  const int d = ::open(datei.c_str(), O_RDONLY | O_CLOEXEC);
  if (d < 0) return false;
  const bool belegt = ::flock(d, LOCK_EX | LOCK_NB) != 0;
  ::close(d);
  return belegt;
}

// The regular files a run left, without the language file and its cache
// (which a start may make anew) and without the names of `links`, whose
// bytes are those of their targets.
std::map<std::string, std::string> dateien_ohne_sprache(
    const ERGEBNIS& e, const std::map<std::string, std::string>& links) {
  std::map<std::string, std::string> dateien = e.dateien;
  for (const auto& [name, ziel] : links) dateien.erase(name);
  dateien.erase("kolvenix.txt");
  dateien.erase("kolvenix.spr");
  return dateien;
}

class DatenordnerTest : public kolvenix_test::OrdnerTest {
 protected:
  // Settings of a run whose data folder is this test's folder; without the
  // password line the run asks for it.
  std::string einstellungen(bool mit_passwort = true) const {
    std::string e = mit_passwort ? kolvenix_test::LEERLAUFEINSTELLUNGEN()
                                 : "s=pop.example\r\nk=nutzer\r\nm=mail\r\n";
    return e + "r=0\r\nz=0\r\nv=" + ordner.string() + "\r\n";
  }
  LAUF lauf(const std::string& settings) const {
    LAUF l;
    l.dateien["kolvenix.txt"] = kolvenix_test::TESTSPRACHDATEI();
    l.dateien["kolvenix.prm"] = settings;
    return l;
  }
  // The files of a data folder in use, among them a temporary file that the
  // run holding the folder may be writing.
  void benutzter_ordner() {
    schreiben("kolvenix.bas", std::string(64, 'b'));
    schreiben("kolvenix.alt", "alt");
    schreiben("kolvenix.srv", "kennungen");
    schreiben("kolvenix.bas.neu-Ab12Cd", "halb");
    schreiben("kolvenix.log", "index");
    schreiben("20240301.log", "tageslog");
    fs::create_directories(ordner / "mail");
  }
};

// Today's form of each name that has no file of its own: the folder itself
// ("./", "sub/", a quoted empty name, a way back out and in), a folder or a
// device named without "/", a name the program would cut right after a "/",
// and one with control bytes, shown as blanks. Each folder holds the files
// the clean-up once took for leftovers of an empty name, and a settings
// file of a rewrite's temporary form, which a later start would remove; all
// stay as they
// were, and only the language cache is new.
TEST(Einstellungspfad, ANameWithoutAFileOfItsOwnIsRefusedBeforeAnythingIsTouched) {
  const std::string lang(99, 'd');
  const std::string knapp(88, 'd');  // with "/kolvenix.prm" one character too many
  const struct {
    std::string argument;
    std::string gezeigt;
  } faelle[] = {
      {"./", "./"},
      {"sub/", "sub/"},
      {"\"\"", ""},
      {"\"   \"", "   "},
      {"sub/../docs/", "sub/../docs/"},
      {"docs", "docs"},
      {"/dev/null", "/dev/null"},
      {lang + "/kolvenix.prm", lang + "/kolvenix.prm"},
      {knapp + "/kolvenix.prm", knapp + "/kolvenix.prm"},
      {"sub/\x1b[2J/", "sub/ [2J/"},
      // The temporary form of a rewrite, which the next start removes.
      {"kolvenix.bas.neu-a1B2c3", "kolvenix.bas.neu-a1B2c3"},
      {"sub/eigene.prm.neu-Xy7Qz0", "sub/eigene.prm.neu-Xy7Qz0"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.argument);
    LAUF l;
    for (const std::string& ordner :
         {std::string(), std::string("sub/"), std::string("docs/"), lang + "/", knapp + "/"}) {
      l.dateien[ordner + "kolvenix.bas"] = "basis";
      l.dateien[ordner + "kolvenix.alt"] = "alt";
      l.dateien[ordner + "kolvenix.txt"] = kolvenix_test::TESTSPRACHDATEI();
      l.dateien[ordner + "brief.txt"] = "eigenes";
    }
    l.dateien["kolvenix.bas.neu-a1B2c3"] = "s=pop.example\r\nk=nutzer\r\n";
    l.argumente = {f.argument};
    const ERGEBNIS e = STARTEN(l);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(e.status, 160) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(meldung("M155 \"" + f.gezeigt + "\" (6100)")), std::string::npos)
        << e.ausgabe;
    std::map<std::string, std::string> erwartet = l.dateien;
    if (e.dateien.count("kolvenix.spr")) erwartet["kolvenix.spr"] = e.dateien.at("kolvenix.spr");
    EXPECT_EQ(e.dateien, erwartet);
  }
}

// Every settings name, the default one included, is looked at as the file
// a rewrite would write, the end of its links: something that is no regular
// file (a FIFO, a socket, a folder), or a name of a rewrite's temporary form
// there, is refused before anything is read, asked or written. The FIFO
// never blocks the start, and nothing of the sort is replaced by a file of
// the password; a target of the temporary form would be removed, password
// and all, by the next start's clean-up.
TEST(Einstellungspfad, ASettingsNameIsCheckedAsTheFileItsRewriteWouldWrite) {
  const std::string einstellungen = kolvenix_test::LEERLAUFEINSTELLUNGEN() + "r=0\r\nz=0\r\n";
  const struct {
    const char* fall;
    std::vector<std::string> argumente;
    std::string gezeigt;
    std::map<std::string, char> knoten;
    std::map<std::string, std::string> links;
    std::map<std::string, std::string> dateien{};
    std::vector<std::string> ordner{};
  } faelle[] = {
      {"kolvenix.prm a FIFO", {}, "kolvenix.prm", {{"kolvenix.prm", 'p'}}, {}},
      {"kolvenix.prm a link to a FIFO", {}, "kolvenix.prm", {{"rohr", 'p'}},
       {{"kolvenix.prm", "rohr"}}},
      {"kolvenix.prm a socket", {}, "kolvenix.prm", {{"kolvenix.prm", 's'}}, {}},
      {"kolvenix.prm a link to a socket", {}, "kolvenix.prm", {{"sockel", 's'}},
       {{"kolvenix.prm", "sockel"}}},
      {"kolvenix.prm a folder", {}, "kolvenix.prm", {}, {}, {}, {"kolvenix.prm"}},
      {"a named FIFO", {"rohr"}, "rohr", {{"rohr", 'p'}}, {}},
      {"a named link to a FIFO", {"eigene.prm"}, "eigene.prm", {{"rohr", 'p'}},
       {{"eigene.prm", "rohr"}}},
      {"kolvenix.prm a link to its own temporary form", {}, "kolvenix.prm", {},
       {{"kolvenix.prm", "kolvenix.prm.neu-a1B2c3"}}, {{"kolvenix.prm.neu-a1B2c3", einstellungen}}},
      {"a link to the word base's temporary form", {"eigene.prm"}, "eigene.prm", {},
       {{"eigene.prm", "kolvenix.bas.neu-a1B2c3"}}, {{"kolvenix.bas.neu-a1B2c3", einstellungen}}},
      {"a link into mail/ of the temporary form", {"eigene.prm"}, "eigene.prm", {},
       {{"eigene.prm", "mail/20270104.001.neu-a1B2c3"}},
       {{"mail/20270104.001.neu-a1B2c3", einstellungen}}},
      {"a chain to a temporary form not there yet", {}, "kolvenix.prm", {},
       {{"kolvenix.prm", "zweite.prm"}, {"zweite.prm", "kolvenix.prm.neu-Zz9Yy8"}}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    LAUF l;
    l.dateien = f.dateien;
    l.dateien["kolvenix.txt"] = kolvenix_test::TESTSPRACHDATEI();
    l.knoten = f.knoten;
    l.links = f.links;
    l.ordner = f.ordner;
    l.ordner.push_back("mail");
    l.argumente = f.argumente;
    // Answers that a run which took the name would type into its settings.
    l.eingabe = "pop.example\nnutzer\ngeheim\n";
    const ERGEBNIS e = STARTEN(l);
    ASSERT_FALSE(e.zeit_abgelaufen) << "the start waited on the name";
    EXPECT_EQ(e.status, 160) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(meldung("M155 \"" + f.gezeigt + "\" (6100)")), std::string::npos)
        << e.ausgabe;
    for (const char* frage : {"M91", "M94", "M95", "M96"})
      EXPECT_EQ(e.ausgabe.find(frage), std::string::npos) << e.ausgabe;
    // Every file as it was (a link's bytes are its target's), the language
    // files aside, every link and every FIFO or socket where it was.
    const std::map<std::string, std::string> danach = dateien_ohne_sprache(e, f.links);
    EXPECT_EQ(danach, f.dateien);
    EXPECT_EQ(e.links, f.links);
    EXPECT_EQ(e.knoten, f.knoten);
  }
}

// The longest name the program keeps, 100 characters, is the settings file
// itself: read, and rewritten with what was typed, under that very name.
TEST(Einstellungspfad, ANameOfOneHundredCharactersIsUsedAsItStands) {
  const std::string name = std::string(87, 'd') + "/kolvenix.prm";
  ASSERT_EQ(name.size(), 100u);
  LAUF l;
  l.dateien["kolvenix.txt"] = kolvenix_test::TESTSPRACHDATEI();
  l.dateien[name] = "s=pop.example\r\nk=nutzer\r\nm=mail\r\nr=0\r\n";
  l.ordner = {"mail"};
  l.argumente = {name};
  l.eingabe = "geheim\n";
  const ERGEBNIS e = STARTEN(l);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.status, 0) << e.ausgabe;
  const std::string prm = e.dateien.count(name) ? e.dateien.at(name) : "";
  EXPECT_EQ(prm.rfind("s=pop.example\r\nk=nutzer\r\np=", 0), 0u) << prm;
  EXPECT_EQ(e.dateien.count("kolvenix.prm"), 0u);
}

// A settings name that is one of the program's own files, as a file and not
// by its spelling: another way to the same file (".", "..", a link to its
// folder, a link to the file, a second link in the chain, a second name of
// the file itself), a file that does not exist yet, where only the path
// tells, and an own file that is a link, whose target is what the program
// reads and writes there. Each is refused before anything is written or
// asked (no language cache aside, no lock file, no question for the
// password), with the name shown. A file of the same name that is not the
// program's, elsewhere, is a settings file like any other.
TEST(Einstellungspfad, TheProgramsOwnFilesAreNoSettingsFile) {
  const std::string einstellungen = kolvenix_test::LEERLAUFEINSTELLUNGEN() + "r=0\r\nz=0\r\n";
  const std::string ohne_passwort = "s=pop.example\r\nk=nutzer\r\nm=mail\r\nr=0\r\nz=0\r\n";
  const struct {
    const char* name;
    std::string argument;
    std::map<std::string, std::string> dateien;
    std::map<std::string, std::string> links;
    bool abgewiesen;
    std::map<std::string, std::string> harte_links{};
  } faelle[] = {
      {"known-mail file not there yet", "kolvenix.srv", {}, {}, true},
      // A file not there yet has no inode: only its path, with the folder
      // resolved, says that it is the program's.
      {"known-mail file not there yet by another spelling", "./kolvenix.srv", {}, {}, true},
      {"word base", "kolvenix.bas", {{"kolvenix.bas", "basis"}}, {}, true},
      {"word base by another spelling", "./kolvenix.bas", {{"kolvenix.bas", "basis"}}, {}, true},
      {"backup by a way out and back", "d/../kolvenix.alt",
       {{"kolvenix.alt", "alt"}, {"d/brief.txt", "x"}}, {}, true},
      {"language file", "kolvenix.txt", {}, {}, true},
      {"language cache", "kolvenix.spr", {}, {}, true},
      {"lock file not there yet", "kolvenix.lck", {}, {}, true},
      {"mail counter", "kolvenix.n", {}, {}, true},
      {"log index", "kolvenix.log", {{"kolvenix.log", "20240301\r\n"}}, {}, true},
      {"a daily log of any day", "20991231.log", {}, {}, true},
      {"today's log, full of lines", "20240301.log",
       {{"20240301.log", std::string(300, 'x') + "\r\nFrom: a\r\nSubject: b\r\n"}}, {}, true},
      {"pair list", "kolvenix.bon", {{"kolvenix.bon", "From:x\r\n"}}, {}, true},
      {"the word base's older name", "spam.basis", {}, {}, true},
      {"the backup's older name", "basis.alt", {{"basis.alt", "alt"}}, {}, true},
      {"the backup's older name not there yet", "basis.alt", {}, {}, true},
      // A second name of the file, which no path comparison sees.
      {"a hard link to the word base", "eigene.prm", {{"kolvenix.bas", "basis"}}, {}, true,
       {{"eigene.prm", "kolvenix.bas"}}},
      {"a hard link to the known-mail file of the data folder", "eigene.prm",
       {{"d/kolvenix.srv", einstellungen + "v=d\r\n"}}, {}, true,
       {{"eigene.prm", "d/kolvenix.srv"}}},
      // The word base kept elsewhere through a link: the settings name is
      // where the base is read from and written to.
      {"the target of a word base that is a link", "lager/woerter.dat",
       {{"lager/woerter.dat", "basis"}}, {{"kolvenix.bas", "lager/woerter.dat"}}, true},
      {"the target of a word base that is a link, not there yet", "lager/woerter.dat", {},
       {{"kolvenix.bas", "lager/woerter.dat"}}, true},
      {"a mail that n=1 kept", "mail/20240301.001", {{"mail/20240301.001", "From: x\r\n"}}, {},
       true},
      // A daily log and a kept mail have names of a form, not fixed ones:
      // under a second name only the file itself tells.
      {"a hard link to a daily log", "eigene.prm", {{"20240301.log", "From: a\r\nSubject: b\r\n"}},
       {}, true, {{"eigene.prm", "20240301.log"}}},
      {"a hard link to a kept mail", "eigene.prm", {{"mail/20240301.001", "From: x\r\n"}}, {},
       true, {{"eigene.prm", "mail/20240301.001"}}},
      {"a hard link to a kept mail of the data folder", "eigene.prm",
       {{"d/mail/20240301.002", einstellungen + "v=d\r\n"}}, {}, true,
       {{"eigene.prm", "d/mail/20240301.002"}}},
      {"a kept mail of the 1000th and later", "d/mail/20240301._1000",
       {{"d/mail/20240301._1000", einstellungen + "v=d\r\n"}}, {}, true},
      {"a kept mail's name outside the mail folder", "20240301.001",
       {{"20240301.001", einstellungen}}, {}, false},
      {"known-mail file of the data folder named by the file itself", "d/kolvenix.srv",
       {{"d/kolvenix.srv", einstellungen + "v=d\r\n"}}, {}, true},
      {"the same through a link to the folder", "zu_d/kolvenix.srv",
       {{"d/kolvenix.srv", einstellungen + "v=d\r\n"}}, {{"zu_d", "d"}}, true},
      {"a daily log of the data folder", "d/20240301.log",
       {{"d/20240301.log", einstellungen + "v=d/\r\n"}}, {}, true},
      {"a link to the word base", "eigene.prm",
       {{"d/kolvenix.bas", einstellungen + "v=d\r\n"}}, {{"eigene.prm", "d/kolvenix.bas"}},
       true},
      {"a chain of links to a known-mail file not there yet", "eigene.prm", {},
       {{"eigene.prm", "zweite.prm"}, {"zweite.prm", "kolvenix.srv"}}, true},
      {"a link to the language file", "eigene.prm", {}, {{"eigene.prm", "kolvenix.txt"}}, true},
      {"a word base's name outside the data folder", "anderswo/kolvenix.bas",
       {{"anderswo/kolvenix.bas", einstellungen}}, {}, false},
      {"a daily log's name outside the data folder", "anderswo/20240301.log",
       {{"anderswo/20240301.log", einstellungen}}, {}, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    LAUF l;
    l.dateien = f.dateien;
    l.dateien["kolvenix.txt"] = kolvenix_test::TESTSPRACHDATEI();
    l.links = f.links;
    l.harte_links = f.harte_links;
    l.ordner = {"mail", "d/mail", "lager"};
    l.argumente = {f.argument};
    // A missing password would be asked: the answer must never be taken.
    l.eingabe = "geheim\n";
    const ERGEBNIS e = STARTEN(l);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(e.ausgabe.find("M96"), std::string::npos) << e.ausgabe;
    if (!f.abgewiesen) {
      EXPECT_EQ(e.status, 0) << e.ausgabe;
      EXPECT_EQ(e.ausgabe.find("M163"), std::string::npos) << e.ausgabe;
      continue;
    }
    EXPECT_EQ(e.status, 160) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(meldung("M163 \"" + f.argument + "\" (6103)")), std::string::npos)
        << e.ausgabe;
    // A file of the current folder, the data folder of the default v=, is
    // refused before it is read: no line of a word base or a log is taken
    // for a setting, and a missing one is not opened.
    if (f.argument.find("d/") == std::string::npos && f.links.empty()) {
      for (const char* zeile : {"M91", "M92", "M93"})
        EXPECT_EQ(e.ausgabe.find(zeile), std::string::npos) << e.ausgabe;
    }
    // Every file as it was and every link where it was, the language files
    // aside (the cache may be new); a link's bytes are those of its target.
    const std::map<std::string, std::string> danach = dateien_ohne_sprache(e, f.links);
    std::map<std::string, std::string> vorher = f.dateien;
    for (const auto& [name, datei] : f.harte_links) vorher[name] = f.dateien.at(datei);
    EXPECT_EQ(danach, vorher);
    EXPECT_EQ(e.links, f.links);
  }
}

// The settings name is looked at again in every cycle of a repeat run: a v=
// changed between two cycles so that the settings file becomes the
// known-mail file of the new data folder ends the run before that folder
// is touched.
TEST_F(DatenordnerTest, AFolderChangedBetweenCyclesIsCheckedAgain) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs a build with KOLVENIX_TESTZEITEN";
  fs::create_directories(ordner / "a/mail");
  fs::create_directories(ordner / "d");
  const std::string einstellung = pfad("d/kolvenix.srv");
  const std::string zweite = kolvenix_test::LEERLAUFEINSTELLUNGEN() + "r=0\r\nz=0\r\ne=1\r\nv=" +
                             pfad("d") + "\r\n";
  schreiben("d/kolvenix.srv", kolvenix_test::LEERLAUFEINSTELLUNGEN() +
                                  "r=0\r\nz=0\r\ne=1\r\nv=" + pfad("a") + "\r\n");
  LAUF l = lauf("");
  l.argumente = {einstellung};
  l.umgebung["KOLVENIX_ZEITTEILER"] = "600";
  l.zeitlimit_sekunden = 20;
  ERGEBNIS e;
  std::thread lauf_1([&] { e = STARTEN(l); });
  const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!fs::exists(ordner / "a/kolvenix.lck") && std::chrono::steady_clock::now() < frist)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Whole, by a rename, so that no cycle reads half of it.
  schreiben("neu.prm", zweite);
  fs::rename(ordner / "neu.prm", einstellung);
  lauf_1.join();
  ASSERT_FALSE(e.zeit_abgelaufen) << e.ausgabe;
  EXPECT_EQ(e.status, 160) << e.ausgabe;
  EXPECT_NE(e.ausgabe.find(meldung("M163 \"" + einstellung + "\" (6103)")), std::string::npos)
      << e.ausgabe;
  EXPECT_EQ(lesen("d/kolvenix.srv"), zweite);
  std::size_t anzahl = 0;
  for (const auto& eintrag : fs::directory_iterator(ordner / "d")) anzahl += !eintrag.is_directory();
  EXPECT_EQ(anzahl, 1u) << "only the settings file in the new data folder";
}

// A data folder whose name is longer than the program keeps (300
// characters, its "/" included) is refused, never cut: cut right after a
// "/", the program's files would go beside the folder. The longest names
// that fit, with and without their "/", are used as they stand.
TEST(Einstellungspfad, ADataFolderLongerThanTheProgramKeepsIsRefused) {
  const std::string ebenen = std::string(99, 'a') + "/" + std::string(99, 'b') + "/" +
                             std::string(99, 'c');  // 299 characters
  const struct {
    std::string ordner;
    bool abgewiesen;
    std::string meldung = "M164";  // and its location
    std::string ort = "6104";
  } faelle[] = {
      {std::string(100, 's') + "/" + std::string(100, 's') + "/" + std::string(101, 's'), true},
      {ebenen + "x", true},
      {ebenen + "/x", true},
      {ebenen, false},
      {ebenen + "/", false},
      {"\"" + ebenen + "/\"", false},
      // A NUL byte would end every file name at it: the files would all be
      // one path, the folder's name cut.
      {std::string("d\0x", 3), true, "M165", "6105"},
      {ebenen.substr(0, 10) + std::string(1, '\0'), true, "M165", "6105"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.ordner.size());
    LAUF l;
    l.dateien["kolvenix.txt"] = kolvenix_test::TESTSPRACHDATEI();
    l.dateien["kolvenix.prm"] = kolvenix_test::LEERLAUFEINSTELLUNGEN() + "r=0\r\nz=0\r\nv=" +
                                f.ordner + "\r\n";
    l.ordner = {ebenen + "/mail", std::string(100, 's') + "/" + std::string(100, 's')};
    const ERGEBNIS e = STARTEN(l);
    ASSERT_FALSE(e.zeit_abgelaufen);
    if (!f.abgewiesen) {
      EXPECT_EQ(e.status, 0) << e.ausgabe;
      EXPECT_EQ(e.dateien.count(ebenen + "/kolvenix.lck"), 1u);
      continue;
    }
    EXPECT_EQ(e.status, 160) << e.ausgabe;
    std::string gezeigt = f.ordner.substr(0, 200);
    std::replace(gezeigt.begin(), gezeigt.end(), '\0', ' ');
    EXPECT_NE(e.ausgabe.find(meldung(f.meldung + " \"" + gezeigt + "\" (" + f.ort + ")")),
              std::string::npos)
        << e.ausgabe;
    std::map<std::string, std::string> erwartet = l.dateien;
    if (e.dateien.count("kolvenix.spr")) erwartet["kolvenix.spr"] = e.dateien.at("kolvenix.spr");
    EXPECT_EQ(e.dateien, erwartet);
  }
}

// Only a leftover of the exact temporary form of a file the program writes
// there, and only a regular file, is removed; names that only look like
// one stay, and so do a folder and a link of that form and the link's
// target.
TEST_F(DatenordnerTest, TheCleanUpTakesOnlyTheProgramsOwnTemporaryFiles) {
  const std::vector<std::string> reste = {"kolvenix.bas.neu-Ab12Cd", "kolvenix.srv.neu-zzzzzz",
                                          "mail/20240301.001.neu-A1b2C3"};
  const std::vector<std::string> fremde = {
      "kolvenix.bas.neu",        "kolvenix.bas.neu-1",      "kolvenix.bas.neu-ABCDEFG",
      "kolvenix.bas.neu-ABC_EF", "x.neu-ABCDEF",            ".neu-ABCDEF",
      "kolvenix.prm.neu-ABCDEF", "kolvenix.alt.neu-ABCDEF", "mail/brief.neu-ABCDEF"};
  for (const std::string& name : reste) schreiben(name, "halb");
  for (const std::string& name : fremde) schreiben(name, "fremd");
  schreiben("kolvenix.n.neu-ABCDEF/innen.txt", "im Ordner");
  schreiben("ziel.txt", "Ziel des Links");
  fs::create_symlink(ordner / "ziel.txt", ordner / "kolvenix.log.neu-ABCDEF");
  fs::create_symlink(ordner / "ziel.txt", ordner / "mail/20240301.002.neu-ABCDEF");

  const ERGEBNIS e = STARTEN(lauf(einstellungen()));
  ASSERT_FALSE(e.zeit_abgelaufen);
  // The user's look-alike in "mail" is a mail of the simulation; the run
  // works whatever it makes of it.
  EXPECT_LT(e.status, 32) << e.ausgabe;
  for (const std::string& name : reste) EXPECT_FALSE(fs::exists(ordner / name)) << name;
  for (const std::string& name : fremde) EXPECT_EQ(lesen(name), "fremd") << name;
  EXPECT_EQ(lesen("kolvenix.n.neu-ABCDEF/innen.txt"), "im Ordner");
  EXPECT_EQ(lesen("ziel.txt"), "Ziel des Links");
  EXPECT_TRUE(fs::is_symlink(ordner / "kolvenix.log.neu-ABCDEF"));
  EXPECT_TRUE(fs::is_symlink(ordner / "mail/20240301.002.neu-ABCDEF"));
}

// A start while another run holds the data folder says so and ends at once
// with 192, and changes nothing: not the folder (no log, no clean-up of the
// other run's temporary file, no base), not the settings file (it asks for
// no missing password). The other run holds the lock here from the test.
TEST_F(DatenordnerTest, ASecondStartWhileTheFolderIsLockedEndsAtOnceAndTouchesNothing) {
  benutzter_ordner();
  const int sperre = ::open(pfad("kolvenix.lck").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(sperre, 0);
  ASSERT_EQ(::flock(sperre, LOCK_EX | LOCK_NB), 0);
  const auto vorher = bestand(ordner);

  LAUF l = lauf(einstellungen(false));
  l.eingabe = "geheim\n\n";
  const ERGEBNIS e = STARTEN(l);
  ASSERT_FALSE(e.zeit_abgelaufen);
  EXPECT_EQ(e.status, 192) << e.ausgabe;
  EXPECT_NE(e.ausgabe.find(meldung("M156 \"" + pfad() + "\" (6101)")), std::string::npos)
      << e.ausgabe;
  EXPECT_EQ(e.ausgabe.find("M96"), std::string::npos) << e.ausgabe;
  EXPECT_EQ(bestand(ordner), vorher);
  EXPECT_EQ(e.dateien.at("kolvenix.prm"), einstellungen(false));

  // Once the other run has ended, a start works there.
  ::close(sperre);
  // The folder's "base" is no word base: the start gets past the lock and
  // the clean-up and then fails at the base, as any run would there.
  const ERGEBNIS danach = STARTEN(lauf(einstellungen()));
  EXPECT_EQ(danach.status, 160) << danach.ausgabe;
  EXPECT_NE(danach.ausgabe.find("M74"), std::string::npos) << danach.ausgabe;
  EXPECT_FALSE(fs::exists(ordner / "kolvenix.bas.neu-Ab12Cd"));
}

// The program itself as the first run: one that waits at a question, and
// one in repeat mode, whose lock stays through its cycles and its waits.
// Each is ended by SIGKILL, which no handler sees; the kernel drops its
// lock, so the next start works.
TEST_F(DatenordnerTest, TheFirstRunHoldsTheFolderUntilItIsKilled) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs a build with KOLVENIX_TESTZEITEN";
  const struct {
    const char* name;
    std::string einstellungen;
    int zweite_starts;
  } faelle[] = {
      {"waiting at the password question", einstellungen(false), 1},
      // e=1 waits 100 ms with the divisor: the second starts fall into
      // cycles and waits alike.
      {"repeat mode", einstellungen() + "e=1\r\n", 8},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    benutzter_ordner();
    LAUF erster = lauf(f.einstellungen);
    // Input stays open without an answer until the time limit kills it.
    erster.dialog = {kolvenix_test::WARTEN("a text the program never shows")};
    erster.zeitlimit_sekunden = 5;
    erster.umgebung["KOLVENIX_ZEITTEILER"] = "600";
    ERGEBNIS e1;
    std::thread lauf_1([&] { e1 = STARTEN(erster); });
    const auto frist = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (!gesperrt(pfad("kolvenix.lck")) && std::chrono::steady_clock::now() < frist)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const bool gehalten = gesperrt(pfad("kolvenix.lck"));
    for (int i = 0; gehalten && i < f.zweite_starts; ++i) {
      const ERGEBNIS e2 = STARTEN(lauf(einstellungen()));
      EXPECT_EQ(e2.status, 192) << e2.ausgabe;
      EXPECT_NE(e2.ausgabe.find(meldung("M156 \"" + pfad() + "\" (6101)")), std::string::npos);
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
    lauf_1.join();
    ASSERT_TRUE(gehalten) << e1.ausgabe;
    EXPECT_TRUE(e1.zeit_abgelaufen) << e1.ausgabe;

    // Past the lock and the clean-up, the next start fails only at the
    // folder's "base", which is no word base.
    const ERGEBNIS e3 = STARTEN(lauf(einstellungen()));
    EXPECT_EQ(e3.status, 160) << e3.ausgabe;
    EXPECT_NE(e3.ausgabe.find("M74"), std::string::npos) << e3.ausgabe;
    EXPECT_FALSE(fs::exists(ordner / "kolvenix.bas.neu-Ab12Cd"));
  }
}

// A data folder that is missing, or a lock file that cannot be a lock (a
// folder or a link of that name), ends the start with 160 and message 157,
// and ends it there: no clean-up takes the temporary file that a run
// holding the folder may be writing, and repeat mode (a wait of a minute)
// does not begin.
TEST_F(DatenordnerTest, ALockFileThatCannotBeMadeEndsWith160) {
  const struct {
    const char* name;
    std::function<void()> vorbereiten;
    std::string ordnername;
  } faelle[] = {
      {"missing data folder", [] {}, "fehlt/"},
      {"a folder of that name", [this] { fs::create_directories(ordner / "f/kolvenix.lck"); }, "f/"},
      {"a link of that name",
       [this] {
         fs::create_directories(ordner / "l");
         fs::create_symlink(ordner / "anderswo", ordner / "l/kolvenix.lck");
       },
       "l/"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    f.vorbereiten();
    const std::string daten = pfad(f.ordnername);
    const bool mit_rest = fs::is_directory(daten);
    if (mit_rest) schreiben(f.ordnername + "kolvenix.bas.neu-Ab12Cd", "halb");
    LAUF l = lauf(kolvenix_test::LEERLAUFEINSTELLUNGEN() + "r=0\r\ne=1\r\nv=" + daten + "\r\n");
    l.zeitlimit_sekunden = 10;
    const ERGEBNIS e = STARTEN(l);
    EXPECT_FALSE(e.zeit_abgelaufen) << "the repeat began";
    EXPECT_EQ(e.status, 160) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(meldung("M157 \"" + daten + "kolvenix.lck\" (6102)")),
              std::string::npos)
        << e.ausgabe;
    if (mit_rest) {
      EXPECT_EQ(lesen(f.ordnername + "kolvenix.bas.neu-Ab12Cd"), "halb");
    }
  }
  EXPECT_FALSE(fs::exists(ordner / "anderswo"));
}

// The lock itself: the file held stays held when asked for again, also by
// another spelling of its path (a second flock of the same process would
// wait for itself); another file is taken and the old one let go.
TEST_F(DatenordnerTest, TheLockIsKeptForTheSameFileAndMovesWithTheFolder) {
  using kolvenix::sperrung;
  fs::create_directories(ordner / "a");
  fs::create_directories(ordner / "b");
  const std::string a = pfad("a/kolvenix.lck"), b = pfad("b/kolvenix.lck");
  EXPECT_EQ(kolvenix::PLATTFORM_SPERREN(a), sperrung::GEHALTEN);
  EXPECT_TRUE(gesperrt(a));
  EXPECT_EQ(kolvenix::PLATTFORM_SPERREN(a), sperrung::GEHALTEN);
  EXPECT_EQ(kolvenix::PLATTFORM_SPERREN(pfad("a/./kolvenix.lck")), sperrung::GEHALTEN);
  EXPECT_EQ(kolvenix::PLATTFORM_SPERREN(b), sperrung::GEHALTEN);
  EXPECT_TRUE(gesperrt(b));
  EXPECT_FALSE(gesperrt(a));

  // Held by another open file, as another process would: busy. With the
  // current folder as data folder the message names it ".".
  const int fremd = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(fremd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(kolvenix::PLATTFORM_SPERREN(a), sperrung::BESETZT);
  hineinwechseln();
  fs::current_path(ordner / "a");
  kolvenix::PARAMETER.DATENVERZEICHNIS.clear();
  int32_t rc = -1;
  bildschirm.clear();
  kolvenix::SPERREN_DATENORDNER(rc);
  EXPECT_EQ(rc, kolvenix::RC_GESPERRT);
  EXPECT_EQ(bildschirm, meldung(kolvenix::TTT(156) + " \".\" (6101)"));
  ::close(fremd);
  EXPECT_TRUE(gesperrt(b));
}

}  // namespace
