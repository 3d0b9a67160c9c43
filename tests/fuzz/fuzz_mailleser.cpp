// Fuzz target for the whole mail reader: the input is one mail, read as a
// saved-mail file or, by the first byte, as the lines of a server reply
// (over-long lines in pieces of 1001). Whatever it holds, reading must end
// without a crash, an overrun or a fatal error.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

using namespace kolvenix;

namespace {

std::string ordner;
std::string bildschirm;
std::vector<std::pair<std::string, int32_t>> antwort;
std::size_t antwort_pos = 0;

void kopf(int32_t, int32_t, int32_t& ergebnis) { ergebnis = ERGEBNIS_OK; }
void zeile(std::string& z, int32_t& ergebnis) {
  if (antwort_pos < antwort.size()) {
    z = antwort[antwort_pos].first;
    ergebnis = antwort[antwort_pos].second;
    ++antwort_pos;
  } else {
    z = ".";
    ergebnis = ERGEBNIS_ENDE;
  }
}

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
  SETZEN_VORGABEN();
  PARAMETER.DATENVERZEICHNIS = ordner + "/";
  SIMULATIONSDATEIEN = {"mail.txt"};
  VK_ANLEGEN_LISTE(ROHZEILEN, 100);
  ANLEGEN_BOUNDARY_STAPEL();
  BONUSLISTE.PAARE = {{"subject", "win"}};
  MINUSLISTE.PAARE = {{"from", "@"}};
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
  } else {
    antwort.clear();
    antwort_pos = 0;
    std::size_t pos = 0;
    while (pos <= mail.size()) {
      std::size_t lf = mail.find('\n', pos);
      std::string z = mail.substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
      while (z.size() > 1001) {
        antwort.emplace_back(z.substr(0, 1001), ERGEBNIS_GEKUERZT);
        z.erase(0, 1001);
      }
      antwort.emplace_back(z, ERGEBNIS_OK);
      if (lf == std::string::npos) break;
      pos = lf + 1;
    }
    POP3_TESTKOPF = kopf;
    POP3_TESTZEILE = zeile;
  }

  int32_t rc = -1;
  LESEN_MAIL(1, rc);
  if (rc != ERGEBNIS_OK && rc != ERGEBNIS_FEHLER && rc != ERGEBNIS_ENDE &&
      rc != ERGEBNIS_ZEITABLAUF)
    abort();
  if (BEWERTUNGSTEXT.size() > 32767 || MAIL_FROM.size() > 300 ||
      CHARSET_LISTE.size() > 300 || BOUNDARY_TIEFE() > 64)
    abort();

  POP3_TESTKOPF = nullptr;
  POP3_TESTZEILE = nullptr;
  VK_LEEREN_LISTE(ROHZEILEN);
  bildschirm.clear();
  schliessen_simulationsdatei();
  return 0;
}
