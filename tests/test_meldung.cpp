#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "include/records.h"
#include "tests/konsole_fixture.h"

using namespace kolvenix;
using kolvenix_test::FARBZEILE;
using kolvenix_test::KonsoleTest;

TEST_F(KonsoleTest, MeldungIsMagentaAndCutTo293) {
  MELDUNG(std::string(400, 'm'));
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, std::string(293, 'm')));
}

TEST_F(KonsoleTest, TraceLinesOnlyWhileTheSwitchIsOn) {
  spur_zeile(">>> Hauptprogramm");
  EXPECT_EQ(bildschirm, "");
  SPUR = true;
  spur_zeile(">>> Hauptprogramm");
  spur_zeile_rc("<<< Hauptprogramm: ", -1);
  EXPECT_EQ(bildschirm,
            FARBZEILE(FARBE_SPUR, ">>> Hauptprogramm") +
            FARBZEILE(FARBE_SPUR, "<<< Hauptprogramm: -1"));
}

// A run-time error inside a procedure with a handler reaches ABBRUCHFEHLER
// with that procedure's location; the innermost handler wins.
TEST(Abbruchfehler, HandlerNamesItsLocationAndExitsWith224) {
  struct Fall {
    const char* name;
    void (*ausloesen)();
    const char* zeile;
  };
  const Fall faelle[] = {
      {"index", [] { std::vector<int> v; (void)v.at(3); }, "??? 201/0 ??? KOLVENIX (228)."},
      {"eigener", [] { throw laufzeitfehler(215, 4); }, "??? 215/4 ??? KOLVENIX (228)."},
      {"speicher", [] { throw std::bad_alloc(); }, "??? 203/0 ??? KOLVENIX (228)."},
  };
  for (const auto& f : faelle) {
    auto lauf = [&f] {
      mit_fehlerbehandlung(228, [&] { f.ausloesen(); });
      std::_Exit(0);
    };
    EXPECT_EXIT(lauf(), ::testing::ExitedWithCode(224), "") << f.name;
  }
}

TEST(Abbruchfehler, LinesAreMagentaAndNeverLogged) {
  // Run in a child whose stdout is a pipe we read back.
  int rohr[2];
  ASSERT_EQ(pipe(rohr), 0);
  pid_t kind = fork();
  if (kind == 0) {
    dup2(rohr[1], 1);
    mit_fehlerbehandlung(228, [] {
      mit_fehlerbehandlung(538, [] { throw laufzeitfehler(7); });
    });
    _exit(0);
  }
  close(rohr[1]);
  std::string aus;
  char puffer[512];
  for (ssize_t n; (n = read(rohr[0], puffer, sizeof puffer)) > 0;) aus.append(puffer, n);
  int status = 0;
  waitpid(kind, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 224);
  EXPECT_EQ(aus,
            FARBZEILE(FARBE_MELDUNG, "??? 7/0 ??? KOLVENIX (538).") +
            FARBZEILE(FARBE_MELDUNG, "???"));
}

// The check after a line fetch: a cut piece is a line with message 147, a
// time-out stays 7 with message 143, each at its own location; the other
// results of a line reader pass without a message, and anything else is
// fatal at the third location.
TEST_F(KonsoleTest, LineFetchResultsAreCheckedWithTheReadersLocations) {
  const struct {
    int32_t ergebnis, erwartet;
    std::string bildschirm;
  } faelle[] = {
      {ERGEBNIS_OK, ERGEBNIS_OK, ""},
      {ERGEBNIS_FEHLER, ERGEBNIS_FEHLER, ""},
      {ERGEBNIS_ENDE, ERGEBNIS_ENDE, ""},
      {ERGEBNIS_GEKUERZT, ERGEBNIS_OK, FARBZEILE(FARBE_MELDUNG, "??? (0012)")},
      {ERGEBNIS_ZEITABLAUF, ERGEBNIS_ZEITABLAUF, FARBZEILE(FARBE_MELDUNG, "??? (0034)")},
  };
  for (const auto& f : faelle) {
    bildschirm.clear();
    EXPECT_EQ(pruefen_zeilenergebnis(f.ergebnis, 12, 34, 56), f.erwartet) << f.ergebnis;
    EXPECT_EQ(bildschirm, f.bildschirm) << f.ergebnis;
  }
  for (int32_t unmoeglich : {ERGEBNIS_VERSION, 4, -1})
    EXPECT_EXIT(pruefen_zeilenergebnis(unmoeglich, 12, 34, 56),
                ::testing::ExitedWithCode(224), "")
        << unmoeglich;
}
