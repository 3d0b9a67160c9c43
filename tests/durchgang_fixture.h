// In-process set-up for the mailbox pass: a data folder with the simulation
// folders, the test message store ("M" and the number), an open daily log,
// an empty word base, and the per-mail table of the mails given.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "console/protokoll.h"
#include "console/zeilenliste.h"
#include "decision/paarliste.h"
#include "include/gemeinsam.h"
#include "mailread/boundary_stapel.h"
#include "mailread/lesezustand.h"
#include "mailread/mailkopf.h"
#include "mailread/simulationsdatei.h"
#include "pass/mail_lesen.h"
#include "pass/nummern.h"
#include "pop3/pop3.h"
#include "startup/parameter.h"
#include "tests/harness.h"
#include "tests/ordner_fixture.h"
#include "tests/speicher_fixture.h"
#include "tests/wortbasis_fixture.h"
#include "tests/zeilenserver.h"
#include "wordbase/wortbasis.h"
#include "wordbase/wortknoten.h"
#include "wordbase/zerleger.h"

namespace kolvenix_test {

// Four small mails that the session tests serve: a meeting and two
// questions to keep, pills to throw away.
inline const std::string MAIL_BESPRECHUNG =
    "From: Bernd <bernd@example.org>\r\nTo: Anna <anna@example.org>\r\n"
    "Subject: Meeting tomorrow\r\n\r\nDear Anna, the project meeting is at ten.\r\n";
inline const std::string MAIL_PILLEN =
    "From: Cheap Pills <pills@spam.example>\r\nTo: anna@example.org\r\n"
    "Subject: Cheap pills\r\n\r\nBuy cheap pills now, visit pharmacy online.\r\n";
inline const std::string MAIL_FRAGE =
    "From: Carla <carla@example.net>\r\nTo: anna@example.org\r\n"
    "Subject: Question\r\n\r\nWhich colour should the bikeshed have?\r\n";
inline const std::string MAIL_FOTOS =
    "From: Dora <dora@example.net>\r\nTo: anna@example.org\r\n"
    "Subject: Holiday photos\r\n\r\nPhotos from the lake attached, almost.\r\n";


using WOERTER = std::map<std::string, std::pair<int, int>>;  // word -> good, spam

// Every word of a word-base file with its counts, from a walk of the trie.
inline WOERTER woerter_der_basis(const std::string& datei) {
  using namespace kolvenix;
  WOERTER woerter;
  WORTBASIS* basis = nullptr;
  if (!wortbasis_aus_abbild(datei, basis)) {
    ADD_FAILURE() << "word base unreadable";
    return woerter;
  }
  std::vector<std::pair<int32_t, std::string>> offen;
  if (wurzelknoten(*basis) != 0) offen.push_back({wurzelknoten(*basis), ""});
  while (!offen.empty()) {
    auto [o, vorn] = offen.back();
    offen.pop_back();
    for (; o != 0; o = lesen_i32(knotenzeiger(*basis, o) + K_BRUDER)) {
      const unsigned char* k = knotenzeiger(*basis, o);
      std::string wort = vorn + static_cast<char>(k[K_ZEICHEN]);
      if (k[K_MARKE] & MARKE_WORTENDE)
        woerter[wort] = {lesen_u16(k + K_GUT), lesen_u16(k + K_SPAM)};
      if (lesen_i32(k + K_KIND) != 0) offen.push_back({lesen_i32(k + K_KIND), wort});
    }
  }
  int32_t rc = 0;
  SPAM_SCHLIESSEN_DATENBESTAND(basis, rc);
  return woerter;
}

class DurchgangTest : public MitOrdner<KonsoleTest> {
 protected:
  std::unique_ptr<ZeilenServer> zeilenserver;

  // Server mode on a connection whose other end gives these replies, one a
  // command.
  void server(std::vector<std::string> antworten,
              ZeilenServer::DANACH danach = ZeilenServer::DANACH::HALTEN) {
    kolvenix::SIMULATION = false;
    zeilenserver.reset();
    zeilenserver = std::make_unique<ZeilenServer>(std::move(antworten), danach);
  }

  void SetUp() override {
    MitOrdner<KonsoleTest>::SetUp();
    using namespace kolvenix;
    for (const char* o : {"mail", "spam", "ok"}) std::filesystem::create_directory(ordner / o);
    setzen_vorgaben();
    als_datenordner();
    PARAMETER.GUT_SCHWELLE = 0.2f;
    PARAMETER.SPAM_SCHWELLE = 0.8f;
    SIMULATION = true;
    MODUSZEICHEN = ' ';
    STARTZEIT = "20240301120000000";
    TESTSPRACHE_LADEN();
    int32_t rc = 0;
    VORBEREITEN_PROTOKOLL(rc);
    ASSERT_EQ(rc, 0);
    BONUSLISTE = MALUSLISTE = MINUSLISTE = PLUSLISTE = PAARLISTE{};
    VK_FREIGEBEN_LISTE(ROHZEILEN);
    VK_ANLEGEN_LISTE(ROHZEILEN, 10000);
    anlegen_boundary_stapel();
    zaehler_nullsetzen();
    PROGRAMM_RC = 0;
    EMPFANGENE_BYTES = 0;
    AUSGEWAEHLTE_NUMMERN.clear();
    SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS_ZEIGER, rc);
    GEBIETSGROESSE = GEBIETSSCHRITT;
    WORTBASIS_ZEIGER = new WORTBASIS;
    leeren_wortbasis(*WORTBASIS_ZEIGER, GEBIETSGROESSE);
    // No page prompts unless a test asks for them, so typed answers go to
    // the questions.
    SEITENZEILEN = RESTZEILEN = 0;
  }
  void TearDown() override {
    using namespace kolvenix;
    int32_t rc = 0;
    schliessen_simulationsdatei();
    SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS_ZEIGER, rc);
    NACHBEREITEN_PROTOKOLL();
    speicher::leeren();
    KENNUNGEN.clear();
    SIMULATIONSDATEIEN.clear();
    AUSGEWAEHLTE_NUMMERN.clear();
    zeilenserver.reset();
    SIMULATION = false;
    MODUSZEICHEN = ' ';
    SPUR = false;
    MitOrdner<KonsoleTest>::TearDown();
  }

  // The mails as the files of the folder of the mode, and a per-mail table
  // of as many new entries.
  void mails(const std::vector<std::string>& inhalte) {
    using namespace kolvenix;
    const char* unterordner = MODUSZEICHEN == '+' ? "ok/" : MODUSZEICHEN == '-' ? "spam/" : "mail/";
    SIMULATIONSDATEIEN.clear();
    for (std::size_t i = 0; i < inhalte.size(); ++i) {
      std::string name = "m" + std::to_string(1000 + i);
      schreiben(unterordner + name, inhalte[i]);
      SIMULATIONSDATEIEN.push_back(name);
    }
    KENNUNGEN.assign(inhalte.size(), kennung_eintrag{});
  }

  std::string protokoll() const {
    return lesen(kolvenix::STARTZEIT.substr(0, 8) + ".log");
  }

  // The good and spam counts of a word in the open base (0, 0 when it is
  // not there).
  std::pair<int, int> zaehler(const std::string& wort) const {
    KN k;
    if (!KNOTEN_VON(kolvenix::WORTBASIS_ZEIGER, wort, k)) return {0, 0};
    return {k.gut, k.spam};
  }
  void lernen(const std::string& text, uint8_t art) {
    int32_t rc = 0;
    kolvenix::SPAM_UEBERNEHMEN_TEXT(kolvenix::WORTBASIS_ZEIGER, text, art, rc);
  }

  // The words of a mail's rating text as the program builds it, each once
  // (read here from a file of the folder of the mode).
  std::set<std::string> woerter_der_mail(const std::string& inhalt) {
    using namespace kolvenix;
    const bool simulation = SIMULATION;
    SIMULATION = true;
    mails({inhalt});
    int32_t rc = 0;
    lesen_mail(1, rc);
    schliessen_simulationsdatei();
    SIMULATION = simulation;
    std::set<std::string> woerter;
    ZERLEGEN_TEXT(BEWERTUNGSTEXT, [&](std::string_view w) { woerter.insert(std::string(w)); });
    return woerter;
  }
  // What learning the mail adds to the word base.
  void erwarten(WOERTER& woerter, const std::string& inhalt, bool spam) {
    for (const std::string& w : woerter_der_mail(inhalt)) {
      auto& z = woerter[w];
      (spam ? z.second : z.first) += 1;
    }
  }
};

// A plain mail whose body is one word, so that each mail has a word of its
// own in the base.
inline std::string MAIL(const std::string& betreff, const std::string& wort) {
  return "From: sender@example.org\r\nTo: anna@example.org\r\nSubject: " + betreff +
         "\r\n\r\n" + wort + " \r\n";
}

}  // namespace kolvenix_test
