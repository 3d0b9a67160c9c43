// In-process tests of the mailbox access: console captured, message n reads
// "M<n>", a fresh data folder, the session's state reset; a test may open the
// daily log in that folder to check screen and log alike.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "console/meldungsspeicher.h"
#include "console/meldungsspeicher_intern.h"
#include "console/protokoll.h"
#include "include/gemeinsam.h"
#include "include/text.h"
#include "pop3/kennungen.h"
#include "pop3/pop3.h"
#include "pop3/tcp.h"
#include "startup/hauptprogramm.h"
#include "startup/parameter.h"
#include "tests/harness.h"
#include "tests/konsole_fixture.h"
#include "tests/ordner_fixture.h"
#include "tests/speicher_fixture.h"

namespace kolvenix_test {

class Pop3Test : public MitOrdner<KonsoleTest> {
 protected:
  void SetUp() override {
    using namespace kolvenix;
    MitOrdner<KonsoleTest>::SetUp();
    setzen_vorgaben();
    als_datenordner();
    PARAMETER.NUTZER = "anna";
    PARAMETER.PASSWORT = "Geheim-7531";
    STARTZEIT = "20240301120000000";
    SIMULATION = false;
    SIMULATIONSDATEIEN.clear();
    SRVDATEI_ERLAUBT = true;
    KENNUNGEN.clear();
    verbindung_zuruecksetzen();
    TESTSPRACHE_LADEN();
  }
  void TearDown() override {
    using namespace kolvenix;
    verbindung_zuruecksetzen();
    NACHBEREITEN_PROTOKOLL();
    speicher::leeren();
    SPUR = false;
    MitOrdner<KonsoleTest>::TearDown();
  }

  // Closes what a test left open and leaves the record as before a session.
  static void verbindung_zuruecksetzen() {
    kolvenix::verbindung_leeren(kolvenix::VERBINDUNG);
  }

  void protokoll_oeffnen() {
    int32_t rc = -1;
    kolvenix::VORBEREITEN_PROTOKOLL(rc);
    ASSERT_EQ(rc, 0);
  }
  // The day's log as written so far (the log is closed for it).
  std::string protokoll() {
    kolvenix::NACHBEREITEN_PROTOKOLL();
    return lesen("20240301.log");
  }

  // A message line as MELDUNG shows it: magenta, "M<n>", the location.
  static std::string meldung(int32_t nummer, int32_t ort) {
    return FARBZEILE(kolvenix::FARBE_MELDUNG,
                     "M" + std::to_string(nummer) + kolvenix::ortsangabe(ort));
  }
  bool gezeigt(const std::string& text) const {
    return bildschirm.find(text) != std::string::npos;
  }
};

}  // namespace kolvenix_test
