// Console bytes, the terminal and the keyboard: one write(2) per text, one
// line per answer, echo off for a hidden answer, and the code-page bytes as
// UTF-8 on a UTF-8 terminal.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kolvenix {

// How bytes on the screen are to be read by the terminal; only matters when
// standard output is a UTF-8 terminal (then the bytes are shown as the
// characters they stand for).
enum class zeichensatz { CP850, ISO8859_1 };
void PLATTFORM_ZEICHENSATZ_SETZEN(zeichensatz satz);

// What was typed at a UTF-8 terminal, as the program's bytes.
std::string PLATTFORM_GETIPPT(std::string_view utf8);

// One write(2) of the whole text to standard output.
void PLATTFORM_AUSGEBEN(std::string_view bytes);

// Reads the next line of standard input, at most `hoechstens` bytes of it;
// the line end (LF or CR LF) is removed, the rest of a longer line stays for
// the next call, or with `rest_verwerfen` is read and dropped up to its line
// end or the end of input, however long it is. Returns false at end of
// input (nothing read).
bool PLATTFORM_LESEN_ZEILE(std::string& zeile, std::size_t hoechstens,
                           bool rest_verwerfen = false);
// The milliseconds (monotonic clock) spent in PLATTFORM_LESEN_ZEILE so far:
// the time the program waited for the user, which a time limit on what the
// server does leaves out.
int64_t PLATTFORM_EINGABEZEIT_MS();

// Terminal echo off while a hidden answer is typed (only on a terminal).
// PLATTFORM_ECHO_EIN uses only calls a signal handler may make.
void PLATTFORM_ECHO_AUS();
void PLATTFORM_ECHO_EIN();

// True while the program waits in read(2) for standard input, when nothing
// else is changing its state.
bool PLATTFORM_WARTET_AUF_EINGABE();

// The terminal bell.
void PLATTFORM_SIGNALTON();

// Test hooks: output into a string instead of file descriptor 1, input from a
// string instead of file descriptor 0. A null target restores the real ones.
void PLATTFORM_AUSGABE_UMLEITEN(std::string* ziel);
void PLATTFORM_EINGABE_VORGEBEN(const std::string* quelle);

// The character that a code page 850 byte stands for.
uint32_t PLATTFORM_UNICODE_850(uint8_t byte);
// The code-page bytes as UTF-8 and back, for a UTF-8 terminal.
std::string PLATTFORM_NACH_UTF8(std::string_view bytes, zeichensatz satz);
std::string PLATTFORM_VON_UTF8(std::string_view utf8, zeichensatz satz);

}  // namespace kolvenix
