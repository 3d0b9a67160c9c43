// A real POP3 server for tests: Dovecot, started on free loopback ports
// with a throw-away configuration and Maildir in a temporary folder, and
// stopped again (by its process id) when the object goes.
//
//   DovecotServer server({.mails = {mail1, mail2}});
//   KOLVENIX_DOVECOT_BEREIT(server);   // fails the test when it did not start
//   ... connect to server.HOST():server.PORT() as server.BENUTZER() ...
//   EXPECT_EQ(server.UEBRIGE_NUMMERN(), (std::vector<int>{2}));
//
// Each object is a Dovecot instance of its own (own ports, folders, log), so
// tests may run in parallel. The mails keep the order given: mail n is
// message n of the first session and has UID n, and the UID validity is
// fixed, so the unique ids are known in advance (see UIDL).
// Dovecot ends with the thread that started it (so also with a test killed
// by its time-out): create the object in the thread of the test.
// With KOLVENIX_OHNE_DOVECOT=1 in the environment nothing is started and
// KOLVENIX_DOVECOT_BEREIT skips the test; otherwise a missing Dovecot fails.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kolvenix_test {

struct DOVECOT_OPTIONEN {
  std::vector<std::string> mails{};  // raw mails (CR LF or LF), stored byte for byte
  std::string benutzer = "kolvenix";
  std::string passwort = "geheim";  // any bytes; stored base64-encoded
  // TLS only: "ssl = required", no plain-text login, a self-signed
  // certificate, and a second port with TLS from the first byte (pop3s).
  bool nur_tls = false;
  std::string uidl_format{};  // pop3_uidl_format; empty keeps Dovecot's "%08Xu%08Xv"
  std::string zusatz{};       // further configuration lines, appended as given
};

class DovecotServer {
 public:
  explicit DovecotServer(DOVECOT_OPTIONEN optionen = {});
  ~DovecotServer();
  DovecotServer(const DovecotServer&) = delete;
  DovecotServer& operator=(const DovecotServer&) = delete;

  bool LAEUFT() const { return pid > 0; }
  bool OHNE_DOVECOT() const { return ohne; }  // KOLVENIX_OHNE_DOVECOT=1 was set
  std::string FEHLER() const;                 // why it does not run, with Dovecot's log

  // Plain mode listens on 127.0.0.1. TLS-only mode listens on 127.0.0.2:
  // Dovecot counts a connection whose two ends have the same address as
  // secure and would let plain-text logins through.
  const std::string& HOST() const { return host; }
  int PORT() const { return port; }          // POP3 (TLS-only mode: STLS before login)
  int TLS_PORT() const { return tls_port; }  // pop3s; 0 unless nur_tls
  std::string ZERTIFIKAT() const;            // the certificate (PEM) file; "" unless nur_tls
  const std::string& BENUTZER() const { return optionen.benutzer; }
  const std::string& PASSWORT() const { return optionen.passwort; }
  const std::string& ORDNER() const { return ordner; }

  // Changes the account for the following logins (takes up to a second).
  void ZUGANG_AENDERN(const std::string& benutzer, const std::string& passwort);

  // Delivers one more mail; it becomes the next number and UID.
  void MAIL_HINZUFUEGEN(const std::string& mail);

  // The numbers (1 = first mail given) of the mails still in the Maildir, in
  // order, and their bytes.
  std::vector<int> UEBRIGE_NUMMERN() const;
  std::vector<std::string> UEBRIGE_MAILS() const;

  // The unique id Dovecot's default format gives mail n: its UID and the
  // UID validity, each as eight lower-case hexadecimal digits.
  static std::string UIDL(int nummer);
  static constexpr uint32_t UIDVALIDITY = 1234567890;

  // Dovecot's log and the output of its master process so far.
  std::string PROTOKOLL() const;

 private:
  bool starten(std::string& fehler);
  void anhalten();
  void passwortdatei_schreiben();
  std::string konfiguration() const;

  DOVECOT_OPTIONEN optionen;
  bool ohne = false;
  std::string ordner;
  std::string host;
  std::string gruss;
  int port = 0;
  int tls_port = 0;
  pid_t pid = -1;
  int geliefert = 0;  // mails delivered so far
  int zugaenge = 0;   // account changes so far
  uid_t mail_uid = 0;
  gid_t mail_gid = 0;
  std::string fehler;
};

}  // namespace kolvenix_test

// Skips the test when Dovecot is switched off, fails it when it did not start.
#define KOLVENIX_DOVECOT_BEREIT(server)                                              \
  do {                                                                               \
    if ((server).OHNE_DOVECOT()) GTEST_SKIP() << "KOLVENIX_OHNE_DOVECOT=1 is set";    \
    ASSERT_TRUE((server).LAEUFT()) << (server).FEHLER();                             \
  } while (0)
