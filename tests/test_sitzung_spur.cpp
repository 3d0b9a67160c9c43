// The trace of the session steps: each way out of a step writes its exit
// line with the step's code, after the step's own lines and messages. The
// log holds exactly the steps' lines; the transport's trace stays on the
// screen.
#include "pop3/sitzung.h"
#include "tests/pop3_fixture.h"
#include "tests/skriptserver.h"

using namespace kolvenix;
using kolvenix_test::DANACH;
using kolvenix_test::GANZ;
using kolvenix_test::SCHRITT;
using kolvenix_test::SkriptServer;
namespace fs = std::filesystem;

namespace {

class SitzungSpur : public kolvenix_test::Pop3Test {};

enum class OP { START, ANMELDEN, STATUS, ABMELDEN, BEENDEN };

struct AUFRUF {
  OP op;
  int32_t rc;  // expected result
};

// The server's side of a log-in that succeeds. The first entry has an empty command because a POP3
// server speaks first, before the client has sent anything.
const std::vector<SCHRITT> ANGEMELDET = {
    {"", GANZ("+OK ready\r\n")}, {"USER", GANZ("+OK\r\n")}, {"PASS", GANZ("+OK in\r\n")}};
// Works on a copy, so ANGEMELDET stays as it is for the next case. With STAT and QUIT as danach
// the script has 3 + 2 = 5 exchanges, in the order the client must send them.
std::vector<SCHRITT> angemeldet(const std::vector<SCHRITT>& danach) {
  std::vector<SCHRITT> skript = ANGEMELDET;
  skript.insert(skript.end(), danach.begin(), danach.end());
  return skript;
}

// The log lines of the connect and log-in steps that succeed; SERVER stands
// for the server's address.
const std::vector<std::string> START_GUT = {">>> Starten_sitzung:", "M46 \"SERVER\" ...",
                                            "M48: 0 s.", "<<< Starten_sitzung:0"};
const std::vector<std::string> ANMELDEN_GUT = {">>> Anmelden_nutzer:", "M49 \"anna\" ...", "M51",
                                               "M52: 0 s.", "<<< Anmelden_nutzer:0"};

// Takes a by value, since START_GUT and ANMELDEN_GUT are const and shared by several cases. The
// whole session expects 4 + 5 + 11 = 20 lines this way.
std::vector<std::string> und(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST_F(SitzungSpur, EachStepIsTracedOnEveryWayOut) {
  const struct {
    const char* name;
    bool simulation;
    std::vector<SCHRITT> skript;
    // A step that fails is the last of its case; those before it must return 0 to bring the
    // session that far.
    std::vector<AUFRUF> aufrufe;
    std::vector<std::string> log;
  } faelle[] = {
      {"a whole session",
       false,
       angemeldet({{"STAT", GANZ("+OK 2 20\r\n")}, {"QUIT", GANZ("+OK bye\r\n")}}),
       {{OP::START, 0}, {OP::ANMELDEN, 0}, {OP::STATUS, 0}, {OP::ABMELDEN, 0}, {OP::BEENDEN, 0}},
       und(und(START_GUT, ANMELDEN_GUT),
           {">>> Ermitteln_mailanzahl:", "Erfragen Status ...", "<<< Ermitteln_mailanzahl:0",
            ">>> Abmelden_nutzer:", "M80 \"anna\" ...", "M81", "<<< Abmelden_nutzer:0",
            ">>> Beenden_sitzung:", "M83 \"SERVER\" ...", "M84", "<<< Beenden_sitzung:0"})},
      {"no greeting",
       false,
       {{"", GANZ("-ERR busy\r\n"), DANACH::SCHLIESSEN}},
       {{OP::START, 1}},
       {">>> Starten_sitzung:", "M46 \"SERVER\" ...", "M47 (1695)", "<<< Starten_sitzung:1"}},
      {"log-in refused",
       false,
       {{"", GANZ("+OK ready\r\n")}, {"USER", GANZ("+OK\r\n")}, {"PASS", GANZ("-ERR no\r\n")}},
       {{OP::START, 0}, {OP::ANMELDEN, 1}},
       und(START_GUT,
           {">>> Anmelden_nutzer:", "M49 \"anna\" ...", "M50 (1743)", "<<< Anmelden_nutzer:1"})},
      {"count refused",
       false,
       angemeldet({{"STAT", GANZ("-ERR no\r\n")}}),
       {{OP::START, 0}, {OP::ANMELDEN, 0}, {OP::STATUS, 1}},
       und(und(START_GUT, ANMELDEN_GUT),
           {">>> Ermitteln_mailanzahl:", "Erfragen Status ...", "M53 (1798)",
            "<<< Ermitteln_mailanzahl:1"})},
      {"impossible count",
       false,
       angemeldet({{"STAT", GANZ("+OK 1000001 0\r\n")}}),
       {{OP::START, 0}, {OP::ANMELDEN, 0}, {OP::STATUS, 1}},
       und(und(START_GUT, ANMELDEN_GUT),
           {">>> Ermitteln_mailanzahl:", "Erfragen Status ...", "M53 (1798)",
            "<<< Ermitteln_mailanzahl:1"})},
      // The count of a simulation leaves before the server is asked.
      {"simulation",
       true,
       {},
       {{OP::STATUS, 0}},
       {">>> Ermitteln_mailanzahl:", "<<< Ermitteln_mailanzahl:0"}},
      {"log-out refused",
       false,
       angemeldet({{"QUIT", GANZ("-ERR no\r\n")}}),
       {{OP::START, 0}, {OP::ANMELDEN, 0}, {OP::ABMELDEN, 1}},
       und(und(START_GUT, ANMELDEN_GUT),
           {">>> Abmelden_nutzer:", "M80 \"anna\" ...", "M82 (2728)", "<<< Abmelden_nutzer:1"})},
      {"closing without a connection",
       false,
       {},
       {{OP::BEENDEN, 1}},
       {">>> Beenden_sitzung:", "M83 \"SERVER\" ...", "M53 (2770)", "<<< Beenden_sitzung:1"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    // The log's name carries a fixed date, so each case would meet the file of the one before; it
    // goes first so that the comparison sees just this case's lines.
    fs::remove(ordner / "20240301.log");
    // A case may end with its connection still open: after a refused count no step closes it. The
    // state is reset before the next server starts.
    verbindung_zuruecksetzen();
    SkriptServer server(f.skript);
    const std::string adresse = server.HOST() + ":" + std::to_string(server.PORT());
    PARAMETER.SERVER = adresse;
    SIMULATION = f.simulation;
    SIMULATIONSDATEIEN = {"1", "2"};
    protokoll_oeffnen();
    // Switched on after the log is open and off before the comparison, so the trace covers just
    // the listed steps.
    SPUR = true;
    for (const AUFRUF& a : f.aufrufe) {
      // No case expects -1, so a step that returns without setting rc fails the check. The two
      // counts are only receivers; the test doesn't look at them.
      int32_t rc = -1, anzahl = 0, oktette = 0;
      switch (a.op) {
        case OP::START: STARTEN_SITZUNG(rc); break;
        case OP::ANMELDEN: ANMELDEN_NUTZER(rc); break;
        case OP::STATUS: ERMITTELN_MAILANZAHL(anzahl, oktette, rc); break;
        case OP::ABMELDEN: ABMELDEN_NUTZER(rc); break;
        case OP::BEENDEN: BEENDEN_SITZUNG(rc); break;
      }
      EXPECT_EQ(rc, a.rc) << static_cast<int>(a.op);
    }
    SPUR = false;
    SIMULATION = false;
    std::string erwartet;
    for (std::string zeile : f.log) {
      const std::size_t platz = zeile.find("SERVER");
      // 6 is the length of SERVER; the first hit is replaced, and a line without one goes in
      // unchanged.
      if (platz != std::string::npos) zeile.replace(platz, 6, adresse);
      erwartet += zeile + "\r\n";
    }
    // Compares the complete file, so a line too many, a missing one or a changed order fails too.
    EXPECT_EQ(protokoll(), erwartet);
    EXPECT_TRUE(server.ABWEICHUNGEN().empty());
  }
}
