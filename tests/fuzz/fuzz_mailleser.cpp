// Fuzz target for the whole mail reader: the input is one mail, read as a
// saved-mail file or, by the first byte, as a server's reply to TOP over a
// socket: either its lines (split at LF, dot-stuffed) or its bytes as they
// stand, so that the line reader meets every CR, LF and dot the input holds.
// Whatever it holds, reading must end without a crash, an overrun or a
// fatal error.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/zeilenliste.h"
#include "decision/paarliste.h"
#include "mailread/boundary_stapel.h"
#include "mailread/lesezustand.h"
#include "pass/mail_lesen.h"
#include "mailread/mailkopf.h"
#include "mailread/simulationsdatei.h"
#include "platform/dateien.h"
#include "platform/terminal.h"
#include "pop3/pop3.h"
#include "startup/hauptprogramm.h"
#include "startup/parameter.h"
#include "tests/zeilenserver.h"

using namespace kolvenix;

namespace {

std::string ordner;
std::string bildschirm;

void einrichten() {
  char muster[] = "/tmp/kolvenix_fuzzXXXXXX";
  if (mkdtemp(muster) == nullptr) abort();
  ordner = muster;
  std::atexit([] {  // the folder goes with the process
    std::error_code egal;
    std::filesystem::remove_all(ordner, egal);
  });
  std::string mail = ordner + "/mail";
  PLATTFORM_ORDNER_ANLEGEN(mail);
  PLATTFORM_AUSGABE_UMLEITEN(&bildschirm);
  setzen_vorgaben();
  PARAMETER.DATENVERZEICHNIS = ordner + "/";
  SIMULATIONSDATEIEN = {"mail.txt"};
  VK_ANLEGEN_LISTE(ROHZEILEN, 100);
  anlegen_boundary_stapel();
  BONUSLISTE.paare = {{"subject", "win"}};
  MINUSLISTE.paare = {{"from", "@"}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, std::size_t groesse) {
  if (ordner.empty()) einrichten();
  if (groesse == 0) return 0;
  const uint8_t wahl = daten[0];
  std::string mail(reinterpret_cast<const char*>(daten + 1), groesse - 1);

  SIMULATION = (wahl & 1) == 0;
  SPUR = (wahl & 2) != 0;
  PARAMETER.SCHALTER.MAILS_ABLEGEN = (wahl & 4) != 0;
  PARAMETER.FREMDFILTER = (wahl & 8) ? "spamassassin" : "";
  BEWERTETE_KOPFZEILEN.clear();
  if (wahl & 16) BEWERTETE_KOPFZEILEN = {"subject", "content-type", "subject"};

  if (SIMULATION) {
    std::FILE* f = std::fopen((ordner + "/mail/mail.txt").c_str(), "wb");
    if (f == nullptr) abort();
    std::fwrite(mail.data(), 1, mail.size(), f);
    std::fclose(f);
  }
  std::unique_ptr<kolvenix_test::ZeilenServer> server;
  if (!SIMULATION) {
    std::string antwort;
    if (wahl & 32) {
      // The end line after the input: the reply always ends, wherever the
      // input's own line ends and dots fall.
      antwort = "+OK\r\n" + mail + "\r\n.\r\n";
    } else {
      std::vector<std::string> zeilen;
      std::size_t pos = 0;
      for (;;) {
        std::size_t lf = mail.find('\n', pos);
        zeilen.push_back(mail.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos));
        if (lf == std::string::npos) break;
        pos = lf + 1;
      }
      antwort = kolvenix_test::TOP_ANTWORT(zeilen);
    }
    server = std::make_unique<kolvenix_test::ZeilenServer>(std::vector<std::string>{antwort});
  }

  int32_t rc = -1;
  lesen_mail(1, rc);
  if (rc != ERGEBNIS_OK && rc != ERGEBNIS_FEHLER && rc != ERGEBNIS_ENDE &&
      rc != ERGEBNIS_ZEITABLAUF)
    abort();
  if (BEWERTUNGSTEXT.size() > 32767 || MAIL_FROM.size() > 300 ||
      CHARSET_LISTE.size() > 300 || boundary_tiefe() > 64)
    abort();

  server.reset();
  VK_LEEREN_LISTE(ROHZEILEN);
  bildschirm.clear();
  schliessen_simulationsdatei();
  return 0;
}
