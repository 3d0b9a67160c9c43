// The thin layer between the program and Linux: console bytes, the terminal,
// the clock, files and folders, the process end. Nothing outside platform/
// includes a POSIX header.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolvenix {

// ---- console -------------------------------------------------------------
// How bytes on the screen are to be read by the terminal; only matters when
// standard output is a UTF-8 terminal (then the bytes are shown as the
// characters they stand for).
enum class ZEICHENSATZ { CP850, ISO8859_1 };
void PLATTFORM_ZEICHENSATZ_SETZEN(ZEICHENSATZ satz);

// What was typed at a UTF-8 terminal, as the program's bytes.
std::string PLATTFORM_GETIPPT(std::string_view utf8);

// One write(2) of the whole text to standard output.
void PLATTFORM_AUSGEBEN(std::string_view bytes);

// Reads the next line of standard input, at most `hoechstens` bytes of it;
// the line end (LF or CR LF) is removed, the rest of a longer line stays for
// the next call, or is dropped with `rest_verwerfen`. Returns false at end
// of input (nothing read).
bool PLATTFORM_LESEN_ZEILE(std::string& zeile, std::size_t hoechstens,
                           bool rest_verwerfen = false);

// Terminal echo off while a hidden answer is typed (only on a terminal).
void PLATTFORM_ECHO_AUS();
void PLATTFORM_ECHO_EIN();

// The terminal bell.
void PLATTFORM_SIGNALTON();

// Test hooks: output into a string instead of file descriptor 1, input from a
// string instead of file descriptor 0. A null target restores the real ones.
void PLATTFORM_AUSGABE_UMLEITEN(std::string* ziel);
void PLATTFORM_EINGABE_VORGEBEN(const std::string* quelle);

// The character that a code page 850 byte stands for.
uint32_t PLATTFORM_UNICODE_850(uint8_t byte);
// The code-page bytes as UTF-8 and back, for a UTF-8 terminal.
std::string PLATTFORM_NACH_UTF8(std::string_view bytes, ZEICHENSATZ satz);
std::string PLATTFORM_VON_UTF8(std::string_view utf8, ZEICHENSATZ satz);

// ---- clock ---------------------------------------------------------------
// Local date and time as "YYYYMMDDHHMISS999", `sekunden_spaeter` seconds ahead.
std::string PLATTFORM_ZEITSTEMPEL(int64_t sekunden_spaeter = 0);
// Milliseconds since local midnight.
int64_t PLATTFORM_MILLISEKUNDEN_DES_TAGES();
void PLATTFORM_WARTEN_MS(int64_t millisekunden);

// ---- files and folders ----------------------------------------------------
// Size of a regular file, -1 when it cannot be opened or is no regular file.
int64_t PLATTFORM_DATEIGROESSE(const std::string& pfad);
// A regular file that can be opened for reading.
bool PLATTFORM_DATEI_LESBAR(const std::string& pfad);
// True only when no file of that name exists (not for one that exists but
// cannot be read).
bool PLATTFORM_DATEI_FEHLT(const std::string& pfad);
bool PLATTFORM_DATEI_LESEN(const std::string& pfad, std::string& inhalt);
// Asks for large memory pages for a big block that is not yet in use (its
// fresh pages then cost one fault per 2 MB, and random reads fewer address
// translations); changes nothing else, and may be ignored.
void PLATTFORM_GROSSE_SEITEN(void* anfang, std::size_t laenge);
// Writes a temporary file in the same folder, flushes and closes it, then
// renames it over `pfad`; a failure leaves the old file whole.
bool PLATTFORM_DATEI_ERSETZEN(const std::string& pfad, std::string_view inhalt,
                              unsigned modus = 0644);
// True when the file exists and this process may not write it, so that a
// rewrite by rename would override the user's protection.
bool PLATTFORM_DATEI_SCHREIBGESCHUETZT(const std::string& pfad);
// The same, telling a file that could not be made at all (no temporary file,
// or the rename refused) from one whose writing was begun but not completed.
enum class ERSETZUNG { ERSETZT, NICHT_ANGELEGT, UNVOLLSTAENDIG };
ERSETZUNG PLATTFORM_DATEI_ERSETZEN_GENAU(const std::string& pfad,
                                         std::string_view inhalt,
                                         unsigned modus = 0644);
// Rename that never replaces an existing file.
bool PLATTFORM_UMBENENNEN_OHNE_ERSETZEN(const std::string& alt,
                                        const std::string& neu);
bool PLATTFORM_LOESCHEN(const std::string& pfad);
bool PLATTFORM_ORDNER_ANLEGEN(const std::string& pfad);
// Regular files of a folder, sorted by name byte by byte.
bool PLATTFORM_ORDNER_LISTEN(const std::string& pfad,
                             std::vector<std::string>& namen);
// A file opened for appending whole lines, one write(2) each.
int PLATTFORM_ANHAENGEN_OEFFNEN(const std::string& pfad);
bool PLATTFORM_ANHAENGEN(int datei, std::string_view bytes);
void PLATTFORM_SCHLIESSEN(int datei);

// ---- environment and process -----------------------------------------------
std::string PLATTFORM_UMGEBUNG(const char* name);

// Ignores SIGPIPE and ends the process on SIGINT and SIGTERM as an answer
// "/*" would: terminal restored, exit status of the stop. A signal that comes
// while the program waits for input first calls `beim_warten`, which may only
// use write(2).
void PLATTFORM_SIGNALE_EINRICHTEN(void (*beim_warten)() = nullptr);

// The 8-bit exit status for the program's 32-bit exit code.
int PLATTFORM_EXITSTATUS(int32_t code);
[[noreturn]] void PLATTFORM_BEENDEN(int32_t code);

}  // namespace kolvenix
