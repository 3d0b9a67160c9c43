// The TCP transport: the CR LF line reader over its receive buffer, fed whole
// and one or a few bytes a receive; sending, connecting and closing.
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/netz.h"
#include "tests/pop3_fixture.h"
#include "tests/zeilenserver.h"

using namespace kolvenix;
using kolvenix_test::FARBZEILE;
using kolvenix_test::ZeilenServer;

namespace {

class Tcp : public kolvenix_test::Pop3Test {};

struct Stueck {
  std::string zeile;
  int32_t ergebnis;
};

// Reads lines of at most 1001 bytes until the server's close gives 1.
std::vector<Stueck> alle_zeilen() {
  std::vector<Stueck> gelesen;
  for (int i = 0; i < 20; ++i) {
    std::string zeile;
    int32_t r = -1;
    TCP_EMPFANGEN_ZEILE(VERBINDUNG, 2000, zeile, LAENGE_POP3_ZEILE, r);
    gelesen.push_back({zeile, r});
    if (r != ERGEBNIS_OK && r != ERGEBNIS_GEKUERZT) break;
  }
  return gelesen;
}

std::string beschreiben(const std::vector<Stueck>& stuecke) {
  std::string text;
  for (const auto& s : stuecke) {
    std::string z = s.zeile.size() > 12 ? s.zeile.substr(0, 6) + "...(" +
                                              std::to_string(s.zeile.size()) + ")"
                                        : s.zeile;
    for (char& c : z)
      if (c == '\r') c = '^';
    text += "[" + z + "|" + std::to_string(s.ergebnis) + "] ";
  }
  return text;
}

}  // namespace

// Every row is read with the whole text in one receive and again with one,
// two and seven bytes a receive, so that every seam between receives falls
// at every place of the text once.
TEST_F(Tcp, LineReaderTable) {
  const std::string x1000(1000, 'x'), x1001(1001, 'x');
  struct Fall {
    const char* name;
    std::string bytes;  // then the server closes
    std::vector<Stueck> erwartet;
  };
  const Fall faelle[] = {
      {"a reply", "+OK\r\n", {{"+OK", 0}, {"", 1}}},
      {"two lines", "ab\r\ncd\r\n", {{"ab", 0}, {"cd", 0}, {"", 1}}},
      {"lone CR is text", "a\rb\r\n", {{"a\rb", 0}, {"", 1}}},
      {"lone LF is text", "a\nb\r\n", {{"a\nb", 0}, {"", 1}}},
      {"empty lines", "\r\n\r\n", {{"", 0}, {"", 0}, {"", 1}}},
      {"exactly 1001", x1001 + "\r\n", {{x1001, 0}, {"", 1}}},
      {"1002", x1001 + "y\r\n", {{x1001, 2}, {"y", 0}, {"", 1}}},
      {"2500", std::string(2500, 'z') + "\r\n",
       {{std::string(1001, 'z'), 2}, {std::string(1001, 'z'), 2}, {std::string(498, 'z'), 0},
        {"", 1}}},
      {"1001 then CR without LF", x1001 + "\ry\r\n", {{x1001, 2}, {"\ry", 0}, {"", 1}}},
      {"1000 then a CR that fills it", x1000 + "\r\r\n", {{x1000 + "\r", 0}, {"", 1}}},
      {"1001 then two CRs", x1001 + "\r\r\n", {{x1001, 2}, {"\r", 0}, {"", 1}}},
      {"closed inside a line", "ab\r\ncd", {{"ab", 0}, {"cd", 1}}},
      {"closed after a CR", "ab\r", {{"ab", 1}}},
  };
  for (const Fall& f : faelle) {
    for (int32_t groesse : {PUFFERKAPAZITAET, 1, 2, 7}) {
      ZeilenServer server({}, ZeilenServer::DANACH::SCHLIESSEN, f.bytes);
      VERBINDUNG.EMPFANGSPUFFER->PUFFERGROESSE = groesse;
      std::vector<Stueck> gelesen = alle_zeilen();
      std::vector<Stueck> soll = f.erwartet;
      EXPECT_EQ(beschreiben(gelesen), beschreiben(soll)) << f.name << ", " << groesse;
      ASSERT_EQ(gelesen.size(), soll.size()) << f.name;
      for (std::size_t i = 0; i < soll.size(); ++i)
        EXPECT_EQ(gelesen[i].zeile, soll[i].zeile) << f.name << ", " << groesse << ", " << i;
      EXPECT_LE(VERBINDUNG.EMPFANGSPUFFER->PUFFERINHALT.size(),
                static_cast<std::size_t>(groesse));
    }
  }
}

// A time-out keeps what the call had collected and forgets the received
// bytes, but not a CR at their end: its LF still ends the line.
TEST_F(Tcp, TimeOutKeepsThePendingCr) {
  int paar[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, paar), 0);
  VERBINDUNG.SOCKETNUMMER = paar[0];
  VERBINDUNG.EMPFANGSPUFFER = std::make_unique<empfangspuffer_satz>();
  std::string zeile = "old";
  int32_t r = -1;
  TCP_EMPFANGEN_ZEILE(VERBINDUNG, 5, zeile, LAENGE_POP3_ZEILE, r);
  EXPECT_EQ(r, ERGEBNIS_ZEITABLAUF);
  EXPECT_EQ(zeile, "");

  ASSERT_EQ(write(paar[1], "abc\r", 4), 4);
  TCP_EMPFANGEN_ZEILE(VERBINDUNG, 5, zeile, LAENGE_POP3_ZEILE, r);
  EXPECT_EQ(r, ERGEBNIS_ZEITABLAUF);
  EXPECT_EQ(zeile, "abc");
  EXPECT_TRUE(VERBINDUNG.EMPFANGSPUFFER->PUFFERINHALT.empty());
  EXPECT_EQ(VERBINDUNG.EMPFANGSPUFFER->LESEPOSITION, 1);
  EXPECT_TRUE(VERBINDUNG.EMPFANGSPUFFER->CR_GESEHEN);

  ASSERT_EQ(write(paar[1], "\nnext\r\n", 7), 7);
  TCP_EMPFANGEN_ZEILE(VERBINDUNG, 1000, zeile, LAENGE_POP3_ZEILE, r);
  EXPECT_EQ(r, ERGEBNIS_OK);
  EXPECT_EQ(zeile, "");
  TCP_EMPFANGEN_ZEILE(VERBINDUNG, 1000, zeile, LAENGE_POP3_ZEILE, r);
  EXPECT_EQ(r, ERGEBNIS_OK);
  EXPECT_EQ(zeile, "next");
  close(paar[1]);
}

// The whole text goes out however little the socket takes at a time, and a
// peer that has gone is an error, not a signal that ends the program.
TEST_F(Tcp, SendsEverythingAndSurvivesAClosedPeer) {
  std::string gross(1000 * 1000, 'q');
  {
    ZeilenServer server({});
    int32_t r = -1;
    TCP_SENDEN_DATEN(VERBINDUNG, 5000, gross + "\r\n", r);
    EXPECT_EQ(r, ERGEBNIS_OK);
    auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (server.BEFEHLE().empty() && std::chrono::steady_clock::now() < ende)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(server.BEFEHLE().size(), 1u);
    EXPECT_EQ(server.BEFEHLE()[0], gross);
  }

  int paar[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, paar), 0);
  VERBINDUNG.SOCKETNUMMER = paar[0];
  // A peer that reads nothing: the socket fills up and the send times out.
  int klein = 4096;
  setsockopt(paar[0], SOL_SOCKET, SO_SNDBUF, &klein, sizeof klein);
  int32_t r = -1;
  TCP_SENDEN_DATEN(VERBINDUNG, 20, gross, r);
  EXPECT_EQ(r, ERGEBNIS_ZEITABLAUF);
  close(paar[1]);
  TCP_SENDEN_DATEN(VERBINDUNG, 20, "STAT\r\n", r);
  EXPECT_EQ(r, ERGEBNIS_FEHLER);
}

TEST_F(Tcp, ConnectFailuresAndClosingOnlyOwnSockets) {
  int32_t socket = 12345;
  uint32_t adresse = 0;
  int32_t r = -1;
  TCP_STARTEN_VERBINDUNG("no-such-host.invalid", 0x6E00, socket, adresse, r);
  EXPECT_EQ(r, ERGEBNIS_FEHLER);
  EXPECT_EQ(socket, 12345);

  // A port that was just free: the connect is refused and the socket is
  // left open for the caller to close.
  int frei = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(frei, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t laenge = sizeof a;
  getsockname(frei, reinterpret_cast<sockaddr*>(&a), &laenge);
  close(frei);
  TCP_STARTEN_VERBINDUNG("127.0.0.1", a.sin_port, socket, adresse, r);
  EXPECT_EQ(r, ERGEBNIS_FEHLER);
  EXPECT_GT(socket, 2);
  EXPECT_EQ(adresse, htonl(INADDR_LOOPBACK));
  TCP_STOPPEN_VERBINDUNG(socket, r);
  EXPECT_EQ(r, ERGEBNIS_OK);
  TCP_STOPPEN_VERBINDUNG(socket, r);
  EXPECT_EQ(r, ERGEBNIS_FEHLER);

  // Standard streams, no handle and files are never closed as sockets.
  for (int h : {-1, 0, 1, 2}) {
    TCP_STOPPEN_VERBINDUNG(h, r);
    EXPECT_EQ(r, ERGEBNIS_FEHLER) << h;
  }
  int datei = open("/dev/null", O_RDONLY);
  TCP_STOPPEN_VERBINDUNG(datei, r);
  EXPECT_EQ(r, ERGEBNIS_FEHLER);
  EXPECT_EQ(fcntl(datei, F_GETFD), 0) << "the file is still open";
  close(datei);
}

// The trace shows waits, counts and the received bytes, with control bytes
// as blanks, on the screen only; what was sent is never shown.
TEST_F(Tcp, TraceLinesShowReceivedBytesAsBlanksAndNeverTheSentText) {
  protokoll_oeffnen();
  ZeilenServer server({"+OK \x1b]0;x\x07 ok\r\n"});
  SPUR = true;
  int32_t r = -1;
  TCP_SENDEN_DATEN(VERBINDUNG, 1000, "PASS Geheim-7531\r\n", r);
  std::string zeile;
  TCP_EMPFANGEN_ZEILE(VERBINDUNG, 1000, zeile, LAENGE_POP3_ZEILE, r);
  SPUR = false;
  EXPECT_EQ(r, ERGEBNIS_OK);
  const std::string s = std::to_string(VERBINDUNG.SOCKETNUMMER);
  std::string auszug = "+OK  ]0;x  ok";
  auszug.resize(32, ' ');
  auto spur = [](const std::string& text, bool ende = true) {
    return FARBZEILE(FARBE_SPUR, text, ende);
  };
  EXPECT_EQ(bildschirm, spur("send-SELECT " + s, false) + spur(" - Rc:1") + spur("TCP_send: 18") +
                            spur("recv-SELECT " + s, false) + spur(" - Rc:1") +
                            spur("TCP_recv: 15") + spur(auszug));
  EXPECT_EQ(protokoll(), "");
}
