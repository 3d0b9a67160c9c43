/*
 * Turns message numbers and escaped exceptions into screen lines and ends the process on a stop or
 * fatal error. Exceptions caught by mit_fehlerbehandlung are mapped to a code here and pass
 * through ABBRUCHFEHLER to STOPPEN, which does not return. The exit code travels between them in
 * AUSSTEHENDER_EXITCODE, so it must be set before STOPPEN runs.
 */
#include "console/meldung.h"

#include <new>
#include <stdexcept>

#include "console/konsole.h"
#include "console/meldungsspeicher.h"
#include "include/text.h"
#include "console/protokoll.h"
#include "include/records.h"
#include "platform/prozess.h"
#include "platform/terminal.h"

namespace kolvenix {

bool SPUR = false;
int32_t AUSSTEHENDER_EXITCODE = EXITCODE_ABBRUCH;

[[noreturn]] void STOPPEN() {
  // A stop can arrive while a hidden question has echo switched off.
  PLATTFORM_ECHO_EIN();
  protokoll_schliessen();
  PLATTFORM_BEENDEN(AUSSTEHENDER_EXITCODE + STOPP_ZUSCHLAG);
}

void MELDUNG(std::string_view text) {
  mit_fehlerbehandlung(5973, [&] {
    // The writer cuts colour and text to 300 bytes: 293 of text remain.
    AUSGEBEN_ZEILE(FARBE_MELDUNG, {text}, true, true);
  });
}

void meldung_ort(int32_t nummer, int32_t ort) {
  MELDUNG(TTT(nummer) + ortsangabe(ort));
}

int32_t pruefen_zeilenergebnis(int32_t ergebnis, int32_t ort_gekuerzt,
                               int32_t ort_zeitablauf, int32_t ort_unbekannt,
                               int32_t meldung_zeitablauf) {
  switch (ergebnis) {
    case ERGEBNIS_GEKUERZT:
      meldung_ort(147, ort_gekuerzt);
      return ERGEBNIS_OK;
    case ERGEBNIS_ZEITABLAUF:
      meldung_ort(meldung_zeitablauf, ort_zeitablauf);
      return ergebnis;
    case ERGEBNIS_OK:
    case ERGEBNIS_FEHLER:
    case ERGEBNIS_ENDE:
      return ergebnis;
    default:
      ABBRUCHFEHLER(ort_unbekannt);
  }
}

[[noreturn]] void ABBRUCHFEHLER(int32_t ort, int32_t code, int32_t untercode) {
  // Written directly rather than through MELDUNG, whose own error handler leads back here; these
  // lines stay out of the log.
  AUSGEBEN_ZEILE(FARBE_MELDUNG,
                 {TTT(121), " ", dezimaltext(code), "/", dezimaltext(untercode), " ",
                  TTT(122), " ", "KOLVENIX", " (", dezimaltext(ort), ")."},
                 true, false);
  AUSGEBEN_ZEILE(FARBE_MELDUNG, {TTT(123)}, true, false);
  // STOPPEN adds the surcharge again: 1024 - 1000 = 24 is stored, and 24 + 1000 = 1024 is
  // returned.
  AUSSTEHENDER_EXITCODE = EXITCODE_ABBRUCH - STOPP_ZUSCHLAG;
  STOPPEN();
}

[[noreturn]] void laufzeitfehler_behandeln(int32_t ort, std::exception_ptr e) {
  int32_t code = FEHLER_UNBEKANNT;
  int32_t untercode = 0;
  try {
    // Rethrowing recovers the type; one not listed below, such as a filesystem error, keeps 217/0.
    std::rethrow_exception(e);
  } catch (const laufzeitfehler& f) {
    code = f.code;
    untercode = f.untercode;
  } catch (const std::bad_alloc&) {
    code = FEHLER_SPEICHER;
  } catch (const std::out_of_range&) {
    code = FEHLER_INDEX;
  } catch (const std::length_error&) {
    code = FEHLER_UEBERLAUF;
  } catch (const std::overflow_error&) {
    code = FEHLER_UEBERLAUF;
  } catch (...) {
  }
  ABBRUCHFEHLER(ort, code, untercode);
}

void spur_zeile(std::string_view text, bool protokoll) {
  if (SPUR) AUSGEBEN_ZEILE(FARBE_SPUR, {text}, true, protokoll);
}

void spur_zeile_rc(std::string_view text, int32_t rc, bool protokoll) {
  // No blank is inserted before the code, so the text must bring its own.
  if (SPUR) AUSGEBEN_ZEILE(FARBE_SPUR, {text, dezimaltext(rc)}, true, protokoll);
}

}  // namespace kolvenix
