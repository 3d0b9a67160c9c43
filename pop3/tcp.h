// The TCP transport under the POP3 commands: the connection, the send of one
// command text and the line reader over the receive buffer. Every wait is
// bounded by the caller's time-out; every failure is a result code (0, 1,
// 2 a piece of a longer line, 7 time-out), never a message.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "pop3/pop3.h"

namespace kolvenix {

// Resolves the host (IPv4) and connects. The socket handle is written as
// soon as the socket exists (-1 when it could not be made); after a failed
// connect it stays open for the caller to close.
void TCP_STARTEN_VERBINDUNG(const std::string& host, uint16_t port_netz,
                            int32_t& socket, uint32_t& adresse, int32_t& ergebnis);
// Sends the whole text: 0 sent, 1 error, 7 the socket did not take it in time.
void TCP_SENDEN_DATEN(verbindung_satz& verbindung, int32_t zeit_ms,
                      const std::string& text, int32_t& ergebnis);
// One receive of at most `kapazitaet` bytes into `puffer`: 0 bytes
// received, 1 error or closed by the server, 7 nothing came in time. The
// wait takes at most what is left of the reply's waiting time
// (verbindung.grenze.wartezeit, when set); a time-out because that was used
// up sets grenze.zeit_um.
void EMPFANGEN_DATEN(verbindung_satz& verbindung, int32_t zeit_ms,
                     std::string& puffer, int32_t kapazitaet, int32_t& ergebnis);
// The next line ended by CR LF, without it, at most `kapazitaet` bytes: 0 a
// line or the last piece of a longer one, 2 a piece of exactly `kapazitaet`
// bytes (the rest follows), 1 error or closed, 7 time-out (the line holds
// what came before). Needs the receive buffer.
void TCP_EMPFANGEN_ZEILE(verbindung_satz& verbindung, int32_t zeit_ms,
                         std::string& zeile, std::size_t kapazitaet,
                         int32_t& ergebnis);
// 0 closed, 1 the close failed (also for a handle that is no open socket).
void TCP_STOPPEN_VERBINDUNG(int32_t socket, int32_t& ergebnis);

// A trace line of the transport or the POP3 layer: plain, to the screen
// only. The sent text is never shown, since the log-in command carries the
// password; nor is the reply to it.
void spur_schlicht(std::string_view text);

// Drops whatever was received and not yet taken.
void leeren_empfangspuffer(verbindung_satz& verbindung);

}  // namespace kolvenix
