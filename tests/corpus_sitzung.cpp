// One unattended session over every mail of the public corpus in one
// Dovecot mailbox: the word base first trained in simulation mode from a
// few hundred mails of each kind, then the built program run with r=0,
// d=0, f=0, z=0 against the server. It must end normally (no fatal end, no
// sanitizer report), fetch every mail once and count every mail once.
// Run by tests/corpus_sitzung.sh, not by ctest: the corpus is fetched on
// demand and the run takes minutes in the sanitizer build.
//   KOLVENIX_CORPUS=<folder of the mail sets> corpus_sitzung
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "include/records.h"
#include "startup/chiffre.h"
#include "tests/dovecot.h"
#include "tests/harness.h"

namespace fs = std::filesystem;
using namespace kolvenix;
using kolvenix_test::ANTWORT;
using kolvenix_test::DATEI_LESEN;
using kolvenix_test::DovecotServer;
using kolvenix_test::ERGEBNIS;
using kolvenix_test::LAUF;
using kolvenix_test::STARTEN;
using kolvenix_test::TAGESLOG;

namespace {

const char* const SAETZE[] = {"easy-ham-1", "easy-ham-2", "hard-ham-1", "spam-1", "spam-2"};
constexpr std::size_t ZUM_LERNEN = 300;  // mails of each kind for the training runs

// The labels of the seven counters of the statistics box (English).
const char* const ZAEHLER[] = {"Spam, decided automatically",
                               "Spam, proposed and confirmed",
                               "Proposed as spam, corrected to good",
                               "Good, decided automatically",
                               "Good, proposed and confirmed",
                               "Proposed as good, corrected to spam",
                               "Left undecided"};

std::vector<fs::path> mails_von(const fs::path& ordner) {
  std::vector<fs::path> mails;
  for (const auto& e : fs::directory_iterator(ordner))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') mails.push_back(e.path());
  std::sort(mails.begin(), mails.end());
  return mails;
}

// The value of a counter in the log copy of the last statistics box:
// "|" label, blanks, the number, "|".
long zaehler(const std::string& log, const std::string& text) {
  std::size_t p = log.rfind("|" + text + " ");
  if (p == std::string::npos) return -1;
  p += text.size() + 1;
  while (p < log.size() && log[p] == ' ') ++p;
  return std::strtol(log.c_str() + p, nullptr, 10);
}

// Neither a fatal end nor a report of the sanitizers.
void sauber(const ERGEBNIS& e, const char* lauf) {
  EXPECT_FALSE(e.zeit_abgelaufen) << lauf;
  EXPECT_NE(e.status, 224) << lauf;
  EXPECT_NE(e.status, -1) << lauf;
  for (const char* bericht : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
    EXPECT_EQ(e.fehler.find(bericht), std::string::npos) << lauf << ":\n" << e.fehler;
}

double sekunden_seit(std::chrono::steady_clock::time_point anfang) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - anfang).count();
}

TEST(CorpusSitzung, EveryMailOfTheCorpusInOneUnattendedSession) {
  const char* corpus = std::getenv("KOLVENIX_CORPUS");
  ASSERT_NE(corpus, nullptr) << "KOLVENIX_CORPUS names no corpus folder (tests/corpus_sitzung.sh sets it)";
  const std::string sprachdatei =
      DATEI_LESEN(kolvenix_test::QUELLORDNER() + "/data/kolvenix.txt");

  // Training in simulation mode: a few hundred spam mails, then as many good ones.
  auto anfang = std::chrono::steady_clock::now();
  std::map<std::string, std::string> ordner = {{"kolvenix.txt", sprachdatei}};
  for (const auto& [modus, satz] : {std::pair{"spam", "spam-2"}, std::pair{"ok", "easy-ham-2"}}) {
    LAUF l;
    l.dateien = ordner;
    l.dateien["kolvenix.prm"] = std::string("s=unused\r\nk=unused\r\np=") +
                                ENCRYPT("unused", SCHLUESSEL) + "\r\nr=0\r\nf=0\r\nz=0\r\nm=" +
                                modus + "\r\n";
    std::vector<fs::path> mails = mails_von(fs::path(corpus) / satz);
    mails.resize(std::min(mails.size(), ZUM_LERNEN));
    for (const fs::path& m : mails)
      l.dateien[std::string(modus) + "/" + m.filename().string()] = DATEI_LESEN(m);
    l.dialog = {ANTWORT("???", "2")};
    l.zeitlimit_sekunden = 600;
    ERGEBNIS e = STARTEN(l);
    sauber(e, modus);
    ASSERT_EQ(e.status, std::string(modus) == "spam" ? RC_SPAM_GEZAEHLT : RC_GUT_GEZAEHLT)
        << e.ausgabe.substr(0, 2000);
    for (const char* datei : {"kolvenix.bas", "kolvenix.spr"}) ordner[datei] = e.dateien[datei];
  }
  std::cout << "training: " << 2 * ZUM_LERNEN << " mails in " << sekunden_seit(anfang) << " s\n";

  // Every mail of the corpus in one mailbox, the sets interleaved as good
  // and spam mails arrive mixed.
  anfang = std::chrono::steady_clock::now();
  DovecotServer server;
  KOLVENIX_DOVECOT_BEREIT(server);
  std::vector<std::vector<fs::path>> saetze;
  for (const char* satz : SAETZE) saetze.push_back(mails_von(fs::path(corpus) / satz));
  int anzahl = 0;
  for (std::size_t i = 0, rest = 1; rest > 0; ++i) {
    rest = 0;
    for (const auto& satz : saetze)
      if (i < satz.size()) {
        server.MAIL_HINZUFUEGEN(DATEI_LESEN(satz[i]));
        ++anzahl;
        ++rest;
      }
  }
  std::cout << "mailbox: " << anzahl << " mails in " << sekunden_seit(anfang) << " s\n";

  anfang = std::chrono::steady_clock::now();
  LAUF l;
  l.dateien = ordner;
  l.dateien["kolvenix.prm"] = "s=" + server.HOST() + ":" + std::to_string(server.PORT()) +
                              "\r\nk=" + server.BENUTZER() + "\r\np=" +
                              ENCRYPT(server.PASSWORT(), SCHLUESSEL) +
                              "\r\nr=0\r\nd=0\r\nf=0\r\nz=0\r\n";
  l.zeitlimit_sekunden = 1200;
  ERGEBNIS e = STARTEN(l);
  std::cout << "session: " << anzahl << " mails in " << sekunden_seit(anfang) << " s\n";
  sauber(e, "session");
  // Only the bits of counted decisions: no stop, no failed step.
  EXPECT_EQ(e.status & ~(RC_SPAM_GEZAEHLT | RC_GUT_GEZAEHLT | RC_UNENTSCHIEDEN_GEZAEHLT), 0)
      << e.status << "\n" << e.ausgabe.substr(e.ausgabe.size() - std::min<std::size_t>(e.ausgabe.size(), 3000));

  // Each mail fetched once (Dovecot's note at the logout), none deleted,
  // each counted once, and each remembered.
  const std::string dovecot = server.PROTOKOLL();
  EXPECT_NE(dovecot.find("Logged out top=" + std::to_string(anzahl) + "/"), std::string::npos)
      << dovecot.substr(dovecot.size() - std::min<std::size_t>(dovecot.size(), 2000));
  EXPECT_EQ(server.UEBRIGE_NUMMERN().size(), static_cast<std::size_t>(anzahl));
  const std::string log = TAGESLOG(e);
  long summe = 0;
  for (const char* text : ZAEHLER) {
    const long wert = zaehler(log, text);
    EXPECT_GE(wert, 0) << "no counter \"" << text << "\" in the log";
    std::cout << "  " << text << ": " << wert << "\n";
    summe += wert;
  }
  EXPECT_EQ(summe, anzahl);
  const std::string& srv = e.dateien["kolvenix.srv"];
  EXPECT_EQ(std::count(srv.begin(), srv.end(), '\n'), 4L * anzahl);
}

}  // namespace
