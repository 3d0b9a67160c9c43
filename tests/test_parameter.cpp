// The parameter file: what the reader makes of a file, what it shows and
// asks, what the writer makes of the settings, and the two together.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "console/konsole.h"
#include "console/meldungsspeicher.h"
#include "include/text.h"
#include "startup/chiffre.h"
#include "startup/parameter.h"
#include "tests/harness.h"
#include "tests/ordner_fixture.h"
#include "tests/zeitteiler.h"

using namespace kolvenix;
namespace fs = std::filesystem;

namespace {

std::string M(int32_t n, const std::string& rest = "") {
  return kolvenix_test::FARBZEILE(FARBE_MELDUNG, TTT(n) + rest);
}

// The three lines that keep the reader from asking.
std::string ANMELDUNG() {
  return "s=pop.example:110\r\nk=anna\r\np=" + ENCRYPT("sesam", SCHLUESSEL) + "\r\n";
}

class ParameterTest : public kolvenix_test::OrdnerTest {
 protected:
  bool geaendert = false;
  int32_t rc = -99;

  void SetUp() override {
    OrdnerTest::SetUp();
    hineinwechseln();
  }
  void TearDown() override {
    CODEPAGE = 850;
    OrdnerTest::TearDown();
  }
  void einlesen(const std::string& kommandozeile = "") {
    bildschirm.clear();
    EINLESEN_PARAMETER(kommandozeile, geaendert, rc);
  }
};

std::vector<bool> schalter(const schalter_satz& s) {
  return {s.A_BERECHNET,   s.L_BERECHNET,       s.O_BERECHNET,  s.U_BERECHNET,
          s.NICHT_LOESCHEN, s.KOPF_PROTOKOLL,   s.OHNE_RUECKFRAGE,
          s.OHNE_SCHLUSSFRAGE, s.W_SCHALTER,    s.SIGNALTON,    s.MAILS_ABLEGEN,
          s.LEISE,          s.KENNUNG_KUERZEN};
}

// One row: the lines of a file (after the three of ANMELDUNG), what the
// screen shows, whether the settings count as changed, and what they hold.
struct FALL {
  const char* name;
  std::string zeilen;
  std::vector<std::string> meldungen;
  bool geaendert;
  std::function<void()> pruefen;
};

}  // namespace

TEST_F(ParameterTest, FileLinesGiveSettingsAndMessages) {
  const FALL faelle[] = {
      {"defaults", "", {}, false, [] {
         const parameter_satz& p = PARAMETER;
         EXPECT_EQ(p.SERVER, "pop.example:110");
         EXPECT_EQ(p.NUTZER, "anna");
         EXPECT_EQ(p.PASSWORT, "sesam");
         EXPECT_FLOAT_EQ(p.GUT_SCHWELLE, 0.0f);
         EXPECT_FLOAT_EQ(p.SPAM_SCHWELLE, 1.0f);
         EXPECT_EQ(p.UNTERSCHWELLE, 3000);
         EXPECT_EQ(p.OBERSCHWELLE, 5000);
         EXPECT_TRUE(p.SCHALTER.A_BERECHNET && p.SCHALTER.L_BERECHNET &&
                     p.SCHALTER.U_BERECHNET && p.SCHALTER.O_BERECHNET);
         EXPECT_EQ(p.SPUR_AB, 0);
         EXPECT_EQ(p.AUFBEWAHRUNG_TAGE, 1);
         EXPECT_EQ(p.WIEDERHOLUNG_MINUTEN, 0);
         EXPECT_EQ(p.CODEPAGE_WAHL, 850);
         EXPECT_EQ(CODEPAGE, 850);
         EXPECT_EQ(RAHMENZEICHEN, "\xDA\xC4\xBF\xB3\xC0\xD9");
         EXPECT_EQ(SEITENZEILEN, 24);
         EXPECT_EQ(p.DATENVERZEICHNIS, "");
         EXPECT_EQ(p.FREMDFILTER, "");
         EXPECT_FALSE(SIMULATION);
         EXPECT_EQ(MODUSZEICHEN, ' ');
         EXPECT_TRUE(BEWERTETE_KOPFZEILEN.empty());
         EXPECT_EQ(WORTDATEI_GROESSE, -1);
         EXPECT_FALSE(p.SCHALTER.OHNE_RUECKFRAGE || p.SCHALTER.NICHT_LOESCHEN ||
                      p.SCHALTER.LEISE || p.SCHALTER.MAILS_ABLEGEN);
       }},
      {"comments, short lines and unknown keys",
       " t=7\r\n\r\no=\r\nx\r\nS=anders\r\nj=1\r\nab\r\nZahl\r\n",
       {M(92, " o=!"), M(92, " x!"), M(93, " (S)!"), M(93, " (j)!"), M(92, " ab!"),
        M(93, " (Z)!")},
       false, [] {
         EXPECT_EQ(PARAMETER.SPUR_AB, 0);
         EXPECT_EQ(PARAMETER.SERVER, "pop.example:110");
       }},
      {"number forms", "o= 6000 \r\nt= \r\nb=+3\r\ne=-5\r\nu=abc\r\nz=1.5\r\na=99999999999\r\n",
       {M(92, " u!"), M(92, " z!"), M(92, " a!")}, false, [] {
         EXPECT_EQ(PARAMETER.OBERSCHWELLE, 6000);
         EXPECT_EQ(PARAMETER.UNTERSCHWELLE, 3000);
         EXPECT_TRUE(PARAMETER.SCHALTER.U_BERECHNET);
         EXPECT_FALSE(PARAMETER.SCHALTER.O_BERECHNET);
         EXPECT_EQ(PARAMETER.SPUR_AB, 0);
         EXPECT_EQ(PARAMETER.AUFBEWAHRUNG_TAGE, 3);
         EXPECT_EQ(PARAMETER.WIEDERHOLUNG_MINUTEN, -5);
         EXPECT_EQ(SEITENZEILEN, 24);
         EXPECT_TRUE(PARAMETER.SCHALTER.A_BERECHNET);
       }},
      {"o below 500, then u above it", "o=400\r\n", {M(97), M(99)}, true, [] {
         EXPECT_EQ(PARAMETER.OBERSCHWELLE, 3000);
         EXPECT_EQ(PARAMETER.UNTERSCHWELLE, 500);
       }},
      {"u below 100", "u=50\r\n", {M(98)}, true, [] {
         EXPECT_EQ(PARAMETER.UNTERSCHWELLE, 100);
         EXPECT_FALSE(PARAMETER.SCHALTER.U_BERECHNET);
       }},
      {"u above o", "u=6000\r\n", {M(99)}, true, [] {
         EXPECT_EQ(PARAMETER.UNTERSCHWELLE, 5000);
         EXPECT_EQ(PARAMETER.OBERSCHWELLE, 6000);
       }},
      {"a above 50", "a=60\r\n", {M(102), M(103)}, false, [] {
         EXPECT_FLOAT_EQ(PARAMETER.GUT_SCHWELLE, 0.0f);
         EXPECT_FALSE(PARAMETER.SCHALTER.A_BERECHNET);
       }},
      {"a below 0", "a=-2\r\n", {M(103)}, false,
       [] { EXPECT_FLOAT_EQ(PARAMETER.GUT_SCHWELLE, 0.0f); }},
      {"l below 50", "l=40\r\n", {M(100), M(104)}, false, [] {
         EXPECT_FLOAT_EQ(PARAMETER.SPAM_SCHWELLE, 1.0f);
         EXPECT_FALSE(PARAMETER.SCHALTER.L_BERECHNET);
         EXPECT_TRUE(PARAMETER.SCHALTER.A_BERECHNET);
       }},
      {"l above 100 resets a as well", "l=101\r\na=20\r\n", {M(101), M(104)}, false, [] {
         EXPECT_FLOAT_EQ(PARAMETER.SPAM_SCHWELLE, 1.0f);
         EXPECT_FLOAT_EQ(PARAMETER.GUT_SCHWELLE, 0.0f);
       }},
      {"a and l may meet at 50", "l=55\r\na=50\r\nl=50\r\n", {}, false, [] {
         EXPECT_FLOAT_EQ(PARAMETER.SPAM_SCHWELLE, 0.5f);
         EXPECT_FLOAT_EQ(PARAMETER.GUT_SCHWELLE, 0.5f);
       }},
      {"-1 is no value", "a=-1\r\nl=-1\r\nu=-1\r\no=-1\r\n", {}, false, [] {
         const schalter_satz& s = PARAMETER.SCHALTER;
         EXPECT_TRUE(s.A_BERECHNET && s.L_BERECHNET && s.U_BERECHNET && s.O_BERECHNET);
       }},
      {"thresholds as fractions", "a=43\r\nl= 90\r\n", {}, false, [] {
         EXPECT_FLOAT_EQ(PARAMETER.GUT_SCHWELLE, 0.43f);
         EXPECT_FLOAT_EQ(PARAMETER.SPAM_SCHWELLE, 0.90f);
       }},
      {"code page", "c=iso  \r\n", {}, false, [] {
         EXPECT_EQ(PARAMETER.CODEPAGE_WAHL, 1004);
         EXPECT_EQ(CODEPAGE, 1004);
         EXPECT_EQ(RAHMENZEICHEN, std::string(6, ' '));
       }},
      {"code page in capitals", "c=ISO\r\n", {}, false,
       [] { EXPECT_EQ(CODEPAGE, 850); }},
      {"simulation mode in capitals", "m=Mail\r\n", {M(92, " m=Mail!")}, false,
       [] { EXPECT_FALSE(SIMULATION); }},
      {"outside filter", "x=  SpamAssassin \r\n", {}, false,
       [] { EXPECT_EQ(PARAMETER.FREMDFILTER, "spamassassin"); }},
      {"unknown outside filter", "x=bogofilter\r\n", {M(105)}, true,
       [] { EXPECT_EQ(PARAMETER.FREMDFILTER, ""); }},
      {"rated header fields", "y= Subject \r\ny=X-Mailer\r\ny=   \r\n", {}, false, [] {
         EXPECT_EQ(BEWERTETE_KOPFZEILEN, (std::vector<std::string>{"x-mailer", "subject"}));
       }},
      {"data folder in quotes", "v=\"daten\"\r\n", {}, false,
       [] { EXPECT_EQ(PARAMETER.DATENVERZEICHNIS, "daten/"); }},
      {"data folder with its separator", "v=daten/\r\n", {}, false,
       [] { EXPECT_EQ(PARAMETER.DATENVERZEICHNIS, "daten/"); }},
      {"switches on", "r=0\r\nd=0 \r\nf=0\r\nw=0\r\nh=1\r\ni=1\r\nn=1\r\nq=1\r\ng=1\r\nr=1\r\n",
       {}, false, [] {
         const schalter_satz& s = PARAMETER.SCHALTER;
         EXPECT_TRUE(s.OHNE_RUECKFRAGE && s.NICHT_LOESCHEN && s.OHNE_SCHLUSSFRAGE &&
                     s.W_SCHALTER && s.KOPF_PROTOKOLL && s.SIGNALTON &&
                     s.MAILS_ABLEGEN && s.LEISE && s.KENNUNG_KUERZEN);
       }},
      {"switches left off", "r=1\r\nd= 0\r\nh=0\r\nq=yes\r\n", {}, false, [] {
         const schalter_satz& s = PARAMETER.SCHALTER;
         EXPECT_FALSE(s.OHNE_RUECKFRAGE || s.NICHT_LOESCHEN || s.KOPF_PROTOKOLL || s.LEISE);
       }},
      {"no page prompts", "z=0\r\n", {}, false, [] {
         EXPECT_EQ(SEITENZEILEN, 0);
         EXPECT_EQ(RESTZEILEN, 0);
       }},
      {"negative page lines", "z=-3\r\n", {M(142)}, false, [] {
         EXPECT_EQ(SEITENZEILEN, 24);
         EXPECT_EQ(RESTZEILEN, 24);
       }},
      {"lowest page lines, then more messages", "z=-2147483648\r\nab\r\n",
       {M(92, " ab!"), M(142)}, false, [] {
         EXPECT_EQ(SEITENZEILEN, 24);
         EXPECT_EQ(RESTZEILEN, 24);
       }},
      {"the last line wins", "s=erster\r\ns=zweiter\r\nt=3\r\nt=5\r\n", {}, false, [] {
         EXPECT_EQ(PARAMETER.SERVER, "zweiter");
         EXPECT_EQ(PARAMETER.SPUR_AB, 5);
       }},
      {"long lines are cut, not split", "s=" + std::string(150, 'h') + "t=9\r\nk=lf\n",
       {}, false, [] {
         EXPECT_EQ(PARAMETER.SERVER, std::string(100, 'h'));
         EXPECT_EQ(PARAMETER.SPUR_AB, 0);
         EXPECT_EQ(PARAMETER.NUTZER, "lf");
       }},
  };
  for (const FALL& f : faelle) {
    SCOPED_TRACE(f.name);
    schreiben("kolvenix.prm", ANMELDUNG() + f.zeilen);
    einlesen();
    std::string erwartet;
    for (const std::string& m : f.meldungen) erwartet += m;
    EXPECT_EQ(bildschirm, erwartet);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(geaendert, f.geaendert);
    f.pruefen();
  }
}

TEST_F(ParameterTest, WordBaseSizeGivesTheDefaultThresholds) {
  const struct {
    int32_t kb;
    int32_t a, l;
  } faelle[] = {{0, 0, 100}, {149, 0, 100}, {450, 1, 97}, {2999, 9, 81},
                {3000, 10, 80}, {9000, 10, 80}};
  for (const auto& f : faelle) {
    schreiben("kolvenix.prm", ANMELDUNG());
    schreiben("kolvenix.bas", std::string(static_cast<std::size_t>(f.kb) * 1024 + 1023, 'w'));
    einlesen();
    EXPECT_EQ(WORTDATEI_GROESSE, f.kb * 1024 + 1023);
    EXPECT_FLOAT_EQ(PARAMETER.GUT_SCHWELLE, static_cast<float>(f.a) / 100.0f) << f.kb;
    EXPECT_FLOAT_EQ(PARAMETER.SPAM_SCHWELLE, static_cast<float>(f.l) / 100.0f) << f.kb;
  }
  int32_t a = 7, l = -1, u = -1, o = 1234;
  SETZEN_GRENZEN(a, l, u, o);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(l, 80);
  EXPECT_EQ(u, 3000);
  EXPECT_EQ(o, 1234);
}

TEST_F(ParameterTest, OlderWordBaseNamesAreTakenOver) {
  schreiben("kolvenix.prm", ANMELDUNG() + "v=daten\r\n");
  schreiben("daten/spam.basis", std::string(2048, 'b'));
  schreiben("daten/basis.alt", "alt");
  einlesen();
  EXPECT_EQ(bildschirm, M(2) + M(145) + M(146));
  EXPECT_TRUE(fs::exists("daten/kolvenix.bas"));
  EXPECT_TRUE(fs::exists("daten/kolvenix.alt"));
  EXPECT_FALSE(fs::exists("daten/spam.basis"));
  EXPECT_EQ(WORTDATEI_GROESSE, 2048);
  EXPECT_FALSE(geaendert);
  // No older file, nothing said.
  einlesen();
  EXPECT_EQ(bildschirm, "");
}

TEST_F(ParameterTest, SimulationFolderIsListed) {
  schreiben("kolvenix.prm", ANMELDUNG() + "m=ok\r\n");
  schreiben("ok/b.mail", "x");
  schreiben("ok/a.mail", "y");
  fs::create_directories("ok/unterordner");
  einlesen();
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(SIMULATION);
  EXPECT_EQ(MODUSZEICHEN, '+');
  EXPECT_EQ(SIMULATIONSDATEIEN, (std::vector<std::string>{"a.mail", "b.mail"}));

  schreiben("kolvenix.prm", ANMELDUNG() + "m=mail\r\n");
  fs::create_directories("mail");
  einlesen();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(MODUSZEICHEN, ' ');
  EXPECT_TRUE(SIMULATIONSDATEIEN.empty());

  // A folder that cannot be listed fails the reading, which still sets the
  // code page at its end.
  schreiben("kolvenix.prm", ANMELDUNG() + "m=spam\r\nc=iso\r\n");
  einlesen();
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(MODUSZEICHEN, '-');
  EXPECT_EQ(bildschirm, M(107));
  EXPECT_EQ(CODEPAGE, 1004);
}

TEST_F(ParameterTest, MissingSettingsAreAskedForEvenUnattended) {
  schreiben("kolvenix.prm", "r=0\r\n");
  // Blank answers and a user name that begins with "@" are asked again.
  tippen("   \nmail.example\n@nobody\nanna@example.org\n\n  \nGr\x94\xE1" "e!\n");
  einlesen();
  EXPECT_EQ(PARAMETER.SERVER, "mail.example");
  EXPECT_EQ(PARAMETER.NUTZER, "anna");
  // The server gets ISO 8859-1 bytes.
  EXPECT_EQ(PARAMETER.PASSWORT, "Gr\xF6\xDF" "e!");
  EXPECT_TRUE(geaendert);
  EXPECT_TRUE(PARAMETER.SCHALTER.OHNE_RUECKFRAGE);
  // Each question on the line of its answer; the password typed black on
  // black and never shown.
  auto frage = [](int32_t n) { return kolvenix_test::FARBZEILE(FARBE_FRAGE, TTT(n), false); };
  const std::string verdeckt = std::string(FARBE_VERDECKT) + std::string(FARBE_VERDECKT) +
                               "\r" + std::string(FARBE_RESET);
  EXPECT_EQ(bildschirm, frage(94) + frage(94) + frage(95) + frage(95) + frage(96) +
                            verdeckt + frage(96) + verdeckt + frage(96) + verdeckt);
  EXPECT_EQ(bildschirm.find("Gr\x94"), std::string::npos);
}

TEST_F(ParameterTest, NoFileIsANoteAndTheQuestions) {
  tippen("host\nuser\npw\n");
  einlesen();
  EXPECT_EQ(bildschirm.rfind(kolvenix_test::FARBZEILE(FARBE_HINWEIS, TTT(91)), 0), 0u);
  EXPECT_TRUE(geaendert);
  EXPECT_EQ(PARAMETER.PASSWORT, "pw");
}

TEST_F(ParameterTest, QuotedCommandLineNamesTheSameFileForBoth) {
  schreiben("eigen.prm", ANMELDUNG() + "t=4\r\n");
  einlesen("\"eigen.prm\"");
  EXPECT_EQ(PARAMETER.SPUR_AB, 4);
  int32_t rc_schreiben = -1;
  SCHREIBEN_PARAMETER("\"eigen.prm\"", rc_schreiben);
  EXPECT_EQ(rc_schreiben, 0);
  EXPECT_FALSE(fs::exists("kolvenix.prm"));
  EXPECT_NE(lesen("eigen.prm").find("t=4\r\n"), std::string::npos);
  EXPECT_EQ(parameterdatei(""), "kolvenix.prm");
  EXPECT_EQ(parameterdatei("   "), "kolvenix.prm");
  EXPECT_EQ(parameterdatei("\"\"a b\"\""), "a b");
  EXPECT_EQ(parameterdatei(std::string(150, 'n')), std::string(100, 'n'));
}

TEST_F(ParameterTest, WriterKeepsTheFixedOrderAndLeavesOutDefaults) {
  schreiben("kolvenix.prm",
        "y=Subject\r\ny=X-Mailer\r\nw=0\r\nq=1\r\nn=1\r\nm=spam\r\ni=1\r\nh=1\r\n"
        "g=1\r\nf=0\r\ne=30\r\nd=0\r\nc=iso\r\nb=7\r\nz=40\r\nx=spamassassin\r\n"
        "v=\"daten\"\r\nt=3\r\nr=0\r\nl=53\r\no=6000\r\nu=4000\r\na=29\r\n" +
            ANMELDUNG() + " kommentar\r\nJ=1\r\n");
  fs::create_directories("daten/spam");
  einlesen();
  ASSERT_EQ(rc, 0);
  int32_t rc_schreiben = -1;
  SCHREIBEN_PARAMETER("", rc_schreiben);
  EXPECT_EQ(rc_schreiben, 0);
  std::string text = lesen("kolvenix.prm");
  std::size_t p_anfang = text.find("p=");
  std::size_t p_ende = text.find("\r\n", p_anfang);
  ASSERT_NE(p_ende, std::string::npos);
  EXPECT_EQ(DECRYPT(text.substr(p_anfang + 2, p_ende - p_anfang - 2), SCHLUESSEL), "sesam");
  text.replace(p_anfang, p_ende - p_anfang, "p=*");
  EXPECT_EQ(text,
            "s=pop.example:110\r\nk=anna\r\np=*\r\na=29\r\nu=4000\r\no=6000\r\nl=53\r\n"
            "r=0\r\nt=3\r\nv=daten/\r\nx=spamassassin\r\nz=40\r\nb=7\r\nc=iso\r\nd=0\r\n"
            "e=            30\r\nf=0\r\ng=1\r\nh=1\r\ni=1\r\nm=spam\r\nn=1\r\nq=1\r\nw=0\r\n"
            "y=x-mailer\r\ny=subject\r\n");
  struct stat s;
  ASSERT_EQ(stat("kolvenix.prm", &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600u);
}

TEST_F(ParameterTest, WriterLeavesOutWhatReadsBackAsDefault) {
  const struct {
    const char* zeilen;
    const char* geschrieben;  // the lines after s, k and p
  } faelle[] = {
      {"", ""},
      {"b=0\r\nt=-1\r\ne=-5\r\nz=24\r\na=-1\r\nx=\r\nv=\r\n", ""},
      {"b=1\r\nt=0\r\ne=0\r\n", ""},
      // A value the reader replaced by its default is written as given.
      {"a=60\r\n", "a=0\r\n"},
      {"l=40\r\n", "l=100\r\n"},
      // Only o was given, so only o is written back (u=500 then reads as 3000).
      {"o=400\r\n", "o=3000\r\n"},
      {"e=123456789\r\n", "e=     123456789\r\n"},
      {"m=mail\r\n", "m=mail\r\n"},
  };
  fs::create_directories("mail");
  for (const auto& f : faelle) {
    schreiben("kolvenix.prm", ANMELDUNG() + f.zeilen);
    einlesen();
    int32_t rc_schreiben = -1;
    SCHREIBEN_PARAMETER("", rc_schreiben);
    std::string text = lesen("kolvenix.prm");
    std::size_t nach_p = text.find("\r\n", text.find("p=")) + 2;
    EXPECT_EQ(text.substr(0, text.find("p=")), "s=pop.example:110\r\nk=anna\r\n");
    EXPECT_EQ(text.substr(nach_p), f.geschrieben) << f.zeilen;
  }
}

TEST_F(ParameterTest, ReadWriteReadGivesTheSameSettings) {
  const std::string dateien[] = {
      ANMELDUNG(),
      ANMELDUNG() + "a=7\r\nl=66\r\no=900\r\nu=100\r\nt=12\r\nb=3\r\ne=1440\r\nz=0\r\n"
                    "c=iso\r\nv=\"/tmp/weit weg/\"\r\nx=SPAMASSASSIN\r\ny=From\r\n"
                    "y=Received\r\nr=0\r\nd=0\r\nf=0\r\nw=0\r\nh=1\r\ni=1\r\nn=1\r\n"
                    "q=1\r\ng=1\r\n",
      "s= server mit blank \r\nk=\xC4rger\r\np=" +
          ENCRYPT(std::string(97, '\xFF'), SCHLUESSEL) + "\r\nz=5\r\n",
  };
  for (const std::string& inhalt : dateien) {
    schreiben("kolvenix.prm", inhalt);
    einlesen();
    const parameter_satz erst = PARAMETER;
    const auto kopf = BEWERTETE_KOPFZEILEN;
    const int32_t seite = SEITENZEILEN;
    int32_t rc_schreiben = -1;
    SCHREIBEN_PARAMETER("", rc_schreiben);
    std::string geschrieben = lesen("kolvenix.prm");
    einlesen();
    const parameter_satz& dann = PARAMETER;
    EXPECT_EQ(dann.SERVER, erst.SERVER);
    EXPECT_EQ(dann.NUTZER, erst.NUTZER);
    EXPECT_EQ(dann.PASSWORT, erst.PASSWORT);
    EXPECT_EQ(dann.GUT_SCHWELLE, erst.GUT_SCHWELLE);
    EXPECT_EQ(dann.SPAM_SCHWELLE, erst.SPAM_SCHWELLE);
    EXPECT_EQ(dann.OBERSCHWELLE, erst.OBERSCHWELLE);
    EXPECT_EQ(dann.UNTERSCHWELLE, erst.UNTERSCHWELLE);
    EXPECT_EQ(dann.SPUR_AB, erst.SPUR_AB);
    EXPECT_EQ(dann.CODEPAGE_WAHL, erst.CODEPAGE_WAHL);
    EXPECT_EQ(dann.AUFBEWAHRUNG_TAGE, erst.AUFBEWAHRUNG_TAGE);
    EXPECT_EQ(dann.WIEDERHOLUNG_MINUTEN, erst.WIEDERHOLUNG_MINUTEN);
    EXPECT_EQ(dann.FREMDFILTER, erst.FREMDFILTER);
    EXPECT_EQ(dann.DATENVERZEICHNIS, erst.DATENVERZEICHNIS);
    EXPECT_EQ(schalter(dann.SCHALTER), schalter(erst.SCHALTER));
    // Element 1 is written first and read back as the last element.
    EXPECT_EQ(BEWERTETE_KOPFZEILEN, decltype(kopf)(kopf.rbegin(), kopf.rend()));
    EXPECT_EQ(SEITENZEILEN, seite);
    // Written again, only the password's random cipher and the order of the
    // y lines may differ.
    BEWERTETE_KOPFZEILEN = kopf;
    SCHREIBEN_PARAMETER("", rc_schreiben);
    std::string wieder = lesen("kolvenix.prm");
    auto ohne_p = [](std::string t) {
      std::size_t p = t.find("p=");
      return t.erase(p, t.find("\r\n", p) - p);
    };
    EXPECT_EQ(ohne_p(wieder), ohne_p(geschrieben));
  }
}

TEST_F(ParameterTest, PasswordThatCannotBeStoredIsNotWritten) {
  for (const std::string& passwort :
       {std::string("mit blank"), std::string(98, 'x'), std::string("tab\there")}) {
    schreiben("kolvenix.prm", ANMELDUNG());
    einlesen();
    PARAMETER.PASSWORT = passwort;
    int32_t rc_schreiben = -1;
    SCHREIBEN_PARAMETER("", rc_schreiben);
    std::string text = lesen("kolvenix.prm");
    EXPECT_EQ(text.find(passwort), std::string::npos);
    // The next start asks again.
    tippen("neu\n");
    einlesen();
    EXPECT_EQ(PARAMETER.PASSWORT, "neu");
    EXPECT_TRUE(geaendert);
  }
}

TEST_F(ParameterTest, FailedWriteKeepsTheOldFileAndSaysSo) {
  schreiben("kolvenix.prm", ANMELDUNG());
  einlesen();
  int32_t rc_schreiben = -1;
  SCHREIBEN_PARAMETER("fehlt/kolvenix.prm", rc_schreiben);
  EXPECT_EQ(rc_schreiben, 1);
  EXPECT_EQ(bildschirm, M(109));
  EXPECT_FALSE(fs::exists("fehlt"));

  // A file made read-only is not replaced; root writes any file, so the
  // check runs as an ordinary user.
  fs::permissions(ordner, fs::perms::all);
  auto schreibgeschuetzt = [this] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(2);
    const std::string alt = ANMELDUNG() + "t=1\r\n";
    schreiben("nur_lesen.prm", alt);
    chmod("nur_lesen.prm", 0400);
    bildschirm.clear();
    PARAMETER.SPUR_AB = 9;
    int32_t rc_kind = -1;
    SCHREIBEN_PARAMETER("nur_lesen.prm", rc_kind);
    bool gut = rc_kind == 1 && bildschirm == M(109) && lesen("nur_lesen.prm") == alt;
    std::_Exit(gut ? 0 : 1);
  };
  EXPECT_EXIT(schreibgeschuetzt(), ::testing::ExitedWithCode(0), "");
  fs::remove("nur_lesen.prm");
  // Nothing of a temporary file stays behind.
  std::size_t anzahl = 0;
  for (const auto& e : fs::directory_iterator(".")) anzahl += e.is_regular_file();
  EXPECT_EQ(anzahl, 1u);
}

// A settings file behind a link whose target is missing is written where
// the link leads: the link stays and now leads to a file. A loop leads to
// no file: nothing is written, the message says so, and the link stays.
TEST_F(ParameterTest, ALinkIsWrittenThroughToItsTargetAndALoopNotAtAll) {
  fs::create_directories("dotfiles");
  fs::create_symlink("dotfiles/neu.prm", "kolvenix.prm");
  fs::create_symlink("schleife_b.prm", "schleife_a.prm");
  fs::create_symlink("schleife_a.prm", "schleife_b.prm");
  tippen("pop.example\nanna\nsesam\n");
  einlesen();
  int32_t rc_schreiben = -1;
  SCHREIBEN_PARAMETER("", rc_schreiben);
  EXPECT_EQ(rc_schreiben, 0);
  EXPECT_EQ(fs::read_symlink("kolvenix.prm"), "dotfiles/neu.prm");
  EXPECT_EQ(lesen("dotfiles/neu.prm").rfind("s=pop.example\r\nk=anna\r\np=", 0), 0u);
  EXPECT_EQ(fs::status("dotfiles/neu.prm").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);

  bildschirm.clear();
  SCHREIBEN_PARAMETER("schleife_a.prm", rc_schreiben);
  EXPECT_EQ(rc_schreiben, 1);
  EXPECT_EQ(bildschirm, M(109));
  EXPECT_EQ(fs::read_symlink("schleife_a.prm"), "schleife_b.prm");
  EXPECT_EQ(fs::read_symlink("schleife_b.prm"), "schleife_a.prm");
  std::size_t anzahl = 0;
  for (const auto& e : fs::recursive_directory_iterator("."))
    anzahl += !fs::is_directory(e.symlink_status());
  EXPECT_EQ(anzahl, 4u) << "three links and the new file";

  // What came in the target's place after the start looked at it (a FIFO),
  // or a link to a name of a rewrite's temporary form, is not written
  // either: the FIFO stays, and no file appears that a clean-up would take.
  ASSERT_EQ(mkfifo("rohr", 0600), 0);
  fs::create_symlink("rohr", "zum_rohr.prm");
  fs::create_symlink("kolvenix.prm.neu-a1B2c3", "vorlaeufig.prm");
  for (const char* name : {"rohr", "zum_rohr.prm", "vorlaeufig.prm"}) {
    SCOPED_TRACE(name);
    bildschirm.clear();
    SCHREIBEN_PARAMETER(name, rc_schreiben);
    EXPECT_EQ(rc_schreiben, 1);
    EXPECT_EQ(bildschirm, M(109));
  }
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status("rohr")));
  EXPECT_FALSE(fs::exists(fs::symlink_status("kolvenix.prm.neu-a1B2c3")));
}

// A settings link that comes to lead to one of the program's own files
// after the start looked at it (the user points it elsewhere while the
// session runs) is not written through either: the rewrite would replace
// the word base, the known-mail file, the day's log or the language file
// with the settings and the password. The file stays as it was.
TEST_F(ParameterTest, ALinkThatCameToLeadToAnOwnFileAfterTheStartIsNotWrittenThrough) {
  fs::create_directories("daten");
  const std::map<std::string, std::string> eigene = {{"daten/kolvenix.bas", "BASIS"},
                                                     {"daten/kolvenix.srv", "BEKANNT"},
                                                     {"daten/20270101.log", "PROTOKOLL"},
                                                     {"kolvenix.txt", "SPRACHE"}};
  for (const auto& [name, inhalt] : eigene) schreiben(name, inhalt);
  schreiben("kolvenix.prm", ANMELDUNG() + "v=daten/\r\no=100\r\n");
  einlesen();
  ASSERT_EQ(rc, 0) << bildschirm;
  ASSERT_TRUE(geaendert);
  for (const auto& [name, inhalt] : eigene) {
    SCOPED_TRACE(name);
    fs::remove("kolvenix.prm");
    fs::create_symlink(name, "kolvenix.prm");
    bildschirm.clear();
    int32_t rc_schreiben = -1;
    SCHREIBEN_PARAMETER("", rc_schreiben);
    EXPECT_EQ(rc_schreiben, 1);
    EXPECT_EQ(bildschirm, M(109));
    EXPECT_EQ(lesen(name), inhalt);
  }
}

// ---- the program as a user starts it --------------------------------------

// A settings file kept elsewhere behind a link (a folder of dotfiles), also
// through a second link that points on relative to its own folder: the
// typed settings reach the target, with the mode of a settings file; the
// links stay links, and a leftover of the target's rewrite is cleaned up
// beside it.
TEST(ParameterLauf, ASettingsFileBehindALinkIsRewrittenThroughIt) {
  const struct {
    const char* name;
    std::map<std::string, std::string> links;
  } faelle[] = {
      {"one link", {{"kolvenix.prm", "dotfiles/kolvenix.prm"}}},
      {"two links", {{"kolvenix.prm", "conf/zwischen.prm"},
                     {"conf/zwischen.prm", "../dotfiles/kolvenix.prm"}}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    kolvenix_test::LAUF lauf;
    lauf.dateien["kolvenix.txt"] = kolvenix_test::TESTSPRACHDATEI();
    lauf.dateien["dotfiles/kolvenix.prm"] = "m=mail\r\n";
    lauf.dateien["dotfiles/kolvenix.prm.neu-Ab12Cd"] = "halb";
    lauf.links = f.links;
    lauf.ordner = {"mail", "conf"};
    lauf.eingabe = "pop.example\nanna\nStr3ngGeheim\n\n";
    auto e = kolvenix_test::STARTEN(lauf);
    ASSERT_EQ(e.status, 0) << e.ausgabe;
    EXPECT_EQ(e.links, f.links);
    const std::string prm = e.dateien["dotfiles/kolvenix.prm"];
    EXPECT_EQ(prm.rfind("s=pop.example\r\nk=anna\r\np=", 0), 0u) << prm;
    EXPECT_NE(prm.find("\r\nm=mail\r\n"), std::string::npos) << prm;
    EXPECT_EQ(e.modi["dotfiles/kolvenix.prm"], 0600u);
    for (const auto& [name, inhalt] : e.dateien)
      EXPECT_EQ(name.find(".neu-"), std::string::npos) << name;
  }
}

// A rewrite that fails after a setting was typed loses what the user asked
// to keep (the next unattended run stops at the question again): the run
// fails, after the message. One that would only keep the reader's
// corrections fails nothing; the next start corrects again.
TEST(ParameterLauf, AFailedRewriteOfTypedSettingsFailsTheRun) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs a build with KOLVENIX_TESTZEITEN";
  const struct {
    const char* name;
    std::string einstellungen;
    std::string eingabe;
    int status;
  } faelle[] = {
      {"password typed", "s=pop.example\r\nk=anna\r\nm=mail\r\nr=0\r\n", "Str3ngGeheim\n", 160},
      {"server, user and password typed", "m=mail\r\nr=0\r\n", "pop.example\nanna\nsesam\n", 160},
      {"only a limit corrected", kolvenix_test::LEERLAUFEINSTELLUNGEN() + "r=0\r\no=100\r\n", "", 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    kolvenix_test::LAUF lauf;
    lauf.dateien["kolvenix.txt"] = kolvenix_test::TESTSPRACHDATEI();
    lauf.dateien["kolvenix.prm"] = f.einstellungen;
    lauf.ordner = {"mail"};
    lauf.eingabe = f.eingabe;
    lauf.umgebung = {{"KOLVENIX_HALT_BEIM_SCHREIBEN", "0:kolvenix.prm"}};
    auto e = kolvenix_test::STARTEN(lauf);
    ASSERT_FALSE(e.zeit_abgelaufen);
    EXPECT_EQ(e.status, f.status) << e.ausgabe;
    EXPECT_NE(e.ausgabe.find(kolvenix_test::FARBZEILE(FARBE_MELDUNG, "M109")), std::string::npos)
        << e.ausgabe;
    EXPECT_EQ(e.dateien["kolvenix.prm"], f.einstellungen);
  }
}

TEST(ParameterLauf, TypedSettingsAreWrittenAndNotAskedAgain) {
  kolvenix_test::LAUF lauf;
  lauf.dateien["kolvenix.txt"] = kolvenix_test::TESTSPRACHDATEI();
  // A session over an empty simulation folder, so that the cycle ends
  // normally and writes the settings.
  lauf.dateien["kolvenix.prm"] = "m=mail\r\n";
  lauf.ordner = {"mail"};
  lauf.eingabe = "pop.example\nanna@example.org\nStr3ngGeheim\n\n";
  auto e = kolvenix_test::STARTEN(lauf);
  ASSERT_EQ(e.status, 0) << e.ausgabe;
  EXPECT_EQ(e.ausgabe.find("Str3ngGeheim"), std::string::npos);
  const std::string prm = e.dateien["kolvenix.prm"];
  EXPECT_EQ(prm.rfind("s=pop.example\r\nk=anna\r\np=", 0), 0u) << prm;
  EXPECT_EQ(prm.find("Str3ngGeheim"), std::string::npos);
  std::size_t p = prm.find("p=") + 2;
  EXPECT_EQ(DECRYPT(prm.substr(p, prm.find("\r\n", p) - p), SCHLUESSEL), "Str3ngGeheim");
  // Exactly the three typed lines and the one of the file.
  EXPECT_EQ(std::count(prm.begin(), prm.end(), '\n'), 4);
  EXPECT_NE(prm.find("\r\nm=mail\r\n"), std::string::npos) << prm;
  for (const auto& [name, inhalt] : e.dateien)
    EXPECT_EQ(inhalt.find("Str3ngGeheim"), std::string::npos) << name;

  // The next start needs nothing but the final Enter.
  kolvenix_test::LAUF zweiter;
  zweiter.dateien["kolvenix.prm"] = prm;
  zweiter.dateien["kolvenix.txt"] = kolvenix_test::TESTSPRACHDATEI();
  zweiter.ordner = {"mail"};
  zweiter.eingabe = "\n";
  auto z = kolvenix_test::STARTEN(zweiter);
  EXPECT_EQ(z.status, 0) << z.ausgabe;
  EXPECT_EQ(z.dateien["kolvenix.prm"], prm);
}

TEST(ParameterLauf, StopOrEndOfInputAtAQuestionWritesNothing) {
  const char* eingaben[] = {"/*\n", "host\n/*\n", "host\nuser\n/*\n", "", "host\nuser\n"};
  for (const char* eingabe : eingaben) {
    kolvenix_test::LAUF lauf;
    lauf.dateien["kolvenix.txt"] = kolvenix_test::TESTSPRACHDATEI();
    lauf.eingabe = eingabe;
    auto e = kolvenix_test::STARTEN(lauf);
    EXPECT_EQ(e.status, 232) << eingabe;
    EXPECT_EQ(e.dateien.count("kolvenix.prm"), 0u) << eingabe;
  }
}

TEST_F(ParameterTest, TraceLinesNameTheStepsButNeverThePassword) {
  schreiben("kolvenix.prm", "s=host\r\nk=anna\r\n");
  SPUR = true;
  tippen("Sehr!Geheim\n");
  einlesen();
  int32_t rc_schreiben = -1;
  SCHREIBEN_PARAMETER("", rc_schreiben);
  SPUR = false;
  auto spur = [](const std::string& text) { return kolvenix_test::FARBZEILE(FARBE_SPUR, text); };
  EXPECT_EQ(bildschirm.rfind(spur(">>> Einlesen_parameter:0") + spur(">>> Setzen_grenzen:") +
                                 spur("<<< Setzen_grenzen"),
                             0),
            0u);
  EXPECT_NE(bildschirm.find(spur("<<< Einlesen_parameter:0") +
                            spur(">>> Schreiben_parameter:") +
                            spur("<<< Schreiben_parameter:0")),
            std::string::npos);
  EXPECT_EQ(bildschirm.find("Geheim"), std::string::npos);
  EXPECT_EQ(lesen("kolvenix.prm").find("Geheim"), std::string::npos);
}
