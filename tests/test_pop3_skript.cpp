// The POP3 commands and session steps against a scripted server that does
// what a real one will not: refuse to greet, split its replies, send lines
// of any length, stall, hang up mid-reply, list broken unique ids, report
// impossible counts. Each case says what the server received, what the user
// saw and what every step returned.
#include <functional>
#include <optional>

#include "pop3/sitzung.h"
#include "tests/pop3_fixture.h"
#include "tests/skriptserver.h"
#include "tests/zeitteiler.h"

using namespace kolvenix;
using kolvenix_test::DANACH;
using kolvenix_test::FARBZEILE;
using kolvenix_test::GANZ;
using kolvenix_test::GETEILT;
using kolvenix_test::MEHRZEILIG;
using kolvenix_test::SCHRITT;
using kolvenix_test::SkriptServer;
using kolvenix_test::STUECK;
using kolvenix_test::UEBERLANG;

namespace {

class Pop3Skript : public kolvenix_test::Pop3Test {};

enum class OP { START, ANMELDEN, STATUS, KENNUNGEN, KOPF, LOESCHEN, ABMELDEN, BEENDEN };

struct AUFRUF {
  OP op;
  int32_t rc;          // expected result
  int32_t nummer = 0;  // mail number, or the mail count for KENNUNGEN
};

struct STUECKZEILE {
  std::string zeile;
  int32_t ergebnis;
  bool operator==(const STUECKZEILE& o) const {
    return zeile == o.zeile && ergebnis == o.ergebnis;
  }
};

std::ostream& operator<<(std::ostream& aus, const STUECKZEILE& z) {
  std::string kurz = z.zeile.size() > 20 ? z.zeile.substr(0, 8) + "..(" +
                                               std::to_string(z.zeile.size()) + ")"
                                         : z.zeile;
  return aus << "[" << kurz << "|" << z.ergebnis << "]";
}

struct FALL {
  const char* name;
  std::vector<SCHRITT> skript;
  std::vector<AUFRUF> aufrufe;
  std::vector<std::string> befehle;   // what the server received
  std::vector<std::string> gezeigt;   // screen lines in this order (others may stand between)
  std::vector<STUECKZEILE> zeilen{};  // every line of every TOP reply read
  // The ids of the table afterwards: a list that failed leaves it empty.
  std::optional<std::vector<std::string>> kennungen{};
  int32_t anzahl = 0, oktette = 0;     // of the last count
  int teiler = 0;  // time-outs divided by this (the case waits for one)
};

const std::string GRUSS = "+OK ready\r\n";
// The ids of the table afterwards; that of a list that failed has no entry.
using IDS = std::vector<std::string>;
const IDS KEINE;

// 2^63 followed by zeros: a number that, multiplied up in 64 bits without a
// bound, comes out as the digits written after it ("...0002" as 2).
const std::string UEBERGROSS = "922337203685477580800000000000";

// Greeting, USER and PASS accepted; the case's own steps follow.
std::vector<SCHRITT> angemeldet(std::vector<SCHRITT> danach) {
  std::vector<SCHRITT> skript = {
      {"", GANZ(GRUSS)}, {"USER", GANZ("+OK\r\n")}, {"PASS", GANZ("+OK logged in\r\n")}};
  skript.insert(skript.end(), danach.begin(), danach.end());
  return skript;
}
std::vector<AUFRUF> nach_anmeldung(std::vector<AUFRUF> danach) {
  std::vector<AUFRUF> a = {{OP::START, 0}, {OP::ANMELDEN, 0}};
  a.insert(a.end(), danach.begin(), danach.end());
  return a;
}
std::vector<std::string> mit_anmeldung(std::vector<std::string> danach) {
  std::vector<std::string> b = {"USER anna", "PASS Geheim-7531"};
  b.insert(b.end(), danach.begin(), danach.end());
  return b;
}

std::vector<STUECK> spaet(const std::string& daten, int pause_ms) {
  return {STUECK{daten, pause_ms}};
}

// The lines of a mail as POP3_HOLEN_ZEILE delivers them, each with 0.
std::vector<STUECKZEILE> geliefert(const std::vector<std::string>& mail) {
  std::vector<STUECKZEILE> z;
  for (const std::string& zeile : mail) z.push_back({zeile, 0});
  return z;
}
std::vector<STUECKZEILE> und(std::vector<STUECKZEILE> a, const std::vector<STUECKZEILE>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The lines, then `zeile` `mal` times.
std::vector<std::string> und_so_weiter(std::vector<std::string> zeilen, const std::string& zeile,
                                       int mal) {
  zeilen.insert(zeilen.end(), static_cast<std::size_t>(mal), zeile);
  return zeilen;
}

// A header of 1 MiB (as large as the most generous mail transfer agents let
// one through: 16384 lines of 64 bytes), the empty line, and the 50 body
// lines that TOP asks for, each of the 998 characters the mail standard
// allows; `mehr` body lines beyond them.
std::vector<std::string> grosse_mail(int mehr) {
  std::vector<std::string> mail;
  for (int i = 0; i < 16384; ++i) {
    std::string zeile = "Received: from relay" + std::to_string(i) + ".example.net by mx";
    zeile.resize(62, 'r');
    mail.push_back(zeile);
  }
  mail.push_back("");
  for (int i = 1; i <= 50 + mehr; ++i) {
    std::string zeile = "b" + std::to_string(i);
    zeile.resize(998, 'b');
    mail.push_back(zeile);
  }
  return mail;
}

}  // namespace

TEST_F(Pop3Skript, FaultsOfTheServer) {
  const std::string x1001(1001, 'x'), z3000(3000, 'z');
  const std::string schritt(FARBE_SCHRITT);
  const std::vector<FALL> faelle = {
      {"greeting -ERR",
       {{"", GANZ("-ERR go away\r\n")}},
       {{OP::START, 1}, {OP::ANMELDEN, 1}, {OP::ABMELDEN, 1}, {OP::BEENDEN, 1}},
       {},
       {meldung(47, 1695), meldung(50, 1743), meldung(82, 2728), meldung(53, 2770)}},
      {"greeting never comes",
       {{"", {}, DANACH::HAENGEN}},
       {{OP::START, 7}, {OP::ANMELDEN, 1}},
       {},
       {meldung(143, 1690), meldung(50, 1743)},
       {},
       {},
       0,
       0,
       1000},
      {"PASS never answered",
       {{"", GANZ(GRUSS)}, {"USER", GANZ("+OK\r\n")}, {"PASS", {}, DANACH::HAENGEN}},
       {{OP::START, 0}, {OP::ANMELDEN, 7}, {OP::ANMELDEN, 1}},
       {"USER anna", "PASS Geheim-7531"},
       // The second log-in finds the connection given up: lost, not refused.
       {meldung(143, 1738), meldung(161, 6304)},
       {},
       {},
       0,
       0,
       1000},
      {"QUIT never answered",
       angemeldet({{"QUIT", {}, DANACH::HAENGEN}}),
       nach_anmeldung({{OP::ABMELDEN, 7}}),
       mit_anmeldung({"QUIT"}),
       {meldung(143, 2720)},
       {},
       {},
       0,
       0,
       1000},
      {"TOP status line broken off and never finished",
       angemeldet({{"TOP 1", GANZ("+O"), DANACH::HAENGEN}}),
       nach_anmeldung({{OP::KOPF, 7, 1}, {OP::KOPF, 1, 2}, {OP::ABMELDEN, 1}}),
       mit_anmeldung({"TOP 1 50"}),
       {meldung(82, 2728)},
       {},
       {},
       0,
       0,
       1000},
      {"greeting of 1100 characters",
       {{"", GANZ("+OK" + std::string(1100, 'g') + "\r\n")}},
       {{OP::START, 2}},
       {},
       {meldung(47, 1695)}},
      {"replies in pieces, CR and LF apart",
       {{"", GETEILT(GRUSS, {2, 10})},
        {"USER", GETEILT("+OK\r\n", {3, 4})},
        {"PASS", GETEILT("+OK in\r\n", {6})},
        {"STAT", GETEILT("+OK 2 345 more words\r\n", {5, 7, 20})},
        {"QUIT", GETEILT("+OK bye\r\n", {7})}},
       nach_anmeldung({{OP::STATUS, 0}, {OP::ABMELDEN, 0}, {OP::BEENDEN, 0}}),
       mit_anmeldung({"STAT", "QUIT"}),
       {schritt + "M46 \"127.0.0.1:", "M48: 0 s.", schritt + "M49 \"anna\" ...", "M51",
        "M52: 0 s.", "M80 \"anna\" ...", "M81", "M83 \"127.0.0.1:", "M84"},
       {},
       {},
       2,
       345},
      {"USER refused: no PASS",
       {{"", GANZ(GRUSS)}, {"USER", GANZ("-ERR who?\r\n")}, {"QUIT", GANZ("+OK\r\n")}},
       {{OP::START, 0}, {OP::ANMELDEN, 1}, {OP::ABMELDEN, 0}},
       {"USER anna", "QUIT"},
       {meldung(50, 1743), "M81"}},
      {"long lines, a dot inside a cut line, dot-stuffing",
       angemeldet({{"TOP 1", GANZ(MEHRZEILIG("+OK", {x1001, x1001 + "y", z3000, x1001 + ".",
                                                      x1001 + "..", ".hidden", ".", "",
                                                      "." + std::string(1499, 'd')}))}}),
       nach_anmeldung({{OP::KOPF, 0, 1}}),
       mit_anmeldung({"TOP 1 50"}),
       {},
       {{x1001, 0},
        {x1001, 2},
        {"y", 0},
        {std::string(1001, 'z'), 2},
        {std::string(1001, 'z'), 2},
        {std::string(998, 'z'), 0},
        {x1001, 2},
        {".", 0},
        {x1001, 2},
        {"..", 0},
        {".hidden", 0},
        {".", 0},
        {"", 0},
        {"." + std::string(999, 'd'), 2},
        {std::string(500, 'd'), 0},
        {".", 3}}},
      {"a reply line of 1002 characters is read to its end",
       angemeldet({{"STAT", GETEILT("+OK 1 " + std::string(996, '9') + "\r\n", {1001})},
                   {"STAT", GANZ("+OK 3 4\r\n")}}),
       nach_anmeldung({{OP::STATUS, 2}, {OP::STATUS, 0}}),
       mit_anmeldung({"STAT", "STAT"}),
       {meldung(53, 1798)},
       {},
       {},
       3,
       4},
      {"late DELE reply is dropped, not taken for QUIT's",
       angemeldet({{"DELE 1", spaet("-ERR late\r\n", 750)}, {"QUIT", GANZ("+OK bye\r\n")}}),
       nach_anmeldung({{OP::LOESCHEN, 7, 1}, {OP::ABMELDEN, 0}}),
       mit_anmeldung({"DELE 1", "QUIT"}),
       {"M81"},
       {},
       {},
       0,
       0,
       20},
      {"TOP stalls mid-reply, its rest arrives late",
       angemeldet({{"TOP 1", {STUECK{"+OK\r\nSubject: a\r\nFro", 0}, STUECK{"m: b\r\n.\r\n", 750}}},
                   {"TOP 2", GANZ(MEHRZEILIG("+OK", {"Subject: two"}))}}),
       nach_anmeldung({{OP::KOPF, 0, 1}, {OP::KOPF, 0, 2}}),
       mit_anmeldung({"TOP 1 50", "TOP 2 50"}),
       {},
       {{"Subject: a", 0}, {"Fro", 7}, {"Subject: two", 0}, {".", 3}},
       {},
       0,
       0,
       20},
      // The end line complete but its line end late: the reply ended there,
      // whole, and the next command is answered. A dot that begins a data
      // line split the same way is no end line.
      {"end line \".\" whose CR LF comes after the time-out",
       angemeldet({{"TOP 1", {STUECK{"+OK\r\nSubject: a\r\n.", 0}, STUECK{"\r\n", 750}}},
                   {"TOP 2", GANZ(MEHRZEILIG("+OK", {"Subject: two"}))}}),
       nach_anmeldung({{OP::KOPF, 0, 1}, {OP::KOPF, 0, 2}}),
       mit_anmeldung({"TOP 1 50", "TOP 2 50"}),
       {},
       {{"Subject: a", 0}, {".", 3}, {"Subject: two", 0}, {".", 3}},
       {},
       0,
       0,
       20},
      {"end line \".\" CR whose LF comes after the time-out",
       angemeldet({{"TOP 1", {STUECK{"+OK\r\nSubject: a\r\n.\r", 0}, STUECK{"\n", 750}}},
                   {"TOP 2", GANZ(MEHRZEILIG("+OK", {"Subject: two"}))}}),
       nach_anmeldung({{OP::KOPF, 0, 1}, {OP::KOPF, 0, 2}}),
       mit_anmeldung({"TOP 1 50", "TOP 2 50"}),
       {},
       {{"Subject: a", 0}, {".", 3}, {"Subject: two", 0}, {".", 3}},
       {},
       0,
       0,
       20},
      // The same for the id list: it is taken whole, with no message.
      {"UIDL end line \".\" whose CR LF comes after the time-out",
       angemeldet({{"UIDL", {STUECK{"+OK\r\n1 a\r\n2 b\r\n.", 0}, STUECK{"\r\n", 750}}},
                   {"STAT", GANZ("+OK 2 20\r\n")}}),
       nach_anmeldung({{OP::KENNUNGEN, 0, 2}, {OP::STATUS, 0}}),
       mit_anmeldung({"UIDL", "STAT"}),
       {},
       {},
       IDS({"a", "b"}),
       2,
       20,
       20},
      {"UIDL end line \".\" CR whose LF comes after the time-out",
       angemeldet({{"UIDL", {STUECK{"+OK\r\n1 a\r\n2 b\r\n.\r", 0}, STUECK{"\n", 750}}},
                   {"STAT", GANZ("+OK 2 20\r\n")}}),
       nach_anmeldung({{OP::KENNUNGEN, 0, 2}, {OP::STATUS, 0}}),
       mit_anmeldung({"UIDL", "STAT"}),
       {},
       {},
       IDS({"a", "b"}),
       2,
       20,
       20},
      {"a stuffed data line broken off after its dot",
       angemeldet({{"TOP 1", {STUECK{"+OK\r\nSubject: a\r\n.", 0},
                              STUECK{".x\r\n.\r\n", 750}}},
                   {"TOP 2", GANZ(MEHRZEILIG("+OK", {"Subject: two"}))}}),
       nach_anmeldung({{OP::KOPF, 0, 1}, {OP::KOPF, 0, 2}}),
       mit_anmeldung({"TOP 1 50", "TOP 2 50"}),
       {},
       {{"Subject: a", 0}, {".", 7}, {"Subject: two", 0}, {".", 3}},
       {},
       0,
       0,
       20},
      {"a reply that never comes: nothing more is sent",
       angemeldet({{"DELE 1", {}, DANACH::HAENGEN}}),
       nach_anmeldung({{OP::LOESCHEN, 7, 1}, {OP::LOESCHEN, 1, 2}, {OP::STATUS, 1},
                       {OP::ABMELDEN, 1}}),
       mit_anmeldung({"DELE 1"}),
       {meldung(53, 1798), meldung(82, 2728)},
       {},
       {},
       0,
       0,
       1000},
      {"STAT that never answers",
       angemeldet({{"STAT", {}, DANACH::HAENGEN}}),
       nach_anmeldung({{OP::STATUS, 7}, {OP::ABMELDEN, 1}}),
       mit_anmeldung({"STAT"}),
       {meldung(143, 1793), meldung(82, 2728)},
       {},
       {},
       0,
       0,
       1000},
      {"closed mid-reply",
       angemeldet({{"TOP 1", GANZ("+OK\r\nSubject: a\r\nFrom"), DANACH::SCHLIESSEN}}),
       nach_anmeldung({{OP::KOPF, 0, 1}, {OP::LOESCHEN, 1, 1}, {OP::ABMELDEN, 1}}),
       mit_anmeldung({"TOP 1 50"}),
       {meldung(82, 2728)},
       {{"Subject: a", 0}, {"From", 1}}},
      {"STAT closed mid-line",
       angemeldet({{"STAT", GANZ("+OK 2 "), DANACH::SCHLIESSEN}}),
       nach_anmeldung({{OP::STATUS, 1}, {OP::ABMELDEN, 1}}),
       mit_anmeldung({"STAT"}),
       {meldung(53, 1798), meldung(82, 2728)}},
      {"UIDL number out of range: the rest is read, the next command answered",
       angemeldet({{"UIDL", GANZ(MEHRZEILIG("+OK", {"1 a", "4 d", "2 b", "3 c"}))},
                   {"STAT", GANZ("+OK 3 30\r\n")}}),
       nach_anmeldung({{OP::KENNUNGEN, 1, 3}, {OP::STATUS, 0}}),
       mit_anmeldung({"UIDL", "STAT"}),
       {meldung(54, 1830)},
       {},
       KEINE,
       3,
       30},
      {"UIDL number that is no number",
       angemeldet({{"UIDL", GANZ(MEHRZEILIG("+OK", {"1 a", "two b", "2 b"}))},
                   {"STAT", GANZ("+OK 2 20\r\n")}}),
       nach_anmeldung({{OP::KENNUNGEN, 1, 2}, {OP::STATUS, 0}}),
       mit_anmeldung({"UIDL", "STAT"}),
       {meldung(54, 1860)},
       {},
       KEINE,
       2,
       20},
      {"UIDL number too large for any field: out of range, not taken modulo",
       angemeldet({{"UIDL", GANZ(MEHRZEILIG("+OK", {"1 a", UEBERGROSS + "2 b", "2 c"}))}}),
       nach_anmeldung({{OP::KENNUNGEN, 1, 2}}),
       mit_anmeldung({"UIDL"}),
       {meldung(54, 1830)},
       {},
       KEINE},
      {"UIDL empty line counts as number 0",
       angemeldet({{"UIDL", GANZ(MEHRZEILIG("+OK", {"1 a", "   "}))}}),
       nach_anmeldung({{OP::KENNUNGEN, 1, 1}}),
       mit_anmeldung({"UIDL"}),
       {meldung(54, 1830)}},
      {"UIDL numbers missing and listed twice",
       angemeldet({{"UIDL", GANZ(MEHRZEILIG("+OK", {"3 c", "  1   a  ", "4", "3 again"}))}}),
       nach_anmeldung({{OP::KENNUNGEN, 0, 4}}),
       mit_anmeldung({"UIDL"}),
       {},
       {},
       IDS({"  a  ", "", "", ""})},
      {"UIDL refused, UIDL silent",
       angemeldet({{"UIDL", GANZ("-ERR no\r\n")}, {"UIDL", {}, DANACH::HAENGEN}}),
       nach_anmeldung({{OP::KENNUNGEN, 1, 2}, {OP::KENNUNGEN, 7, 2}}),
       mit_anmeldung({"UIDL", "UIDL"}),
       {meldung(143, 1852)},
       {},
       KEINE,
       0,
       0,
       1000},
      {"STAT with impossible counts",
       angemeldet({{"STAT", GANZ("+OK 1000001 5\r\n")},
                   {"STAT", GANZ("+OK -1 5\r\n")},
                   {"STAT", GANZ("+OK 99999999999 5\r\n")},
                   {"STAT", GANZ("+OK 3\r\n")},
                   {"STAT", GANZ("+OK 1000000 99999999999\r\n")}}),
       nach_anmeldung({{OP::STATUS, 1}, {OP::STATUS, 1}, {OP::STATUS, 1}, {OP::STATUS, 1},
                       {OP::STATUS, 0}}),
       mit_anmeldung({"STAT", "STAT", "STAT", "STAT", "STAT"}),
       {meldung(53, 1798), meldung(53, 1798), meldung(53, 1798), meldung(53, 1798)},
       {},
       {},
       1000000,
       2147483647},
      {"STAT with numbers too large for any field",
       angemeldet({{"STAT", GANZ("+OK " + UEBERGROSS + "3 5\r\n")},
                   {"STAT", GANZ("+OK -" + UEBERGROSS + "3 5\r\n")},
                   {"STAT", GANZ("+OK 3 -" + UEBERGROSS + "5\r\n")},
                   {"STAT", GANZ("+OK 4 " + UEBERGROSS + "5\r\n")}}),
       nach_anmeldung({{OP::STATUS, 1}, {OP::STATUS, 1}, {OP::STATUS, 1}, {OP::STATUS, 0}}),
       mit_anmeldung({"STAT", "STAT", "STAT", "STAT"}),
       {meldung(53, 1798), meldung(53, 1798), meldung(53, 1798)},
       {},
       {},
       4,
       2147483647},
      {"TOP with a large header and the 50 body lines asked for is read whole",
       angemeldet({{"TOP 1", GANZ(MEHRZEILIG("+OK", grosse_mail(0)))},
                   {"STAT", GANZ("+OK 1 9\r\n")}}),
       nach_anmeldung({{OP::KOPF, 0, 1}, {OP::STATUS, 0}}),
       mit_anmeldung({"TOP 1 50", "STAT"}),
       {},
       und(geliefert(grosse_mail(0)), {{".", 3}}),
       {},
       1,
       9},
      // A server that ignores TOP's line count: the lines past those asked
      // for are read and dropped, the reply ends as an honest one, and the
      // connection goes on.
      {"TOP with one body line more than asked for: dropped, the session goes on",
       angemeldet({{"TOP 1", GANZ(MEHRZEILIG("+OK", grosse_mail(1)))},
                   {"STAT", GANZ("+OK 1 9\r\n")}}),
       nach_anmeldung({{OP::KOPF, 0, 1}, {OP::STATUS, 0}}),
       mit_anmeldung({"TOP 1 50", "STAT"}),
       {},
       und(geliefert(grosse_mail(0)), {{".", 3}}),
       {},
       1,
       9},
      // The whole mail, 6 MiB, in a mailbox of that size: past the kept
      // bound, within the whole reply's.
      {"TOP answered with the whole mail of a mailbox that size",
       angemeldet({{"STAT", GANZ("+OK 1 6291456\r\n")},
                   {"TOP 1", GANZ(MEHRZEILIG("+OK", grosse_mail(5000)))},
                   {"STAT", GANZ("+OK 1 6291456\r\n")}}),
       nach_anmeldung({{OP::STATUS, 0}, {OP::KOPF, 0, 1}, {OP::STATUS, 0}}),
       mit_anmeldung({"STAT", "TOP 1 50", "STAT"}),
       {},
       und(geliefert(grosse_mail(0)), {{".", 3}}),
       {},
       1,
       6291456},
      // The same reply where STAT reported a small mailbox goes on past all
      // that the mailbox can hold: given up, and nothing more is sent.
      {"TOP answered with more than the mailbox holds: given up",
       angemeldet({{"STAT", GANZ("+OK 1 1000\r\n")},
                   {"TOP 1", GANZ(MEHRZEILIG("+OK", grosse_mail(5000)))}}),
       nach_anmeldung({{OP::STATUS, 0}, {OP::KOPF, 0, 1}, {OP::STATUS, 1}}),
       mit_anmeldung({"STAT", "TOP 1 50"}),
       {meldung(53, 1798)},
       und(geliefert(grosse_mail(0)), {{"", 7}}),
       {},
       0,
       0},
      {"UIDL with a hundred lines more than mails: given up, nothing more is sent",
       angemeldet({{"UIDL", GANZ(MEHRZEILIG("+OK", und_so_weiter({"1 a", "2 b"}, "1 x", 101)))}}),
       nach_anmeldung({{OP::KENNUNGEN, 7, 2}, {OP::STATUS, 1}}),
       mit_anmeldung({"UIDL"}),
       {meldung(158, 1882), meldung(53, 1798)},
       {},
       KEINE},
      {"QUIT answered with an over-long line",
       angemeldet({{"QUIT", GANZ("+OK" + std::string(1200, 'q') + "\r\n")}}),
       nach_anmeldung({{OP::ABMELDEN, 2}}),
       mit_anmeldung({"QUIT"}),
       {meldung(82, 2728)}},
  };

  kolvenix_test::WarteZeilen wartende;
  for (const FALL& f : faelle) {
    SCOPED_TRACE(f.name);
    if (wartende.AUSLASSEN(f.teiler != 0)) continue;
    std::unique_ptr<kolvenix_test::ZeitTeiler> teiler;
    if (f.teiler != 0) teiler = std::make_unique<kolvenix_test::ZeitTeiler>(f.teiler);
    bildschirm.clear();
    SkriptServer server(f.skript);
    PARAMETER.SERVER = server.HOST() + ":" + std::to_string(server.PORT());
    std::vector<STUECKZEILE> zeilen;
    int32_t anzahl = -1, oktette = -1;
    for (std::size_t i = 0; i < f.aufrufe.size(); ++i) {
      const AUFRUF& a = f.aufrufe[i];
      int32_t rc = -1;
      switch (a.op) {
        case OP::START: STARTEN_SITZUNG(rc); break;
        case OP::ANMELDEN: ANMELDEN_NUTZER(rc); break;
        case OP::STATUS: ERMITTELN_MAILANZAHL(anzahl, oktette, rc); break;
        case OP::KENNUNGEN: HOLEN_KENNUNGEN(a.nummer, rc); break;
        case OP::LOESCHEN: POP3_LOESCHEN_MITT(VERBINDUNG, a.nummer, rc); break;
        case OP::ABMELDEN: ABMELDEN_NUTZER(rc); break;
        case OP::BEENDEN: BEENDEN_SITZUNG(rc); break;
        case OP::KOPF:
          POP3_ANFORDERN_KOPF(VERBINDUNG, a.nummer, 50, rc);
          for (int32_t r = rc == 0 ? 0 : -1; r == 0 || r == 2;) {
            std::string zeile;
            POP3_HOLEN_ZEILE(VERBINDUNG, zeile, r);
            zeilen.push_back({zeile, r});
          }
          break;
      }
      EXPECT_EQ(rc, a.rc) << "call " << i;
    }
    verbindung_zuruecksetzen();
    EXPECT_TRUE(server.ABWARTEN());
    EXPECT_EQ(server.BEFEHLE(), f.befehle);
    EXPECT_EQ(server.ABWEICHUNGEN(), std::vector<std::string>{});
    std::size_t ab = 0;
    for (const std::string& text : f.gezeigt) {
      std::size_t wo = bildschirm.find(text, ab);
      EXPECT_NE(wo, std::string::npos) << text << "\n" << bildschirm;
      if (wo != std::string::npos) ab = wo + text.size();
    }
    EXPECT_EQ(zeilen, f.zeilen);
    if (f.kennungen) {
      std::vector<std::string> ids;
      for (const auto& e : KENNUNGEN) ids.push_back(e.KENNUNG);
      EXPECT_EQ(ids, *f.kennungen);
    }
    if (anzahl != -1) {
      EXPECT_EQ(anzahl, f.anzahl);
      EXPECT_EQ(oktette, f.oktette);
    }
  }
  KOLVENIX_AUSGELASSENE_ZEILEN(wartende);
}

// A reply that goes on without end, in lines or in one line, is given up
// once it is past all that a mail's header and first lines or an id list
// can hold: the reader gets a time-out, so much of it as a real mail may
// have was delivered, and no command is sent on the connection again.
TEST_F(Pop3Skript, AReplyWithoutEndIsGivenUp) {
  const std::string kopfzeile = "X-Filler: " + std::string(52, 'f') + "\r\n";
  const std::string mib(std::size_t{1} << 20, 'z');
  const struct {
    const char* fall;
    std::string befehl;
    std::string antwort;  // 8 MiB of it
    int32_t rc;           // of TOP or of the id list; -1 a failure
    std::string stat = "";  // the reply to a STAT before it; none when empty
  } faelle[] = {
      {"a header that does not end", "TOP", UEBERLANG("+OK\r\n", kopfzeile, 131072), 0},
      // A mailbox of 2 GB lets the whole reply go on for 4 GiB: what is kept
      // of it still ends at its own bound.
      {"a header that does not end, in a mailbox of 2 GB", "TOP",
       UEBERLANG("+OK\r\n", kopfzeile, 131072), 0, "+OK 1 2147483647\r\n"},
      {"a body line that does not end", "TOP", UEBERLANG("+OK\r\nSubject: s\r\n\r\n", mib, 8),
       0},
      // An over-long status line is what the caller hears of.
      {"a status line that does not end", "TOP", UEBERLANG("+OK ", mib, 8), 2},
      // The id reader may refuse the rest of the cut line before the bound
      // is reached (message 54, 1), or meet the bound (7): either way the
      // list is given up.
      {"an id line that does not end", "UIDL", UEBERLANG("+OK\r\n1 ", mib, 8), -1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    bildschirm.clear();
    std::vector<SCHRITT> schritte = {{f.befehl, GANZ(f.antwort)}};
    if (!f.stat.empty()) schritte.insert(schritte.begin(), {"STAT", GANZ(f.stat)});
    SkriptServer server(angemeldet(schritte));
    PARAMETER.SERVER = server.HOST() + ":" + std::to_string(server.PORT());
    int32_t rc = -1;
    STARTEN_SITZUNG(rc);
    ANMELDEN_NUTZER(rc);
    ASSERT_EQ(rc, 0);
    if (!f.stat.empty()) {
      int32_t anzahl = 0, oktette = 0;
      ERMITTELN_MAILANZAHL(anzahl, oktette, rc);
      ASSERT_EQ(rc, 0);
    }
    std::size_t geliefert = 0;
    std::string zeile;
    int32_t r = -1;
    if (f.befehl == "UIDL") {
      HOLEN_KENNUNGEN(2, rc);
    } else {
      POP3_ANFORDERN_KOPF(VERBINDUNG, 1, 50, rc);
      for (r = rc == 0 ? 0 : -1; r == 0 || r == 2;) {
        POP3_HOLEN_ZEILE(VERBINDUNG, zeile, r);
        geliefert += zeile.size();
      }
    }
    if (f.rc >= 0) {
      EXPECT_EQ(rc, f.rc);
    } else {
      EXPECT_TRUE(rc == 1 || rc == 7) << rc;
    }
    if (rc == 0) {
      EXPECT_EQ(r, 7);
      EXPECT_EQ(zeile, "");
      EXPECT_GT(geliefert, std::size_t{1} << 20);
      // Given up for its size, not timed out.
      EXPECT_EQ(zeitablauf_meldung(VERBINDUNG), 158);
    }
    EXPECT_LT(geliefert, std::size_t{6} << 20);
    int32_t anzahl = 0, oktette = 0;
    ERMITTELN_MAILANZAHL(anzahl, oktette, rc);
    EXPECT_EQ(rc, 1);
    verbindung_zuruecksetzen();
    EXPECT_TRUE(server.ABWARTEN());
    std::vector<std::string> gesendet = {f.befehl == "TOP" ? "TOP 1 50" : "UIDL"};
    if (!f.stat.empty()) gesendet.insert(gesendet.begin(), "STAT");
    EXPECT_EQ(server.BEFEHLE(), mit_anmeldung(gesendet));
    EXPECT_EQ(server.ABWEICHUNGEN(), std::vector<std::string>{});
  }
}

// A reply that comes a few bytes at a time, each piece well within the wait
// of its step, is given up once its waits together pass the reply's waiting
// time: message 159 with the location of the step or reader that met it,
// and nothing more is sent. One that ends within that time is taken; one of
// which nothing comes at all is a time-out.
TEST_F(Pop3Skript, AReplyThatTricklesIsGivenUpAtItsWaitingTime) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs the test-time build";
  // Divided by 200: the reply's waiting time 3 s, each wait for a list line
  // 50 ms, for the greeting or a status line 5 s.
  kolvenix_test::ZeitTeiler teiler(200);
  // `anfang`, then `stueck` `mal` times, each after `pause_ms`, then `ende`.
  const auto tropfen = [](const std::string& anfang, const std::string& stueck, int mal,
                          int pause_ms, const std::string& ende = "") {
    std::vector<STUECK> s = {{anfang, 0}};
    for (int i = 0; i < mal; ++i) s.push_back({stueck, pause_ms});
    if (!ende.empty()) s.push_back({ende, pause_ms});
    return s;
  };
  const struct {
    const char* fall;
    std::vector<SCHRITT> skript;
    OP op;
    int32_t rc;
    int32_t meldung;  // zeitablauf_meldung afterwards; 0 for none shown
    int32_t ort;
    std::vector<std::string> befehle;
  } faelle[] = {
      {"the greeting", {{"", tropfen("+OK ", "g", 100, 200)}}, OP::START, 7, 159, 1690, {}},
      {"a status line", angemeldet({{"STAT", tropfen("+OK 1 ", "0", 100, 200)}}), OP::STATUS,
       7, 159, 1793, mit_anmeldung({"STAT"})},
      {"an id line", angemeldet({{"UIDL", tropfen("+OK\r\n1 ", "a", 1000, 10)}}),
       OP::KENNUNGEN, 7, 159, 1882, mit_anmeldung({"UIDL"})},
      {"a mail's body line", angemeldet({{"TOP 1", tropfen("+OK\r\nSubject: s\r\n\r\n", "b",
                                                            1000, 10)}}),
       OP::KOPF, 0, 159, 0, mit_anmeldung({"TOP 1 50"})},
      // Three pieces 200 ms apart: well within the waiting time.
      {"a status line that ends in time",
       angemeldet({{"STAT", tropfen("+OK 1 ", "0", 3, 200, "\r\n")},
                   {"QUIT", GANZ("+OK\r\n")}}),
       OP::STATUS, 0, 0, 0, mit_anmeldung({"STAT", "QUIT"})},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    bildschirm.clear();
    SkriptServer server(f.skript);
    PARAMETER.SERVER = server.HOST() + ":" + std::to_string(server.PORT());
    int32_t rc = -1;
    STARTEN_SITZUNG(rc);
    if (f.op != OP::START) {
      ASSERT_EQ(rc, 0);
      ANMELDEN_NUTZER(rc);
      ASSERT_EQ(rc, 0);
    }
    std::vector<STUECKZEILE> zeilen;
    int32_t anzahl = 0, oktette = 0;
    switch (f.op) {
      case OP::STATUS: ERMITTELN_MAILANZAHL(anzahl, oktette, rc); break;
      case OP::KENNUNGEN: HOLEN_KENNUNGEN(1, rc); break;
      case OP::KOPF:
        POP3_ANFORDERN_KOPF(VERBINDUNG, 1, 50, rc);
        for (int32_t r = rc == 0 ? 0 : -1; r == 0 || r == 2;) {
          std::string zeile;
          POP3_HOLEN_ZEILE(VERBINDUNG, zeile, r);
          zeilen.push_back({zeile, r});
        }
        EXPECT_EQ(zeilen, (std::vector<STUECKZEILE>{{"Subject: s", 0}, {"", 0}, {"", 7}}));
        break;
      default: break;
    }
    EXPECT_EQ(rc, f.rc);
    if (f.meldung != 0) {
      EXPECT_EQ(zeitablauf_meldung(VERBINDUNG), f.meldung);
      if (f.ort != 0) {
        EXPECT_NE(bildschirm.find(meldung(f.meldung, f.ort)), std::string::npos) << bildschirm;
      }
    }
    EXPECT_EQ(bildschirm.find("M143"), std::string::npos) << bildschirm;
    // A reply given up leaves nothing to send on: no QUIT follows.
    ABMELDEN_NUTZER(rc);
    EXPECT_EQ(rc, f.meldung != 0 ? 1 : 0);
    verbindung_zuruecksetzen();
    EXPECT_TRUE(server.ABWARTEN());
    EXPECT_EQ(server.BEFEHLE(), f.befehle);
    EXPECT_EQ(server.ABWEICHUNGEN(), std::vector<std::string>{});
  }
}

// Gaps too short to count one by one still add up: an id list whose lines
// come a third of a millisecond apart, each wait far under a millisecond,
// is given up at the reply's waiting time (message 159), though it would
// end a few seconds later.
TEST_F(Pop3Skript, AReplyWhoseBytesComeUnderAMillisecondApartIsGivenUpAtItsWaitingTime) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs the test-time build";
  // Divided by 200: the reply's waiting time 3 s.
  kolvenix_test::ZeitTeiler teiler(200);
  std::vector<STUECK> liste = {{"+OK\r\n", 0}};
  // Some 9 s of lines at the pace of the sleeps.
  for (int i = 0; i < 25000; ++i) liste.push_back({"1 a\r\n", 0, 300});
  liste.push_back({".\r\n", 0, 300});
  SkriptServer server(angemeldet({{"UIDL", liste}}));
  PARAMETER.SERVER = server.HOST() + ":" + std::to_string(server.PORT());
  int32_t rc = -1;
  STARTEN_SITZUNG(rc);
  ASSERT_EQ(rc, 0);
  ANMELDEN_NUTZER(rc);
  ASSERT_EQ(rc, 0);
  HOLEN_KENNUNGEN(1000000, rc);
  EXPECT_EQ(rc, 7);
  EXPECT_EQ(zeitablauf_meldung(VERBINDUNG), 159);
  EXPECT_NE(bildschirm.find(meldung(159, 1882)), std::string::npos) << bildschirm;
  verbindung_zuruecksetzen();
  EXPECT_TRUE(server.ABWARTEN());
  EXPECT_EQ(server.BEFEHLE(), mit_anmeldung({"UIDL"}));
}

// The connection record is cleared at each start: after a session whose
// reply was given up for its size, the next session's own time-out is told
// as such, and nothing of the old reply or its bounds is left.
TEST_F(Pop3Skript, ASessionAfterAGivenUpReplyStartsWithACleanRecord) {
  if (!kolvenix_test::ZeitTeiler::WIRKT()) GTEST_SKIP() << "needs the test-time build";
  kolvenix_test::ZeitTeiler teiler(1000);
  {
    SkriptServer server(angemeldet({{"STAT", GANZ("+OK 1 100\r\n")},
                                    {"UIDL", GANZ(MEHRZEILIG("+OK", und_so_weiter({}, "1 x", 200)))}}));
    PARAMETER.SERVER = server.HOST() + ":" + std::to_string(server.PORT());
    int32_t rc = -1, anzahl = 0, oktette = 0;
    STARTEN_SITZUNG(rc);
    ANMELDEN_NUTZER(rc);
    ERMITTELN_MAILANZAHL(anzahl, oktette, rc);
    HOLEN_KENNUNGEN(anzahl, rc);
    ASSERT_EQ(zeitablauf_meldung(VERBINDUNG), 158);
  }
  bildschirm.clear();
  SkriptServer stumm({{"", {}, DANACH::HAENGEN}});
  PARAMETER.SERVER = stumm.HOST() + ":" + std::to_string(stumm.PORT());
  int32_t rc = -1;
  STARTEN_SITZUNG(rc);
  EXPECT_EQ(rc, 7);
  EXPECT_NE(bildschirm.find(meldung(143, 1690)), std::string::npos) << bildschirm;
  EXPECT_FALSE(VERBINDUNG.unbrauchbar);
  EXPECT_FALSE(VERBINDUNG.grenze.ueberschritten);
  EXPECT_EQ(VERBINDUNG.grenze.gelesen, 0);
  EXPECT_EQ(VERBINDUNG.postfach_oktette, -1);
  EXPECT_EQ(VERBINDUNG.offen, antwortrest::KEINER);
  verbindung_zuruecksetzen();
}

// A reply of one line that goes on without end is given up as well: the
// count fails and the connection is not used again, so no QUIT follows.
TEST_F(Pop3Skript, AStatusLineWithoutEndIsGivenUp) {
  const std::string mib(std::size_t{1} << 20, 's');
  SkriptServer server(angemeldet({{"STAT", GANZ(UEBERLANG("+OK ", mib, 8))}}));
  PARAMETER.SERVER = server.HOST() + ":" + std::to_string(server.PORT());
  int32_t rc = -1;
  STARTEN_SITZUNG(rc);
  ANMELDEN_NUTZER(rc);
  ASSERT_EQ(rc, 0);
  int32_t anzahl = 0, oktette = 0;
  ERMITTELN_MAILANZAHL(anzahl, oktette, rc);
  EXPECT_NE(rc, 0);
  ABMELDEN_NUTZER(rc);
  EXPECT_NE(rc, 0);
  verbindung_zuruecksetzen();
  EXPECT_TRUE(server.ABWARTEN());
  EXPECT_EQ(server.BEFEHLE(), mit_anmeldung({"STAT"}));
}

// A failed start leaves the record closed; a refused connection too.
TEST_F(Pop3Skript, FailedStartLeavesNothingOpen) {
  {
    SkriptServer server({{"", GANZ("-ERR\r\n")}});
    PARAMETER.SERVER = server.HOST() + ":" + std::to_string(server.PORT());
    int32_t rc = -1;
    STARTEN_SITZUNG(rc);
    EXPECT_EQ(rc, 1);
    EXPECT_EQ(VERBINDUNG.EMPFANGSPUFFER, nullptr);
    EXPECT_EQ(VERBINDUNG.SOCKETNUMMER, -1);
    EXPECT_TRUE(server.ABWARTEN());
    EXPECT_EQ(server.VOM_CLIENT_GESCHLOSSEN(), 1);
  }
  int32_t port = 0;
  {
    SkriptServer weg({});
    port = weg.PORT();
  }
  PARAMETER.SERVER = "127.0.0.1:" + std::to_string(port);
  int32_t rc = -1;
  STARTEN_SITZUNG(rc);
  EXPECT_EQ(rc, 1);
  EXPECT_EQ(VERBINDUNG.SOCKETNUMMER, -1);
  EXPECT_TRUE(gezeigt(meldung(47, 1695)));
  EXPECT_FALSE(gezeigt("M48"));
}

// host:port, and the note when the port is missing, not a number or out of
// range, however many digits it has.
TEST_F(Pop3Skript, ServerTextWithAndWithoutPort) {
  SkriptServer server({{"", GANZ(GRUSS)}});
  const std::string port = std::to_string(server.PORT());
  int32_t rc = -1;
  POP3_STARTEN_SITZUNG("127.0.0.1:" + port, VERBINDUNG, rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(bildschirm, "");
  verbindung_zuruecksetzen();
  EXPECT_TRUE(server.ABWARTEN());
  EXPECT_EQ(server.VERBINDUNGEN(), 1);

  // Each of these goes to port 110 (where no test server listens) with
  // the note, on the screen only.
  protokoll_oeffnen();
  for (const std::string& text :
       std::vector<std::string>{"127.0.0.1:", "127.0.0.1:abc", "127.0.0.1:" + port + ":1",
                                "127.0.0.1:0", "127.0.0.1:70000", "127.0.0.1:-5",
                                "127.0.0.1:" + UEBERGROSS + "110"}) {
    bildschirm.clear();
    POP3_STARTEN_SITZUNG(text, VERBINDUNG, rc);
    EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, "Port: 110")) << text;
    verbindung_zuruecksetzen();
  }
  bildschirm.clear();
  POP3_STARTEN_SITZUNG("127.0.0.1", VERBINDUNG, rc);
  EXPECT_EQ(bildschirm, "");
  EXPECT_EQ(server.VERBINDUNGEN(), 1);
  EXPECT_EQ(protokoll(), "");
}

// The password goes out in PASS and nowhere else: not on the screen, not
// in a trace line, not in the log, also with the trace on. The user name is
// shown and logged.
TEST_F(Pop3Skript, PasswordOnlyInPass) {
  protokoll_oeffnen();
  SkriptServer server(angemeldet({{"STAT", GANZ("+OK 1 10\r\n")},
                                  {"TOP 1", GANZ(MEHRZEILIG("+OK", {"Subject: s"}))},
                                  {"QUIT", GANZ("+OK\r\n")}}));
  PARAMETER.SERVER = server.HOST() + ":" + std::to_string(server.PORT());
  SPUR = true;
  int32_t rc = -1, anzahl = 0, oktette = 0;
  STARTEN_SITZUNG(rc);
  ANMELDEN_NUTZER(rc);
  EXPECT_EQ(rc, 0);
  ERMITTELN_MAILANZAHL(anzahl, oktette, rc);
  POP3_ANFORDERN_KOPF(VERBINDUNG, 1, 50, rc);
  std::string zeile;
  for (int32_t r = 0; r == 0;) POP3_HOLEN_ZEILE(VERBINDUNG, zeile, r);
  ABMELDEN_NUTZER(rc);
  BEENDEN_SITZUNG(rc);
  SPUR = false;
  const std::string log = protokoll();
  EXPECT_TRUE(server.ABWARTEN());
  EXPECT_NE(server.ROH().find("PASS Geheim-7531\r\n"), std::string::npos);
  EXPECT_EQ(bildschirm.find("Geheim"), std::string::npos);
  EXPECT_EQ(log.find("Geheim"), std::string::npos);
  EXPECT_NE(bildschirm.find("M49 \"anna\" ..."), std::string::npos);
  EXPECT_NE(log.find("M49 \"anna\" ...\r\n"), std::string::npos);
  // The trace of the steps is logged, the transport's and the commands'
  // own lines are not.
  EXPECT_NE(log.find(">>> Anmelden_nutzer:"), std::string::npos);
  EXPECT_NE(log.find("Erfragen Status ..."), std::string::npos);
  EXPECT_NE(bildschirm.find("   POP3 - anmelden Nutzer:"), std::string::npos);
  EXPECT_NE(bildschirm.find("   POP3 - \"+OK\""), std::string::npos);
  EXPECT_NE(bildschirm.find("snd:544F5020312035300D0A"), std::string::npos);
  EXPECT_NE(bildschirm.find("snd:TOP 1 50  "), std::string::npos);
  EXPECT_NE(bildschirm.find("geholt:2B4F4B2020"), std::string::npos);
  EXPECT_NE(bildschirm.find("PUNKT:1"), std::string::npos);
  EXPECT_EQ(log.find("recv-SELECT"), std::string::npos);
  EXPECT_EQ(log.find("POP3 -"), std::string::npos);
}

// A server may echo the password in its reply to PASS: no byte of that
// reply is traced, however it arrives (in pieces, or in the rest that is read
// after an over-long line). The transport's lines stay, the excerpt is blank,
// and the reply after it is traced again.
TEST_F(Pop3Skript, NoExcerptOfThePassReplyIsTraced) {
  const std::string blank = FARBZEILE(FARBE_SPUR, std::string(32, ' '));
  const struct {
    const char* fall;
    std::vector<STUECK> antwort;
    int32_t rc;
  } faelle[] = {
      {"echoed whole", GANZ("+OK Geheim-7531 logged in\r\n"), 0},
      {"echoed in pieces", GETEILT("-ERR Geheim-7531 is wrong\r\n", {8, 20}), 1},
      {"echoed in the rest of an over-long line",
       GETEILT("+OK" + std::string(1001, 'w') + " Geheim-7531\r\n", {1004}), 2},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    bildschirm.clear();
    protokoll_oeffnen();
    SkriptServer server({{"", GANZ(GRUSS)},
                         {"USER", GANZ("+OK\r\n")},
                         {"PASS", f.antwort},
                         {"STAT", GANZ("+OK 1 10\r\n")}});
    PARAMETER.SERVER = server.HOST() + ":" + std::to_string(server.PORT());
    SPUR = true;
    int32_t rc = -1, anzahl = 0, oktette = 0;
    STARTEN_SITZUNG(rc);
    POP3_ANMELDEN_NUTZER(VERBINDUNG, PARAMETER.NUTZER, PARAMETER.PASSWORT, rc);
    EXPECT_EQ(rc, f.rc);
    const std::string anmeldung = bildschirm;
    ERMITTELN_MAILANZAHL(anzahl, oktette, rc);
    EXPECT_EQ(rc, 0);
    SPUR = false;
    const std::string log = protokoll();
    verbindung_zuruecksetzen();
    EXPECT_TRUE(server.ABWARTEN());
    EXPECT_EQ(server.BEFEHLE(), (std::vector<std::string>{"USER anna", "PASS Geheim-7531", "STAT"}));
    for (const char* teil : {"Geheim", "7531", "wwww", "logged", "wrong"}) {
      EXPECT_EQ(bildschirm.find(teil), std::string::npos) << teil << "\n" << bildschirm;
      EXPECT_EQ(log.find(teil), std::string::npos) << teil;
    }
    // The excerpts of the greeting and of the reply to USER are shown.
    std::string gruss = "+OK ready";
    gruss.resize(32, ' ');
    EXPECT_NE(anmeldung.find(FARBZEILE(FARBE_SPUR, gruss)), std::string::npos);
    std::string ok = "+OK";
    ok.resize(32, ' ');
    EXPECT_NE(anmeldung.find(FARBZEILE(FARBE_SPUR, ok)), std::string::npos);
    EXPECT_NE(anmeldung.find(blank), std::string::npos) << anmeldung;
    std::string status = "+OK 1 10";
    status.resize(32, ' ');
    EXPECT_NE(bildschirm.find(FARBZEILE(FARBE_SPUR, status), anmeldung.size()),
              std::string::npos);
  }
}

// Neither a user name nor a password with a line break in it can put a
// command of its own on the wire.
TEST_F(Pop3Skript, LineBreakInUserOrPasswordIsNeverSent) {
  SkriptServer server({{"", GANZ(GRUSS)}, {"USER", GANZ("+OK\r\n")}});
  PARAMETER.SERVER = server.HOST() + ":" + std::to_string(server.PORT());
  int32_t rc = -1;
  STARTEN_SITZUNG(rc);
  PARAMETER.NUTZER = "anna\r\nDELE 1";
  ANMELDEN_NUTZER(rc);
  EXPECT_EQ(rc, 1);
  PARAMETER.NUTZER = "anna";
  PARAMETER.PASSWORT = "x\nDELE 1";
  ANMELDEN_NUTZER(rc);
  EXPECT_EQ(rc, 1);
  verbindung_zuruecksetzen();
  EXPECT_TRUE(server.ABWARTEN());
  EXPECT_EQ(server.BEFEHLE(), (std::vector<std::string>{"USER anna"}));
}
