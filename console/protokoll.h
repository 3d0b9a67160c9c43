// The daily log of the dialogue and its index of kept days.
#pragma once
#include <cstdint>
#include <string_view>

namespace kolvenix {

// Opens the daily log for the cycle; RC 1 when it is not open.
void VORBEREITEN_PROTOKOLL(int32_t& RC);
// Closes the daily log and the index; closing what is not open does nothing.
void NACHBEREITEN_PROTOKOLL();

// The log copy of the console: text continues the current log line, a line
// end finishes it (one write per finished line).
bool protokoll_offen();
// Whether a line of the cycle's daily log could not be written (a full disk,
// an I/O error): the user's record of what was judged and deleted has a
// gap, so the cycle counts as failed. Set anew by VORBEREITEN_PROTOKOLL.
bool protokoll_unvollstaendig();
// Shows, once a cycle and on the screen only, that the daily log lost a
// line, when it has; nothing else. The console calls it after each line.
void protokoll_verlust_zeigen();
void protokoll_text(std::string_view text);
void protokoll_zeilenende();
// A whole line of the log alone, as given (nothing when the log is closed).
void protokoll_zeile(std::string_view text);
// Writes what is pending and closes the log, for the stop of the program.
void protokoll_schliessen();
// The same from a signal handler while the program waits for input: only
// write(2), nothing allocated.
void protokoll_notfall_schreiben();

}  // namespace kolvenix
