// The mailbox access against a real POP3 server: Dovecot on a loopback port
// with a throw-away Maildir. Each step of a session, the mails read through
// the mail reader, deletions that take effect only with QUIT.
#include <filesystem>
#include <fstream>

#include "console/zeilenliste.h"
#include "decision/paarliste.h"
#include "mailread/boundary_stapel.h"
#include "mailread/lesezustand.h"
#include "mailread/mailkopf.h"
#include "mailread/simulationsdatei.h"
#include "pass/mail_lesen.h"
#include "pop3/sitzung.h"
#include "tests/dovecot.h"
#include "tests/pop3_fixture.h"

using namespace kolvenix;
using kolvenix_test::DovecotServer;
namespace fs = std::filesystem;

namespace {

// A MIME mail whose parts need every decoder: an encoded subject, quoted-
// printable text with a soft break and a line that starts with a dot, HTML
// in base64, and an attachment that is not text.
const std::string MIME_MAIL =
    "From: =?ISO-8859-1?Q?J=F6rg?= <joerg@example.org>\r\n"
    "To: anna@example.org\r\n"
    "Subject: =?ISO-8859-1?B?R3L832U=?= und mehr\r\n"
    "Date: Mon, 1 Jan 2024 10:00:00 +0100\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"aussen\"\r\n"
    "\r\n"
    "preamble\r\n"
    "--aussen\r\n"
    "Content-Type: multipart/alternative; boundary=innen\r\n"
    "\r\n"
    "--innen\r\n"
    "Content-Type: text/plain; charset=iso-8859-1\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "Sch=F6ne Gr=FC=DFe, das ist ein sehr langer Satz, der wei=\r\n"
    "ch umbrochen wird.\r\n"
    ".Ein Punkt am Anfang der Zeile\r\n"
    "..zwei Punkte\r\n"
    "--innen\r\n"
    "Content-Type: text/html\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "PGh0bWw+PGI+R2V3aW5uPC9iPiBiZWkgPGEgaHJlZj0iaHR0cDovL3NwYW0uZXhhbXBsZS5j\r\n"
    "b20vIj5rbGljazwvYT48L2h0bWw+\r\n"
    "--innen--\r\n"
    "--aussen\r\n"
    "Content-Type: image/gif\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "R0lGODlhAQABAAAAACw=\r\n"
    "--aussen--\r\n";
const std::string PLAIN_MAIL =
    "From: b@example.org\r\nSubject: plain\r\n\r\nline one\r\n.\r\nafter the dot\r\n";
const std::string LF_MAIL = "From: c@example.org\nSubject: lf only\n\nbody\n";

class Dovecot : public kolvenix_test::Pop3Test {
 protected:
  void SetUp() override {
    Pop3Test::SetUp();
    fs::create_directory(ordner / "mail");
    BONUSLISTE = MALUSLISTE = MINUSLISTE = PLUSLISTE = PAARLISTE{};
    BEWERTETE_KOPFZEILEN = {"subject"};
    VK_FREIGEBEN_LISTE(ROHZEILEN);
    VK_ANLEGEN_LISTE(ROHZEILEN, 100);
    anlegen_boundary_stapel();
    EMPFANGENE_BYTES = 0;
  }
  void TearDown() override {
    schliessen_simulationsdatei();
    Pop3Test::TearDown();
  }
  void zugang(const DovecotServer& server, const std::string& host = "127.0.0.1") {
    PARAMETER.SERVER = host + ":" + std::to_string(server.PORT());
    PARAMETER.NUTZER = server.BENUTZER();
    PARAMETER.PASSWORT = server.PASSWORT();
  }
  // The rating text of the mail read as a saved-mail file.
  std::string aus_datei(const std::string& mail) {
    std::ofstream(ordner / "mail" / "eine", std::ios::binary) << mail;
    SIMULATION = true;
    SIMULATIONSDATEIEN = {"eine"};
    int32_t rc = -1;
    lesen_mail(1, rc);
    schliessen_simulationsdatei();
    SIMULATION = false;
    EXPECT_EQ(rc, ERGEBNIS_ENDE);
    return BEWERTUNGSTEXT;
  }
};

}  // namespace

TEST_F(Dovecot, WholeSessionReadsEveryMailAndDeletesOnlyWithQuit) {
  const std::vector<std::string> mails = {MIME_MAIL, PLAIN_MAIL, LF_MAIL, PLAIN_MAIL};
  DovecotServer server({.mails = mails});
  KOLVENIX_DOVECOT_BEREIT(server);
  protokoll_oeffnen();
  zugang(server, "localhost");

  int32_t rc = -1, anzahl = -1, oktette = -1;
  STARTEN_SITZUNG(rc);
  ASSERT_EQ(rc, 0) << bildschirm << server.PROTOKOLL();
  ANMELDEN_NUTZER(rc);
  ASSERT_EQ(rc, 0) << bildschirm << server.PROTOKOLL();
  ERMITTELN_MAILANZAHL(anzahl, oktette, rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(anzahl, 4);
  // Dovecot counts the LF mail with the CR of each line it sends.
  EXPECT_EQ(oktette, static_cast<int32_t>(MIME_MAIL.size() + 2 * PLAIN_MAIL.size() +
                                          LF_MAIL.size() + 4));
  HOLEN_KENNUNGEN(anzahl, rc);
  EXPECT_EQ(rc, 0);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(KENNUNGEN.at(i - 1).KENNUNG, DovecotServer::UIDL(i));

  // Every mail through the reader, as the pass reads it; the rating text
  // of each is the one its file gives.
  std::vector<std::string> vom_server;
  for (int32_t i = 1; i <= 4; ++i) {
    lesen_mail(i, rc);
    EXPECT_EQ(rc, ERGEBNIS_ENDE) << i;
    vom_server.push_back(BEWERTUNGSTEXT);
  }
  EXPECT_NE(vom_server[0].find("Sch\xF6ne Gr\xFC\xDF" "e"), std::string::npos) << vom_server[0];
  EXPECT_NE(vom_server[0].find("weich umbrochen"), std::string::npos);
  EXPECT_NE(vom_server[0].find(".Ein Punkt"), std::string::npos);
  EXPECT_NE(vom_server[0].find("Gewinn"), std::string::npos);
  EXPECT_NE(vom_server[0].find("SPAM.EXAMPLE.COM"), std::string::npos);
  EXPECT_NE(vom_server[0].find("Gr\xFC\xDF" "e und mehr"), std::string::npos);
  EXPECT_NE(vom_server[1].find("line one . after the dot"), std::string::npos) << vom_server[1];
  for (int i = 0; i < 4; ++i) EXPECT_EQ(vom_server[i], aus_datei(mails[i])) << i + 1;

  int32_t loeschen = -1;
  POP3_LOESCHEN_MITT(VERBINDUNG, 2, loeschen);
  EXPECT_EQ(loeschen, 0);
  POP3_LOESCHEN_MITT(VERBINDUNG, 4, loeschen);
  EXPECT_EQ(loeschen, 0);
  POP3_LOESCHEN_MITT(VERBINDUNG, 9, loeschen);
  EXPECT_EQ(loeschen, 1);
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 2, 3, 4})) << "deleted before QUIT";
  // The count after the deletions leaves the deleted mails out.
  ERMITTELN_MAILANZAHL(anzahl, oktette, rc);
  EXPECT_EQ(anzahl, 2);
  ABMELDEN_NUTZER(rc);
  EXPECT_EQ(rc, 0);
  BEENDEN_SITZUNG(rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 3}));
  EXPECT_EQ(server.UEBRIGE_MAILS(), (std::vector<std::string>{MIME_MAIL, LF_MAIL}));

  const std::string log = protokoll();
  for (const std::string& zeile :
       {"M46 \"localhost:" + std::to_string(server.PORT()) + "\" ...", std::string("M48: 0 s."),
        "M49 \"" + server.BENUTZER() + "\" ...", std::string("M51"), std::string("M52: 0 s."),
        "M80 \"" + server.BENUTZER() + "\" ...", std::string("M81"), std::string("M84")})
    EXPECT_NE(log.find(zeile + "\r\n"), std::string::npos) << zeile << "\n" << log;
  EXPECT_EQ(log.find(server.PASSWORT()), std::string::npos);
  EXPECT_EQ(bildschirm.find(server.PASSWORT()), std::string::npos);
}

// A session that ends without QUIT deletes nothing; the next one finds the
// mails and their ids as before.
TEST_F(Dovecot, DeleteWithoutQuitTakesNoEffect) {
  DovecotServer server({.mails = {PLAIN_MAIL, LF_MAIL}});
  KOLVENIX_DOVECOT_BEREIT(server);
  zugang(server);
  int32_t rc = -1, anzahl = 0, oktette = 0;
  STARTEN_SITZUNG(rc);
  ANMELDEN_NUTZER(rc);
  ASSERT_EQ(rc, 0) << server.PROTOKOLL();
  POP3_LOESCHEN_MITT(VERBINDUNG, 1, rc);
  EXPECT_EQ(rc, 0);
  BEENDEN_SITZUNG(rc);
  EXPECT_EQ(rc, 0);

  STARTEN_SITZUNG(rc);
  ANMELDEN_NUTZER(rc);
  ERMITTELN_MAILANZAHL(anzahl, oktette, rc);
  EXPECT_EQ(anzahl, 2);
  HOLEN_KENNUNGEN(anzahl, rc);
  EXPECT_EQ(KENNUNGEN.at(0).KENNUNG, DovecotServer::UIDL(1));
  ABMELDEN_NUTZER(rc);
  BEENDEN_SITZUNG(rc);
  EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{1, 2}));
}

// A wrong password is refused and may be corrected on the same connection;
// it shows up nowhere, also with the trace on.
TEST_F(Dovecot, WrongPasswordThenTheRightOne) {
  DovecotServer server({.mails = {PLAIN_MAIL}});
  KOLVENIX_DOVECOT_BEREIT(server);
  protokoll_oeffnen();
  zugang(server);
  PARAMETER.PASSWORT = "Falsch-2468";
  SPUR = true;
  int32_t rc = -1;
  STARTEN_SITZUNG(rc);
  ASSERT_EQ(rc, 0);
  ANMELDEN_NUTZER(rc);
  EXPECT_EQ(rc, 1);
  EXPECT_TRUE(gezeigt(meldung(50, 1743)));
  EXPECT_FALSE(gezeigt("M51"));
  EXPECT_FALSE(gezeigt("M52"));
  PARAMETER.PASSWORT = server.PASSWORT();
  ANMELDEN_NUTZER(rc);
  EXPECT_EQ(rc, 0);
  ABMELDEN_NUTZER(rc);
  BEENDEN_SITZUNG(rc);
  SPUR = false;
  const std::string log = protokoll();
  for (const std::string& geheim : {std::string("Falsch-2468"), server.PASSWORT()}) {
    EXPECT_EQ(bildschirm.find(geheim), std::string::npos) << geheim;
    EXPECT_EQ(log.find(geheim), std::string::npos) << geheim;
  }
  EXPECT_NE(log.find(">>> Anmelden_nutzer:"), std::string::npos);
}

// Nothing listens: the connect step fails with its message and no time.
TEST_F(Dovecot, ClosedPort) {
  int port = 0;
  {
    DovecotServer server({.mails = {PLAIN_MAIL}});
    KOLVENIX_DOVECOT_BEREIT(server);
    port = server.PORT();
  }
  PARAMETER.SERVER = "127.0.0.1:" + std::to_string(port);
  int32_t rc = -1;
  STARTEN_SITZUNG(rc);
  EXPECT_EQ(rc, 1);
  EXPECT_TRUE(gezeigt(meldung(47, 1695)));
  EXPECT_FALSE(gezeigt("M48"));
  EXPECT_EQ(VERBINDUNG.SOCKETNUMMER, -1);
  EXPECT_EQ(VERBINDUNG.EMPFANGSPUFFER, nullptr);
}
