#include "pop3/tcp.h"

#include <cstring>

#include "console/konsole.h"
#include "console/meldung.h"
#include "include/text.h"
#include "platform/netz.h"
#include "platform/terminal.h"
#include "platform/uhr.h"

namespace kolvenix {

namespace {

// "send-SELECT 7 - Rc:1" and, after a failed wait, the socket's error.
void spur_warten(std::string_view art, int32_t socket, int r) {
  if (!SPUR) return;
  AUSGEBEN_ZEILE(FARBE_SPUR, {art, dezimaltext(socket)}, false, false);
  AUSGEBEN_ZEILE(FARBE_SPUR, {" - Rc:", dezimaltext(r)}, true, false);
  if (r < 0)
    AUSGEBEN_ZEILE(FARBE_SPUR,
                   {"Socket ", rechtsbuendig(socket, 14), " - Error ",
                    rechtsbuendig(NETZ_FEHLERNUMMER(), 14)},
                   true, false);
}

// Waits until the connection's socket can be written or read, with the
// trace line of the wait. False when it cannot: `ergebnis` is then 1 for a
// failed wait, 7 when the time-out passed. A wait to read takes at most what
// is left of the reply's waiting time, counted on the monotonic clock from
// the reply's first wait, so that gaps too short to count one by one still
// add up; a wait cut by it that passes, or one with none left, marks it as
// used up. The time spent waiting for the user (a page prompt at a trace
// line between two reads) does not count.
bool warten_bis_bereit(verbindung_satz& verbindung, bool zum_schreiben, int32_t zeit_ms,
                       int32_t& ergebnis) {
  const int32_t socket = verbindung.SOCKETNUMMER;
  antwortgrenze& g = verbindung.grenze;
  const bool begrenzt = !zum_schreiben && g.wartezeit >= 0;
  int64_t rest = 0;
  if (begrenzt) {
    const int64_t jetzt = PLATTFORM_MONOTON_MS();
    const int64_t eingabe = PLATTFORM_EINGABEZEIT_MS();
    if (g.beginn < 0) {
      g.beginn = jetzt;
      g.eingabe_beginn = eingabe;
    }
    rest = g.wartezeit - ((jetzt - g.beginn) - (eingabe - g.eingabe_beginn));
    if (rest <= 0) {
      g.zeit_um = true;
      ergebnis = ERGEBNIS_ZEITABLAUF;
      return false;
    }
  }
  const bool gekappt = begrenzt && rest < zeit_ms;
  const int r = NETZ_WARTEN(socket, zum_schreiben, gekappt ? static_cast<int32_t>(rest) : zeit_ms);
  if (r == 0 && gekappt) g.zeit_um = true;
  spur_warten(zum_schreiben ? "send-SELECT " : "recv-SELECT ", socket, r);
  if (r > 0) return true;
  ergebnis = r < 0 ? ERGEBNIS_FEHLER : ERGEBNIS_ZEITABLAUF;
  return false;
}

}  // namespace

void spur_schlicht(std::string_view text) {
  if (SPUR) AUSGEBEN_ZEILE(FARBE_OHNE, {text}, true, false);
}

void TCP_STARTEN_VERBINDUNG(const std::string& host, uint16_t port_netz,
                            int32_t& socket, uint32_t& adresse, int32_t& ergebnis) {
  mit_fehlerbehandlung(334, [&] {
    ergebnis = ERGEBNIS_FEHLER;
    // Nothing needs initialising for BSD sockets; the line stays so a trace
    // reads as it always has.
    spur_schlicht("      TCP - init:");
    spur_schlicht("      TCP - GetHostByName:");
    uint32_t gefunden = 0;
    if (!NETZ_AUFLOESEN(host, gefunden)) return;
    adresse = gefunden;
    spur_schlicht("      TCP - socket:");
    socket = NETZ_SOCKET();
    if (socket < 0) return;
    spur_schlicht("      TCP - connect1:");
    spur_schlicht("      TCP - connect2:");
    spur_schlicht("      TCP - connect3:");
    spur_schlicht("      TCP - connect4:");
    if (NETZ_VERBINDEN(socket, adresse, port_netz)) ergebnis = ERGEBNIS_OK;
  });
}

void TCP_SENDEN_DATEN(verbindung_satz& verbindung, int32_t zeit_ms,
                      const std::string& text, int32_t& ergebnis) {
  mit_fehlerbehandlung(588, [&] {
    if (!warten_bis_bereit(verbindung, true, zeit_ms, ergebnis)) return;
    // The whole command goes out: a short count is followed by the rest, so
    // the server never sees half a command followed by the next one.
    int64_t gesendet = NETZ_SENDEN(verbindung.SOCKETNUMMER, text, zeit_ms);
    if (SPUR) AUSGEBEN_ZEILE(FARBE_SPUR, {"TCP_send: ", dezimaltext(gesendet)}, true, false);
    ergebnis = gesendet == -2  ? ERGEBNIS_ZEITABLAUF
               : gesendet < 0 ? ERGEBNIS_FEHLER
                              : ERGEBNIS_OK;
  });
}

void EMPFANGEN_DATEN(verbindung_satz& verbindung, int32_t zeit_ms,
                     std::string& puffer, int32_t kapazitaet, int32_t& ergebnis) {
  mit_fehlerbehandlung(456, [&] {
    if (!warten_bis_bereit(verbindung, false, zeit_ms, ergebnis)) return;
    puffer.resize(static_cast<std::size_t>(kapazitaet > 0 ? kapazitaet : 0));
    int64_t n = NETZ_EMPFANGEN(verbindung.SOCKETNUMMER, puffer.data(), puffer.size());
    puffer.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    if (SPUR) {
      AUSGEBEN_ZEILE(FARBE_SPUR, {"TCP_recv: ", dezimaltext(n)}, true, false);
      // A reply that may hold the password keeps its line, blank.
      std::string auszug =
          verbindung.antwort_verdeckt
              ? std::string()
              : ohne_steuerzeichen(std::string_view(puffer).substr(0, 32));
      auszug.resize(32, ' ');
      AUSGEBEN_ZEILE(FARBE_SPUR, {auszug}, true, false);
    }
    ergebnis = n > 0 ? ERGEBNIS_OK : ERGEBNIS_FEHLER;
  });
}

void TCP_EMPFANGEN_ZEILE(verbindung_satz& verbindung, int32_t zeit_ms,
                         std::string& zeile, std::size_t kapazitaet,
                         int32_t& ergebnis) {
  zeile.clear();
  empfangspuffer_satz& p = *verbindung.EMPFANGSPUFFER;
  for (;;) {
    std::size_t pos = static_cast<std::size_t>(p.LESEPOSITION - 1);
    if (pos >= p.PUFFERINHALT.size()) {
      p.PUFFERINHALT.clear();
      p.LESEPOSITION = 1;
      int32_t r = 0;
      EMPFANGEN_DATEN(verbindung, zeit_ms, p.PUFFERINHALT, p.PUFFERGROESSE, r);
      if (r != ERGEBNIS_OK) {
        // CR_GESEHEN stays: a CR LF that the wait split still ends the line.
        ergebnis = r;
        return;
      }
      pos = 0;
    }
    const char* daten = p.PUFFERINHALT.data();
    const std::size_t laenge = p.PUFFERINHALT.size();
    if (p.CR_GESEHEN) {
      if (daten[pos] == '\n') {
        p.LESEPOSITION = static_cast<int32_t>(pos + 2);
        p.CR_GESEHEN = false;
        ergebnis = ERGEBNIS_OK;
        return;
      }
      // A CR without LF is text; when the line is full it opens the next piece.
      if (zeile.size() >= kapazitaet) {
        p.GEKAPPT = true;
        ergebnis = ERGEBNIS_GEKUERZT;
        return;
      }
      zeile += '\r';
      p.CR_GESEHEN = false;
    }
    const void* cr = std::memchr(daten + pos, '\r', laenge - pos);
    const std::size_t n = cr != nullptr
                              ? static_cast<std::size_t>(static_cast<const char*>(cr) - (daten + pos))
                              : laenge - pos;
    if (zeile.size() + n > kapazitaet) {
      const std::size_t passt = kapazitaet - zeile.size();
      zeile.append(daten + pos, passt);
      p.LESEPOSITION = static_cast<int32_t>(pos + passt + 1);
      p.GEKAPPT = true;
      ergebnis = ERGEBNIS_GEKUERZT;
      return;
    }
    zeile.append(daten + pos, n);
    pos += n;
    p.CR_GESEHEN = cr != nullptr;
    if (cr != nullptr) ++pos;
    p.LESEPOSITION = static_cast<int32_t>(pos + 1);
    p.GEKAPPT = false;
  }
}

void TCP_STOPPEN_VERBINDUNG(int32_t socket, int32_t& ergebnis) {
  mit_fehlerbehandlung(711, [&] {
    spur_schlicht("      TCP - closesocket:");
    ergebnis = NETZ_SCHLIESSEN(socket) ? ERGEBNIS_OK : ERGEBNIS_FEHLER;
  });
}

void leeren_empfangspuffer(verbindung_satz& verbindung) {
  if (verbindung.EMPFANGSPUFFER == nullptr) return;
  empfangspuffer_satz& p = *verbindung.EMPFANGSPUFFER;
  p.PUFFERINHALT.clear();
  p.LESEPOSITION = 1;
  p.CR_GESEHEN = false;
  p.GEKAPPT = false;
}

}  // namespace kolvenix
