// The test servers themselves, spoken to over a plain socket: if these fail,
// a failure of the program's own POP3 tests says nothing about the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tests/dovecot.h"
#include "tests/harness.h"
#include "tests/pop3_sonde.h"
#include "tests/skriptserver.h"

namespace kolvenix_test {
namespace {

// Checks two helper servers through a bare POP3 client: a real Dovecot, for logins, ids, deletion
// and TLS, and a scripted server that plays back set replies and records what it was sent.
// BEFEHL() sends a command and hands back the first reply line; where a listing follows,
// MEHRZEILIG() must fetch it, or its lines would be taken for the next reply. The scripted tests
// wait with ABWARTEN() before they read the recorded commands and deviations.
const std::string MAIL_CRLF =
    "From: a@example.com\r\nSubject: eins\r\n\r\nerste Zeile\r\n.punkt am Anfang\r\nletzte\r\n";
// Bare LF line ends on purpose: the bytes stored and the bytes sent differ, and both the STAT size
// and the check after QUIT depend on that.
const std::string MAIL_LF = "From: b@example.com\nSubject: zwei\n\nnur LF\n";

// An ASSERT_ in here only leaves this function, not the calling test; a caller that must stop asks
// HasFatalFailure() afterwards.
void anmelden(Pop3Sonde& s, const DovecotServer& server) {
  ASSERT_TRUE(s.VERBINDEN(server.HOST(), server.PORT()));
  // rfind(x, 0) can match only at position 0, so a result of 0 means that the reply starts with x.
  ASSERT_EQ(s.ZEILE().value_or("").rfind("+OK ", 0), 0u);
  ASSERT_EQ(s.BEFEHL("USER " + server.BENUTZER()).rfind("+OK", 0), 0u);
  ASSERT_EQ(s.BEFEHL("PASS " + server.PASSWORT()).rfind("+OK", 0), 0u) << server.PROTOKOLL();
}

TEST(DovecotServerTest, SitzungLiestMailsUndLoeschtErstBeimQuit) {
  DovecotServer server({.mails = {MAIL_CRLF, MAIL_LF}});
  KOLVENIX_DOVECOT_BEREIT(server);
  Pop3Sonde s;
  anmelden(s, server);
  ASSERT_FALSE(HasFatalFailure());

  // Dovecot counts the LF mail with the CR it sends.
  std::size_t groesse = MAIL_CRLF.size() + MAIL_LF.size() + 4;
  // MAIL_LF has four bare LFs, and each gains a CR on the wire, hence the 4.
  EXPECT_EQ(s.BEFEHL("STAT"), "+OK 2 " + std::to_string(groesse));
  ASSERT_EQ(s.BEFEHL("UIDL").rfind("+OK", 0), 0u);
  EXPECT_EQ(s.MEHRZEILIG(), (std::vector<std::string>{"1 " + DovecotServer::UIDL(1),
                                                       "2 " + DovecotServer::UIDL(2)}));
  EXPECT_EQ(DovecotServer::UIDL(1), "00000001499602d2");
  // POP3 doubles a leading dot on the wire; the line must come back with its one dot and must not
  // end the listing.
  ASSERT_EQ(s.BEFEHL("TOP 1 50").rfind("+OK", 0), 0u);
  EXPECT_EQ(s.MEHRZEILIG(),
            (std::vector<std::string>{"From: a@example.com", "Subject: eins", "", "erste Zeile",
                                      ".punkt am Anfang", "letzte"}));
  ASSERT_EQ(s.BEFEHL("TOP 2 0").rfind("+OK", 0), 0u);
  EXPECT_EQ(s.MEHRZEILIG(),
            (std::vector<std::string>{"From: b@example.com", "Subject: zwei", ""}));

  EXPECT_EQ(s.BEFEHL("DELE 1").rfind("+OK", 0), 0u);
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 2})) << "deleted before QUIT";
  EXPECT_EQ(s.BEFEHL("QUIT").rfind("+OK", 0), 0u);
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{2}));
  EXPECT_EQ(server.UEBRIGE_MAILS(), (std::vector<std::string>{MAIL_LF}));

  // A later session: the ids stay, a new mail gets the next one.
  server.MAIL_HINZUFUEGEN(MAIL_CRLF);
  Pop3Sonde t;
  anmelden(t, server);
  ASSERT_EQ(t.BEFEHL("UIDL").rfind("+OK", 0), 0u);
  // Message numbers start at 1 again in the new session, while ids stay with their mail: number 1
  // now carries id 2.
  EXPECT_EQ(t.MEHRZEILIG(), (std::vector<std::string>{"1 " + DovecotServer::UIDL(2),
                                                       "2 " + DovecotServer::UIDL(3)}));
  EXPECT_EQ(t.BEFEHL("QUIT").rfind("+OK", 0), 0u);
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{2, 3}));
}

TEST(DovecotServerTest, FalschesPasswortUndGeaenderterZugang) {
  // Bytes a shell or the password file would trip over.
  DovecotServer server({.mails = {MAIL_LF}, .passwort = "gr\xFCn:x y"});
  KOLVENIX_DOVECOT_BEREIT(server);
  struct FALL {
    std::string benutzer, passwort;
    bool gut;
  };
  auto pruefen = [&](const std::vector<FALL>& faelle) {
    for (const FALL& f : faelle) {
      Pop3Sonde s;
      ASSERT_TRUE(s.VERBINDEN(server.HOST(), server.PORT()));
      ASSERT_TRUE(s.ZEILE());
      s.BEFEHL("USER " + f.benutzer);
      std::string antwort = s.BEFEHL("PASS " + f.passwort);
      EXPECT_EQ(antwort.rfind(f.gut ? "+OK" : "-ERR", 0), 0u)
          << f.benutzer << " / " << f.passwort << ": " << antwort;
      s.BEFEHL("QUIT");
    }
  };
  // The second case is the right password cut at its space: it is refused only if the rest of the
  // PASS line counts as a whole.
  pruefen({{"kolvenix", "gr\xFCn:x y", true},
           {"kolvenix", "gr\xFCn:x", false},
           {"kolvenix", "", false},
           {"andere", "gr\xFCn:x y", false}});
  server.ZUGANG_AENDERN("zweiter", "neu");
  pruefen({{"zweiter", "neu", true}, {"kolvenix", "gr\xFCn:x y", false}});
}

TEST(DovecotServerTest, EigenesUidlFormat) {
  DovecotServer server({.mails = {MAIL_LF, MAIL_LF}, .uidl_format = "x%uy"});
  KOLVENIX_DOVECOT_BEREIT(server);
  Pop3Sonde s;
  anmelden(s, server);
  // Asked for one mail, UIDL answers in a single line, so no listing is fetched. %u becomes the 2.
  ASSERT_EQ(s.BEFEHL("UIDL 2"), "+OK 2 x2y");
}

TEST(DovecotServerTest, NurTlsLaesstKeineKlartextanmeldungZu) {
  DovecotServer server({.mails = {MAIL_LF}, .nur_tls = true});
  KOLVENIX_DOVECOT_BEREIT(server);
  ASSERT_NE(server.TLS_PORT(), 0);

  Pop3Sonde s;
  ASSERT_TRUE(s.VERBINDEN(server.HOST(), server.PORT()));
  ASSERT_TRUE(s.ZEILE());
  EXPECT_EQ(s.BEFEHL("USER " + server.BENUTZER()).rfind("-ERR", 0), 0u);
  EXPECT_EQ(s.BEFEHL("PASS " + server.PASSWORT()).rfind("-ERR", 0), 0u);

  // Over TLS from the first byte, with the certificate checked.
  std::string ein = server.ORDNER() + "/s_client.ein";
  std::string aus = server.ORDNER() + "/s_client.aus";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the shell opens it.
  std::ofstream(ein, std::ios::binary) << "USER " << server.BENUTZER() << "\r\nPASS "
                                       << server.PASSWORT() << "\r\nSTAT\r\nQUIT\r\n";
  // -quiet keeps s_client from taking the Q of QUIT as its own command and from stopping at the
  // end of the input, so it stays until the server closes. -verify_return_error turns a bad
  // certificate into a failure, -verify_ip ties it to the address, and timeout ends a hang with a
  // non-zero status.
  std::string befehl = "timeout 60 openssl s_client -quiet -verify_return_error -CAfile " +
                       server.ZERTIFIKAT() + " -verify_ip " + server.HOST() + " -connect " +
                       server.HOST() + ":" + std::to_string(server.TLS_PORT()) + " <" + ein +
                       " >" + aus + " 2>&1";
  EXPECT_EQ(std::system(befehl.c_str()), 0) << DATEI_LESEN(aus);
  std::string antwort = DATEI_LESEN(aus);
  EXPECT_NE(antwort.find("+OK Logged in.\r\n+OK 1 "), std::string::npos)
      << antwort << server.PROTOKOLL();
}

TEST(SkriptServerTest, TeilantwortenUndAufgezeichneteBefehle) {
  const std::string lang(100000, 'x');
  SkriptServer server({
      {"", GANZ("+OK bereit\r\n")},
      {"USER", GETEILT("+OK\r\n", {4}, 400)},  // CR and LF in two writes
      {"PASS", GETEILT("+OK drin\r\n", {2, 5, 9}, 30)},
      {"TOP 2", GANZ("+OK\r\n" + lang + "\r\n.\r\n")},
      {"STAT", GANZ("+OK 2 50\r\n")},
  });
  Pop3Sonde s;
  ASSERT_TRUE(s.VERBINDEN(server.HOST(), server.PORT()));
  EXPECT_EQ(s.ZEILE(), "+OK bereit");
  s.SENDEN("USER nutzer\r\n");
  // The wait of 150 ends inside the pause of 400, when "+OK\r" has been sent. The next call must
  // still give the whole line, so a timed-out read may not drop bytes.
  EXPECT_EQ(s.ZEILE(150), std::nullopt) << "the LF came with the CR";
  EXPECT_EQ(s.ZEILE(), "+OK");
  EXPECT_EQ(s.BEFEHL("PASS " + std::string(5000, 'p')), "+OK drin");
  // Matches the script's "TOP 2" by its start and regardless of case, yet is recorded as sent.
  EXPECT_EQ(s.BEFEHL("top 2 50"), "+OK");
  EXPECT_EQ(s.MEHRZEILIG(), (std::vector<std::string>{lang}));
  s.SENDEN("STAT\n");  // a bare LF is recorded as such
  EXPECT_EQ(s.ZEILE(), "+OK 2 50");
  s.SENDEN("QUIT\r\n");  // after the script's end
  EXPECT_EQ(s.ZEILE(), "-ERR unexpected command");
  // No line comes either way; ZU() tells a closed connection from a mere time-out.
  EXPECT_EQ(s.ZEILE(), std::nullopt);
  EXPECT_TRUE(s.ZU());
  s.SCHLIESSEN();

  ASSERT_TRUE(server.ABWARTEN());
  EXPECT_EQ(server.BEFEHLE(), (std::vector<std::string>{"USER nutzer", "PASS " + std::string(5000, 'p'),
                                                        "top 2 50", "STAT\n", "QUIT"}));
  EXPECT_EQ(server.ABWEICHUNGEN(),
            (std::vector<std::string>{"unexpected command \"QUIT\", script expects nothing more"}));
  EXPECT_EQ(server.ROH().substr(0, 13), "USER nutzer\r\n");
}

TEST(SkriptServerTest, SchliessenMittenInDerAntwortUndFremdeBefehle) {
  // An empty command opens a connection, and its reply is the greeting. The script therefore
  // covers three connections, and the fourth one made below finds none left.
  SkriptServer server({
      {"", GANZ("+OK\r\n")},
      {"UIDL", GANZ("+OK\r\n1 abc\r\n2 d"), DANACH::SCHLIESSEN},
      {"", GANZ("-ERR besetzt\r\n"), DANACH::SCHLIESSEN},
      {"", GANZ("+OK\r\n")},
      {"USER", GANZ("+OK\r\n")},
  });
  Pop3Sonde s;
  ASSERT_TRUE(s.VERBINDEN(server.HOST(), server.PORT()));
  EXPECT_EQ(s.ZEILE(), "+OK");
  EXPECT_EQ(s.BEFEHL("UIDL"), "+OK");
  // The closing dot never came, so there is no listing. "1 abc" is used up by the attempt, and the
  // unfinished rest is left for ALLES().
  EXPECT_EQ(s.MEHRZEILIG(), std::nullopt);
  EXPECT_TRUE(s.ZU());
  EXPECT_EQ(s.ALLES(), "2 d");

  ASSERT_TRUE(s.VERBINDEN(server.HOST(), server.PORT()));
  EXPECT_EQ(s.ZEILE(), "-ERR besetzt");
  EXPECT_EQ(s.ZEILE(), std::nullopt);
  EXPECT_TRUE(s.ZU());

  ASSERT_TRUE(s.VERBINDEN(server.HOST(), server.PORT()));
  EXPECT_EQ(s.ZEILE(), "+OK");
  EXPECT_EQ(s.BEFEHL("DELE 1"), "-ERR unexpected command");
  s.SCHLIESSEN();

  // Beyond the script: closed without a greeting.
  ASSERT_TRUE(s.VERBINDEN(server.HOST(), server.PORT()));
  EXPECT_EQ(s.ZEILE(), std::nullopt);
  EXPECT_TRUE(s.ZU());
  s.SCHLIESSEN();

  ASSERT_TRUE(server.ABWARTEN());
  EXPECT_EQ(server.VERBINDUNGEN(), 4);
  // Counts connections that the client ended first. Here the server closed all four, so the later
  // SCHLIESSEN() calls add nothing.
  EXPECT_EQ(server.VOM_CLIENT_GESCHLOSSEN(), 0);
  EXPECT_EQ(server.BEFEHLE(), (std::vector<std::string>{"UIDL", "DELE 1"}));
  EXPECT_EQ(server.ABWEICHUNGEN(),
            (std::vector<std::string>{"unexpected command \"DELE 1\", script expects \"USER\"",
                                      "connection 4 has no greeting in the script"}));
}

TEST(SkriptServerTest, HaengenderServerUndFruehGehenderClient) {
  SkriptServer server({
      {"", GANZ("+OK\r\n")},
      {"STAT", {{"+OK 1 ", 0}, {"10\r\n", 60000}}},  // stalls far past any time-out
      {"", GANZ("+OK\r\n")},
      {"STAT", GANZ(""), DANACH::HAENGEN},
  });
  Pop3Sonde s;
  ASSERT_TRUE(s.VERBINDEN(server.HOST(), server.PORT()));
  EXPECT_EQ(s.ZEILE(), "+OK");
  // "+OK 1 " is sent at once, but without a line end it does not count as a reply.
  EXPECT_EQ(s.BEFEHL("STAT", 300), "");
  s.SENDEN("QUIT\r\n");  // recorded even though the server is busy with its reply
  s.SCHLIESSEN();

  ASSERT_TRUE(s.VERBINDEN(server.HOST(), server.PORT()));
  EXPECT_EQ(s.ZEILE(), "+OK");
  EXPECT_EQ(s.BEFEHL("STAT", 300), "");
  s.SENDEN("RSET\r\n");
  s.SCHLIESSEN();

  ASSERT_TRUE(server.ABWARTEN());
  EXPECT_EQ(server.VOM_CLIENT_GESCHLOSSEN(), 2);
  EXPECT_EQ(server.BEFEHLE(), (std::vector<std::string>{"STAT", "QUIT", "STAT", "RSET"}));
  // QUIT and RSET are not in the script, but they came while the server was not waiting for a
  // command, so they are recorded without becoming deviations.
  EXPECT_TRUE(server.ABWEICHUNGEN().empty());
}

}  // namespace
}  // namespace kolvenix_test
