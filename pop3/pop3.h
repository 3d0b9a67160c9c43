// The POP3 commands over one TCP connection, and the connection record that
// the session, the mail readers and the action menu hand on to them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "include/gemeinsam.h"

namespace kolvenix {

// The receive buffer of a session: the bytes of the last receive and how far
// the line reader has taken them.
constexpr int32_t PUFFERKAPAZITAET = 10000;
struct empfangspuffer_satz {
  int32_t PUFFERGROESSE = PUFFERKAPAZITAET;
  int32_t LESEPOSITION = 1;  // 1-based; length + 1: all taken
  bool CR_GESEHEN = false;   // the last scan ended at a CR already taken
  bool GEKAPPT = false;      // the last line call gave a piece (result 2)
  std::string PUFFERINHALT;
};

// What is still owed of the reply to the last command. A reply is read to its
// end before the next command goes out, so a late or unread rest is never
// taken for the answer to another command.
enum class antwortrest : uint8_t {
  KEINER,
  ERSTE_ZEILE,        // the reply line of a one-line command
  ERSTE_ZEILE_LISTE,  // the status line of UIDL or TOP; when "+OK", a list follows
  ZEILENREST,         // the rest of a reply line delivered in pieces
  ZEILENREST_LISTE,   // the same for a positive status line: the list follows
  LISTE,              // lines of a multi-line reply up to "."
};

// How far the reply to the last command may go, in memory and in time. The
// lines of a TOP reply past the body lines asked for are read and dropped,
// and the reply counts as an honest one: servers exist that ignore TOP's
// line count. A reply that goes past its size bound, past the lines a list
// may have, or past its waiting time would never end: it is given up, so
// nothing more of it is read and the connection is not used again. -1 in a
// bound means none.
struct antwortgrenze {
  int64_t bytes = -1;        // the whole reply, status line and line ends included
  int64_t behalten = -1;     // the reply up to the last line handed on
  int64_t zeilen = -1;       // list lines still allowed, or TOP's body lines still asked for
  int64_t nach_kopf = -1;    // the lines asked for after the empty line that ends a mail header
  int64_t gelesen = 0;       // bytes of the reply so far
  bool verwerfen = false;    // past the lines asked for: the rest is dropped up to the end line
  // Milliseconds that the reply may take from its first wait on, measured
  // on the monotonic clock however short the gaps between its bytes, less
  // the time the program waited for the user meanwhile (a page prompt at a
  // trace line); the line reader cuts each wait to what is left and sets
  // zeit_um when a wait it cut passed. beginn and eingabe_beginn: the clock
  // and the input time at the first wait, -1 before it.
  int64_t wartezeit = -1;
  int64_t beginn = -1;
  int64_t eingabe_beginn = -1;
  bool zeit_um = false;
  bool ueberschritten = false;  // the reply was given up for one of its bounds
  bool zu_lange = false;        // for its waiting time, not its size
};

// The connection of the session.
struct verbindung_satz {
  int32_t SOCKETNUMMER = -1;  // -1: no socket
  std::unique_ptr<empfangspuffer_satz> EMPFANGSPUFFER;  // null: no session
  bool FORTSETZUNG = false;         // the last line delivered was a cut piece
  bool VORIGE_FORTSETZUNG = false;  // the line before it was one
  // Set when a reply could not be read to its end (its rest did not come
  // or the connection failed): from then on no command is sent on it, so a
  // half-read reply can never be taken for another's, and no DELE or QUIT
  // reaches the server.
  bool unbrauchbar = false;
  antwortrest offen = antwortrest::KEINER;
  // The first bytes of a status line that a time-out cut off, for the test
  // whether a list follows it.
  std::string antwortanfang;
  // A time-out broke off a line of a list that was so far the end line "."
  // alone: when its rest comes empty, the line end was all that was late
  // and the list has ended.
  bool punkt_offen = false;
  // The reply being read is the one to PASS, which a server may echo the
  // password in: the receive trace shows none of its bytes.
  bool antwort_verdeckt = false;
  antwortgrenze grenze;
  // The mailbox size in octets that the last STAT reported, -1 before one;
  // it sizes the bound of a TOP reply.
  int64_t postfach_oktette = -1;
};

extern verbindung_satz VERBINDUNG;

// Closes a socket the record still holds and gives every field the value it
// has without a session: no receive buffer, no reply owed or given up, no
// bound, no mailbox size. Every start and end of a connection goes through
// it, so nothing of one connection reaches the next.
void verbindung_leeren(verbindung_satz& verbindung);

// The message for a command or line that ended in a time-out (7): 143 when
// the server did not answer in time, 158 when the reply went past its size
// bound or the lines it may have, 159 when it went past its waiting time.
int32_t zeitablauf_meldung(const verbindung_satz& verbindung);

// Opens the session: server "host" or "host:port" (default port 110), the
// greeting read. Result 0, 1 (also a greeting that is not "+OK"), 2 an
// over-long greeting, 7 time-out. After a failure the record is closed.
void POP3_STARTEN_SITZUNG(const std::string& server, verbindung_satz& verbindung,
                          int32_t& ergebnis);
// USER, then PASS after a positive reply. The password goes out in PASS only.
void POP3_ANMELDEN_NUTZER(verbindung_satz& verbindung, const std::string& nutzer,
                          const std::string& passwort, int32_t& ergebnis);
// STAT: the number of mails and the mailbox size in octets; both 0 unless
// the result is 0.
void POP3_ERFRAGEN_STATUS(verbindung_satz& verbindung, int32_t& anzahl,
                          int32_t& oktette, int32_t& ergebnis);
// UIDL: result 0 on "+OK"; the id lines follow through POP3_HOLEN_ZEILE.
// `anzahl` is the mail count of STAT: the list names each mail once, so a
// list that goes on far past it is given up (result 7, message 158).
void POP3_ANFORDERN_KENNUNG(verbindung_satz& verbindung, int32_t anzahl,
                            int32_t& ergebnis);
// TOP mail lines: result 0 on "+OK", 1 error, 2 an over-long reply line,
// 7 time-out; the mail's lines follow through POP3_HOLEN_ZEILE. Body lines
// beyond those asked for are read and dropped. A reply whose header and
// lines asked for go beyond a size no real mail's reach, or whose whole
// beyond twice the mailbox size of STAT, is given up (result 7, 158).
void POP3_ANFORDERN_KOPF(verbindung_satz& verbindung, int32_t nummer,
                         int32_t zeilen, int32_t& ergebnis);
// The next line of the current multi-line reply, at most 1001 bytes,
// dot-stuffing undone: result 0 a line, 2 a piece of a longer line (its
// rest follows), 3 the end line "." (also when only the end line's line end
// came late, or when the lines past TOP's asked ones were dropped), 1 error,
// 7 time-out (the rest of the reply has then been read and dropped, or the
// connection is unusable) or a reply gone past a bound (the connection is
// then given up, the line empty; zeitablauf_meldung tells which).
void POP3_HOLEN_ZEILE(verbindung_satz& verbindung, std::string& zeile,
                      int32_t& ergebnis);
// DELE: result 0 on "+OK", 1 error, 2 an over-long reply, 7 time-out.
void POP3_LOESCHEN_MITT(verbindung_satz& verbindung, int32_t nummer,
                        int32_t& ergebnis);
// QUIT: the server carries out the deletions.
void POP3_ABMELDEN_NUTZER(verbindung_satz& verbindung, int32_t& ergebnis);
// Releases the buffer and closes the socket: result 0, or 1 when the close
// failed.
void POP3_STOPPEN_SITZUNG(verbindung_satz& verbindung, int32_t& ergebnis);

}  // namespace kolvenix
