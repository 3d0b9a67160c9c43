#include "pop3/pop3.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "console/konsole.h"
#include "console/meldung.h"
#include "include/text.h"
#include "pop3/tcp.h"
#include "pop3/zeiten.h"

namespace kolvenix {

verbindung_satz VERBINDUNG;

namespace {

constexpr uint16_t STANDARDPORT = 110;
constexpr std::size_t LAENGE_HOSTNAME = 255;

// A TOP reply holds the mail's header, the empty line after it and the body
// lines asked for; what a reader keeps of it is these. A header has no limit
// on its lines, so they are bounded in size as well: four times the largest
// header that the common mail transfer agents accept by default (1 MiB; most
// take far less), which leaves the body lines room for the long lines of
// mails that ignore the line length of the mail standard. A reply whose
// kept part goes beyond it is no mail but a server that goes on.
constexpr int64_t GRENZE_KOPF_BYTES = int64_t{4} * 1024 * 1024;
// A server that ignores TOP's line count sends more body lines, up to the
// whole mail; they are dropped, so they cost no memory, but a server that
// never ends must still be stopped before the reply's waiting time. No mail
// is larger than the mailbox that STAT reported, and on the wire each of its
// lines may grow by the CR of its line end and a stuffed dot, which at most
// doubles it: the whole reply may have that and the kept bound again (which
// also covers a server that reports its sizes short). Before a STAT the
// kept bound is the whole one.
constexpr int64_t POSTFACH_FAKTOR = 2;
// A UIDL list names each mail of the STAT count once. A server that does not
// lock the mailbox may list a few mails that arrived between the two
// commands; the id reader reports such numbers itself and reads the rest of
// the list, so the session goes on without the known mails. This many lines
// beyond the count keep that; a list longer still does not end.
constexpr int64_t SPIELRAUM_KENNUNGEN = 100;
// A reply of one line (to USER, PASS, STAT, DELE or QUIT): POP3 allows 512
// bytes in it. One a hundred times as long is a server that does not stop;
// it is given up like a list that goes on past its bound.
constexpr int64_t GRENZE_STATUSZEILE_BYTES = int64_t{64} * 1024;
// A line of a UIDL list as long as the longest line the reader takes whole,
// with its CR LF: the size bound of the list is one such line for the status
// line and one for each line it may have. A longer line is cut, and its rest
// could not be read as an id line anyway.
constexpr int64_t GRENZE_LISTENZEILE_BYTES = static_cast<int64_t>(LAENGE_POP3_ZEILE) + 2;

// The first 32 bytes of a text, padded with blanks, as 64 hex digits.
std::string hex32(std::string_view text) {
  static const char ziffern[] = "0123456789ABCDEF";
  std::string auszug(text.substr(0, 32));
  auszug.resize(32, ' ');
  std::string hex;
  hex.reserve(64);
  for (char c : auszug) {
    auto b = static_cast<unsigned char>(c);
    hex += ziffern[b >> 4];
    hex += ziffern[b & 0x0F];
  }
  return hex;
}

bool positiv(std::string_view zeile) {
  return zeile.size() >= 3 && zeile.compare(0, 3, "+OK") == 0;
}

// A command line: a CR or LF inside an argument would end the command there
// and let the rest be read as a command of its own, so such an argument is
// never sent.
bool befehl_bauen(std::string_view wort, std::string_view argument, std::string& befehl) {
  if (argument.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
    return false;
  befehl.assign(wort);
  befehl.append(argument);
  befehl.append("\r\n");
  if (befehl.size() > LAENGE_POP3_ZEILE) befehl.resize(LAENGE_POP3_ZEILE);
  return true;
}

// Gives the connection up: no command goes out on it again. The reply's
// bounds and the reason of a give-up stay for the messages.
void aufgeben(verbindung_satz& v) {
  v.unbrauchbar = true;
  v.offen = antwortrest::KEINER;
  v.antwortanfang.clear();
  v.punkt_offen = false;
}

// Gives up a reply that went past a bound (its size, its lines or, with
// zu_lange, its waiting time): nothing more of it is read, and the
// connection, on which the server may still be sending, is not used again.
// The line is dropped and the result is that of a time-out.
void ueber_grenze(verbindung_satz& v, std::string& zeile, int32_t& ergebnis,
                  bool zu_lange = false) {
  aufgeben(v);
  v.grenze.ueberschritten = true;
  v.grenze.zu_lange = zu_lange;
  zeile.clear();
  ergebnis = ERGEBNIS_ZEITABLAUF;
}

// The bounds of the reply to a command about to go out; its waiting time
// starts now.
void antwort_beginnen(verbindung_satz& v, const antwortgrenze& grenze) {
  v.grenze = grenze;
  v.grenze.wartezeit = frist(ZEIT_ANTWORT);
}

// One line (or piece) of the reply being read, its bytes counted against
// the reply's bound. When the reply's waiting time is used up, a reply of
// which something came is given up; one of which nothing came in all that
// time was never answered, a time-out like any other.
void antwortzeile(verbindung_satz& v, int32_t zeit, std::string& zeile, int32_t& ergebnis) {
  TCP_EMPFANGEN_ZEILE(v, zeit, zeile, LAENGE_POP3_ZEILE, ergebnis);
  antwortgrenze& g = v.grenze;
  g.gelesen += static_cast<int64_t>(zeile.size()) + (ergebnis == ERGEBNIS_OK ? 2 : 0);
  if (g.zeit_um) {
    g.zeit_um = false;
    if (g.gelesen > 0) ueber_grenze(v, zeile, ergebnis, /*zu_lange=*/true);
    return;
  }
  if (g.bytes >= 0 && g.gelesen > g.bytes) ueber_grenze(v, zeile, ergebnis);
}

// Counts a list line that is not the rest of a cut one against the lines the
// reply may still have; false when it is one too many. The count of a TOP
// reply starts at the empty line that ends the header.
bool zeile_zaehlen(antwortgrenze& g, const std::string& zeile, int32_t ergebnis) {
  if (g.zeilen == 0) return false;
  if (g.zeilen > 0)
    --g.zeilen;
  else if (g.nach_kopf >= 0 && ergebnis == ERGEBNIS_OK && zeile.empty())
    g.zeilen = g.nach_kopf;
  return true;
}

// One line of a multi-line reply with the end line and byte-stuffing of
// POP3; the rest of a cut line is taken as it comes.
void listenzeile(verbindung_satz& v, int32_t zeit, std::string& zeile,
                 int32_t& ergebnis, bool mit_spur) {
  ergebnis = ERGEBNIS_OK;
  v.VORIGE_FORTSETZUNG = v.FORTSETZUNG;
  v.FORTSETZUNG = false;
  const bool punkt_davor = v.punkt_offen;
  v.punkt_offen = false;
  int32_t r = 0;
  antwortzeile(v, zeit, zeile, r);
  if (v.unbrauchbar) {  // the reply went past its size bound
    ergebnis = r;
    return;
  }
  if (r == ERGEBNIS_GEKUERZT) v.FORTSETZUNG = true;
  if (r == ERGEBNIS_OK || r == ERGEBNIS_GEKUERZT) {
    // Nothing between the dot and the late line end: that was the end line.
    // Any text there makes it a stuffed line, and the text is its rest.
    if (punkt_davor && r == ERGEBNIS_OK && zeile.empty()) {
      zeile = ".";
      ergebnis = ERGEBNIS_ENDE;
      return;
    }
    if (!v.VORIGE_FORTSETZUNG && !zeile.empty() && zeile[0] == '.') {
      if (mit_spur && SPUR)
        AUSGEBEN_ZEILE(FARBE_MELDUNG, {"PUNKT:", dezimaltext(static_cast<int64_t>(zeile.size()))},
                       true, false);
      if (zeile.size() == 1) {
        ergebnis = ERGEBNIS_ENDE;
        return;
      }
      zeile.erase(0, 1);
    }
    antwortgrenze& g = v.grenze;
    if (!v.VORIGE_FORTSETZUNG && !g.verwerfen && !zeile_zaehlen(g, zeile, r)) {
      // An id list longer than the mails it can name does not end.
      if (g.nach_kopf < 0) {
        ueber_grenze(v, zeile, ergebnis);
        return;
      }
      // A body line past those TOP asked for: it and the rest are dropped.
      g.verwerfen = true;
    }
    if (!g.verwerfen && g.behalten >= 0 && g.gelesen > g.behalten) {
      ueber_grenze(v, zeile, ergebnis);
      return;
    }
    ergebnis = r;
    return;
  }
  // A line that a time-out broke off goes on in the next line delivered,
  // which must then not be taken for the end line.
  if (r == ERGEBNIS_ZEITABLAUF) {
    v.FORTSETZUNG = v.VORIGE_FORTSETZUNG || !zeile.empty();
    v.punkt_offen = !v.VORIGE_FORTSETZUNG && zeile == ".";
  }
  ergebnis = r;
}

// Reads and drops what is still owed of the last reply, each wait bounded by
// its own time-out. When the rest does not come, or the connection fails, the
// connection is given up: what arrived later would otherwise be taken for
// the answer to the next command.
bool nachlesen(verbindung_satz& v) {
  std::string zeile;
  const int32_t zeit = frist(ZEIT_NACHLESEN);
  while (v.offen != antwortrest::KEINER) {
    int32_t r = 0;
    switch (v.offen) {
      case antwortrest::ERSTE_ZEILE:
      case antwortrest::ERSTE_ZEILE_LISTE: {
        antwortzeile(v, zeit, zeile, r);
        if (r != ERGEBNIS_OK && r != ERGEBNIS_GEKUERZT) break;
        std::string anfang = v.antwortanfang + zeile.substr(0, 3);
        v.antwortanfang.clear();
        const bool liste = v.offen == antwortrest::ERSTE_ZEILE_LISTE && positiv(anfang);
        if (r == ERGEBNIS_GEKUERZT)
          v.offen = liste ? antwortrest::ZEILENREST_LISTE : antwortrest::ZEILENREST;
        else
          v.offen = liste ? antwortrest::LISTE : antwortrest::KEINER;
        v.FORTSETZUNG = false;
        continue;
      }
      case antwortrest::ZEILENREST:
      case antwortrest::ZEILENREST_LISTE:
        antwortzeile(v, zeit, zeile, r);
        if (r == ERGEBNIS_GEKUERZT) continue;
        if (r != ERGEBNIS_OK) break;
        v.offen = v.offen == antwortrest::ZEILENREST_LISTE ? antwortrest::LISTE
                                                            : antwortrest::KEINER;
        v.FORTSETZUNG = false;
        continue;
      case antwortrest::LISTE:
        listenzeile(v, zeit, zeile, r, false);
        if (r == ERGEBNIS_ENDE) {
          v.offen = antwortrest::KEINER;
          continue;
        }
        if (r == ERGEBNIS_OK || r == ERGEBNIS_GEKUERZT) continue;
        break;
      case antwortrest::KEINER:
        continue;
    }
    aufgeben(v);
    return false;
  }
  return true;
}

// Whether a command may go out: a session is open, the connection has not
// been given up, and the previous reply has been read to its end.
bool bereit(verbindung_satz& v) {
  if (v.EMPFANGSPUFFER == nullptr || v.unbrauchbar || v.SOCKETNUMMER < 0) return false;
  if (v.offen != antwortrest::KEINER) return nachlesen(v);
  return true;
}

// One command and its reply line; the result of the send or of the read
// (no reply test). A reply line that is cut or that a time-out broke off is
// read to its end (with the list that a positive status line announces)
// before this returns. `grenze` bounds the reply, and its waiting time
// starts with the command.
void austausch(verbindung_satz& v, const std::string& befehl, int32_t zeit_senden,
               bool leeren_vor_antwort, int32_t zeit_antwort, bool liste_folgt,
               std::string& antwort, int32_t& ergebnis,
               const antwortgrenze& grenze = {}) {
  antwort.clear();
  int32_t r = 0;
  TCP_SENDEN_DATEN(v, zeit_senden, befehl, r);
  if (r != ERGEBNIS_OK) {
    // Some of the command may have gone out; nothing can follow it safely.
    aufgeben(v);
    ergebnis = r;
    return;
  }
  v.offen = liste_folgt ? antwortrest::ERSTE_ZEILE_LISTE : antwortrest::ERSTE_ZEILE;
  antwort_beginnen(v, grenze);
  if (!liste_folgt) v.grenze.bytes = GRENZE_STATUSZEILE_BYTES;
  if (leeren_vor_antwort) leeren_empfangspuffer(v);
  antwortzeile(v, zeit_antwort, antwort, r);
  ergebnis = r;
  const bool liste = liste_folgt && positiv(antwort);
  switch (r) {
    case ERGEBNIS_OK:
      v.offen = liste ? antwortrest::LISTE : antwortrest::KEINER;
      break;
    case ERGEBNIS_GEKUERZT:
      v.offen = liste ? antwortrest::ZEILENREST_LISTE : antwortrest::ZEILENREST;
      nachlesen(v);
      break;
    case ERGEBNIS_ZEITABLAUF:
      v.antwortanfang = antwort.substr(0, 3);
      nachlesen(v);
      break;
    default:
      aufgeben(v);
      break;
  }
}

// "host" or "host:port"; a port that is missing, not a number, 0 or beyond
// 65535 becomes 110 with a note on the screen.
void server_zerlegen(const std::string& server, std::string& host, uint16_t& port) {
  std::size_t doppelpunkt = server.find(':');
  port = STANDARDPORT;
  if (doppelpunkt == std::string::npos) {
    host = gekuerzt(server, LAENGE_HOSTNAME);
    return;
  }
  host = gekuerzt(std::string_view(server).substr(0, doppelpunkt), LAENGE_HOSTNAME);
  std::string_view text = std::string_view(server).substr(doppelpunkt + 1);
  std::size_t a = text.find_first_not_of(' ');
  std::size_t e = text.find_last_not_of(' ');
  text = a == std::string_view::npos ? std::string_view() : text.substr(a, e - a + 1);
  int64_t wert = 0;
  if (text.empty() || text[0] < '0' || text[0] > '9' || !dezimalwert(text, wert) ||
      wert > 65535)
    wert = 0;
  if (wert == 0) {
    AUSGEBEN_ZEILE(FARBE_MELDUNG, {"Port: 110"}, true, false);
    return;
  }
  port = static_cast<uint16_t>(wert);
}

// After a time-out that broke off a list line that was so far "." alone:
// when its rest comes empty, only the line end of the end line was late and
// the reply has ended. Otherwise the dot began a stuffed data line, which is
// dropped with the rest of the reply; a rest that does not come gives the
// connection up, as the drain would.
bool ende_nachgereicht(verbindung_satz& v) {
  if (!v.punkt_offen || v.unbrauchbar || v.offen != antwortrest::LISTE) return false;
  std::string rest;
  int32_t r = 0;
  listenzeile(v, frist(ZEIT_NACHLESEN), rest, r, false);
  if (r == ERGEBNIS_ENDE) {
    v.offen = antwortrest::KEINER;
    return true;
  }
  if (r != ERGEBNIS_OK && r != ERGEBNIS_GEKUERZT) aufgeben(v);
  return false;
}

}  // namespace

void verbindung_leeren(verbindung_satz& v) {
  if (v.SOCKETNUMMER >= 0) {
    int32_t r = 0;
    TCP_STOPPEN_VERBINDUNG(v.SOCKETNUMMER, r);
  }
  v = verbindung_satz{};
}

int32_t zeitablauf_meldung(const verbindung_satz& v) {
  if (!v.grenze.ueberschritten) return 143;
  return v.grenze.zu_lange ? 159 : 158;
}

void POP3_STARTEN_SITZUNG(const std::string& server, verbindung_satz& v, int32_t& ergebnis) {
  mit_fehlerbehandlung(77, [&] {
    ergebnis = ERGEBNIS_OK;
    spur_schlicht("   POP3 - starten Sitzung");
    verbindung_leeren(v);
    v.EMPFANGSPUFFER = std::make_unique<empfangspuffer_satz>();
    v.EMPFANGSPUFFER->PUFFERINHALT.reserve(PUFFERKAPAZITAET);

    std::string host;
    uint16_t port = STANDARDPORT;
    server_zerlegen(server, host, port);
    // The port in network byte order: the high byte first in memory.
    const unsigned char bytes[2] = {static_cast<unsigned char>(port >> 8),
                                    static_cast<unsigned char>(port & 0xFF)};
    uint16_t port_netz = 0;
    std::memcpy(&port_netz, bytes, sizeof port_netz);

    int32_t socket = -1;
    uint32_t adresse = 0;
    int32_t r = 0;
    TCP_STARTEN_VERBINDUNG(host, port_netz, socket, adresse, r);
    v.SOCKETNUMMER = socket;
    if (r != ERGEBNIS_OK) {
      verbindung_leeren(v);
      ergebnis = r;
      return;
    }
    std::string gruss;
    v.offen = antwortrest::ERSTE_ZEILE;
    antwort_beginnen(v, {});
    antwortzeile(v, frist(ZEIT_BEGRUESSUNG), gruss, r);
    if (r == ERGEBNIS_OK && SPUR) {
      std::string anfang = ohne_steuerzeichen(std::string_view(gruss).substr(0, 3));
      anfang.resize(3, ' ');
      spur_schlicht("   POP3 - \"" + anfang + "\"");
    }
    if (r != ERGEBNIS_OK || !positiv(gruss)) {
      // The reason of a give-up stays for the message; the rest goes.
      const antwortgrenze grenze = v.grenze;
      verbindung_leeren(v);
      v.grenze = grenze;
      ergebnis = r != ERGEBNIS_OK ? r : ERGEBNIS_FEHLER;
      return;
    }
    v.offen = antwortrest::KEINER;
    leeren_empfangspuffer(v);
  });
}

void POP3_ANMELDEN_NUTZER(verbindung_satz& v, const std::string& nutzer,
                          const std::string& passwort, int32_t& ergebnis) {
  mit_fehlerbehandlung(156, [&] {
    ergebnis = ERGEBNIS_OK;
    // Neither the user name nor the password is ever traced.
    spur_schlicht("   POP3 - anmelden Nutzer:");
    std::string befehl;
    std::string antwort;
    if (!bereit(v) || !befehl_bauen("USER ", nutzer, befehl)) {
      ergebnis = ERGEBNIS_FEHLER;
      return;
    }
    austausch(v, befehl, frist(ZEIT_ANMELDUNG), true, frist(ZEIT_ANMELDUNG), false,
              antwort, ergebnis);
    leeren_empfangspuffer(v);
    if (ergebnis != ERGEBNIS_OK) return;
    if (!positiv(antwort)) {
      ergebnis = ERGEBNIS_FEHLER;
      return;
    }
    if (!bereit(v) || !befehl_bauen("PASS ", passwort, befehl)) {
      ergebnis = ERGEBNIS_FEHLER;
      return;
    }
    // Every receive of the reply, also of a rest read after a time-out or
    // an over-long line, happens inside this exchange.
    v.antwort_verdeckt = true;
    austausch(v, befehl, frist(ZEIT_ANMELDUNG), false, frist(ZEIT_ANMELDUNG), false,
              antwort, ergebnis);
    v.antwort_verdeckt = false;
    // The command held the password; it is not kept.
    std::fill(befehl.begin(), befehl.end(), ' ');
    leeren_empfangspuffer(v);
    if (ergebnis == ERGEBNIS_OK && !positiv(antwort)) ergebnis = ERGEBNIS_FEHLER;
  });
}

void POP3_ERFRAGEN_STATUS(verbindung_satz& v, int32_t& anzahl, int32_t& oktette,
                          int32_t& ergebnis) {
  mit_fehlerbehandlung(224, [&] {
    ergebnis = ERGEBNIS_OK;
    anzahl = 0;
    oktette = 0;
    spur_schlicht("   POP3 - erfragen Status:");
    if (!bereit(v)) {
      ergebnis = ERGEBNIS_FEHLER;
      return;
    }
    std::string antwort;
    austausch(v, "STAT\r\n", frist(ZEIT_STATUS_SENDEN), true, frist(ZEIT_STATUS_ANTWORT),
              false, antwort, ergebnis);
    leeren_empfangspuffer(v);
    if (ergebnis != ERGEBNIS_OK) return;
    if (!positiv(antwort)) {
      ergebnis = ERGEBNIS_FEHLER;
      return;
    }
    // "+OK count size ...": words at runs of blanks.
    std::string_view rest = antwort;
    std::string_view woerter[3];
    for (auto& wort : woerter) {
      std::size_t a = rest.find_first_not_of(' ');
      if (a == std::string_view::npos) {
        rest = {};
        wort = {};
        continue;
      }
      rest.remove_prefix(a);
      std::size_t e = rest.find(' ');
      wort = rest.substr(0, e);
      rest = e == std::string_view::npos ? std::string_view() : rest.substr(e);
    }
    constexpr int64_t groesste = 2147483647;
    int64_t zahl = 0;
    int64_t groesse = 0;
    if (!dezimalwert(woerter[1], zahl) || zahl > groesste || zahl < -groesste - 1 ||
        !dezimalwert(woerter[2], groesse) || groesse < -groesste - 1) {
      ergebnis = ERGEBNIS_FEHLER;
      return;
    }
    anzahl = static_cast<int32_t>(zahl);
    // A mailbox beyond 2 GB is real; its size is held at the largest value
    // rather than failing the count.
    oktette = static_cast<int32_t>(groesse > groesste ? groesste : groesse);
    v.postfach_oktette = oktette < 0 ? 0 : oktette;
  });
}

void POP3_ANFORDERN_KENNUNG(verbindung_satz& v, int32_t anzahl, int32_t& ergebnis) {
  mit_fehlerbehandlung(345, [&] {
    ergebnis = ERGEBNIS_OK;
    spur_schlicht("   POP3 - anfordern Kennung:");
    if (!bereit(v)) {
      ergebnis = ERGEBNIS_FEHLER;
      return;
    }
    std::string antwort;
    antwortgrenze grenze;
    grenze.zeilen = (anzahl > 0 ? anzahl : 0) + SPIELRAUM_KENNUNGEN;
    grenze.bytes = (grenze.zeilen + 1) * GRENZE_LISTENZEILE_BYTES;
    austausch(v, "UIDL\r\n", frist(ZEIT_KENNUNG), true, frist(ZEIT_KENNUNG), true, antwort,
              ergebnis, grenze);
    if (ergebnis == ERGEBNIS_OK && !positiv(antwort)) ergebnis = ERGEBNIS_FEHLER;
  });
}

void POP3_ANFORDERN_KOPF(verbindung_satz& v, int32_t nummer, int32_t zeilen,
                         int32_t& ergebnis) {
  mit_fehlerbehandlung(281, [&] {
    ergebnis = ERGEBNIS_OK;
    spur_schlicht("   POP3 - anfordern Kopf:");
    if (!bereit(v)) {
      ergebnis = ERGEBNIS_FEHLER;
      return;
    }
    std::string befehl = "TOP " + dezimaltext(nummer) + " " + dezimaltext(zeilen) + "\r\n";
    if (SPUR) {
      AUSGEBEN_ZEILE(FARBE_SPUR, {"snd:", hex32(befehl)}, true, false);
      std::string text = ohne_steuerzeichen(std::string_view(befehl).substr(0, 32));
      text.resize(32, ' ');
      AUSGEBEN_ZEILE(FARBE_SPUR, {"snd:", text}, true, false);
    }
    std::string antwort;
    antwortgrenze grenze;
    grenze.behalten = GRENZE_KOPF_BYTES;
    grenze.bytes = GRENZE_KOPF_BYTES;
    // The STAT size is held below 2^31, so the product cannot overflow.
    if (v.postfach_oktette >= 0) grenze.bytes += POSTFACH_FAKTOR * v.postfach_oktette;
    grenze.nach_kopf = zeilen > 0 ? zeilen : 0;
    austausch(v, befehl, frist(ZEIT_KOPF), true, frist(ZEIT_KOPF), true, antwort, ergebnis,
              grenze);
    if (ergebnis == ERGEBNIS_OK && SPUR)
      AUSGEBEN_ZEILE(FARBE_SPUR, {"geholt:", hex32(antwort)}, true, false);
    if (ergebnis == ERGEBNIS_OK && !positiv(antwort)) ergebnis = ERGEBNIS_FEHLER;
  });
}

void POP3_HOLEN_ZEILE(verbindung_satz& v, std::string& zeile, int32_t& ergebnis) {
  mit_fehlerbehandlung(395, [&] {
    if (v.EMPFANGSPUFFER == nullptr || v.unbrauchbar || v.SOCKETNUMMER < 0) {
      zeile.clear();
      ergebnis = ERGEBNIS_FEHLER;
      return;
    }
    // No list is open (it ended, or its rest was dropped after a time-out):
    // there is nothing more of it to wait for.
    if (v.offen != antwortrest::LISTE) {
      zeile = ".";
      ergebnis = ERGEBNIS_ENDE;
      return;
    }
    listenzeile(v, frist(ZEIT_ZEILE), zeile, ergebnis, true);
    // Lines past those TOP asked for are dropped here, so no reader keeps,
    // rates or saves them; the reply then ends as an honest one.
    while (v.grenze.verwerfen && (ergebnis == ERGEBNIS_OK || ergebnis == ERGEBNIS_GEKUERZT))
      listenzeile(v, frist(ZEIT_ZEILE), zeile, ergebnis, false);
    if (ergebnis == ERGEBNIS_ENDE) {
      v.offen = antwortrest::KEINER;
    } else if (ergebnis == ERGEBNIS_ZEITABLAUF) {
      // The end line whole, only its line end late: the reply has ended.
      if (ende_nachgereicht(v)) {
        zeile = ".";
        ergebnis = ERGEBNIS_ENDE;
        return;
      }
      // The caller stops at the time-out; the rest of the reply must not
      // turn up as the next mail's lines. When only the dropped lines were
      // late and the rest came, all that was asked for had come.
      const bool verworfen = v.grenze.verwerfen;
      std::string angefangen = verworfen ? std::string() : zeile;
      const bool ausgelesen = nachlesen(v) && !v.unbrauchbar;
      if (ausgelesen && verworfen) {
        zeile = ".";
        ergebnis = ERGEBNIS_ENDE;
        return;
      }
      zeile = angefangen;
    } else if (ergebnis == ERGEBNIS_FEHLER) {
      aufgeben(v);
    }
  });
}

void POP3_LOESCHEN_MITT(verbindung_satz& v, int32_t nummer, int32_t& ergebnis) {
  mit_fehlerbehandlung(451, [&] {
    ergebnis = ERGEBNIS_OK;
    spur_schlicht("   POP3 - l\x94schen Mitteilung:");
    if (!bereit(v)) {
      ergebnis = ERGEBNIS_FEHLER;
      return;
    }
    std::string antwort;
    austausch(v, "DELE " + dezimaltext(nummer) + "\r\n", frist(ZEIT_LOESCHEN), true,
              frist(ZEIT_LOESCHEN), false, antwort, ergebnis);
    leeren_empfangspuffer(v);
    if (ergebnis == ERGEBNIS_OK && !positiv(antwort)) ergebnis = ERGEBNIS_FEHLER;
  });
}

void POP3_ABMELDEN_NUTZER(verbindung_satz& v, int32_t& ergebnis) {
  mit_fehlerbehandlung(503, [&] {
    ergebnis = ERGEBNIS_OK;
    spur_schlicht("   POP3 - abmelden Nutzer:");
    if (!bereit(v)) {
      ergebnis = ERGEBNIS_FEHLER;
      return;
    }
    std::string antwort;
    austausch(v, "QUIT\r\n", frist(ZEIT_ABMELDUNG), true, frist(ZEIT_ABMELDUNG), false,
              antwort, ergebnis);
    leeren_empfangspuffer(v);
    if ((ergebnis == ERGEBNIS_OK || ergebnis == ERGEBNIS_GEKUERZT) && !positiv(antwort))
      ergebnis = ERGEBNIS_FEHLER;
  });
}

void POP3_STOPPEN_SITZUNG(verbindung_satz& v, int32_t& ergebnis) {
  mit_fehlerbehandlung(559, [&] {
    spur_schlicht("   POP3 - stoppen Sitzung:");
    TCP_STOPPEN_VERBINDUNG(v.SOCKETNUMMER, ergebnis);
    // The handle is released either way; a stale number could later name
    // another file.
    v.SOCKETNUMMER = -1;
    verbindung_leeren(v);
  });
}

}  // namespace kolvenix
