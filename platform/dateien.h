// Files and folders: whole files read, rewritten by rename, appended line by
// line; folder listings; renames that never replace.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolvenix {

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
// The mode a written file gets: that of the file it replaces, or for a new
// file what the umask allows (WIE_BISHER) or 0600 (PRIVAT_WENN_NEU, for a
// file that holds words, headers or text of the user's mail, whatever the
// umask allows); or the permission bits given, whatever stood there (FEST).
struct dateimodus {
  enum class wahl : uint8_t { WIE_BISHER, PRIVAT_WENN_NEU, FEST };
  wahl art = wahl::WIE_BISHER;
  unsigned bits = 0;  // with FEST
};
inline constexpr dateimodus MODUS_WIE_BISHER{dateimodus::wahl::WIE_BISHER, 0};
inline constexpr dateimodus MODUS_PRIVAT_WENN_NEU{dateimodus::wahl::PRIVAT_WENN_NEU, 0};
inline constexpr dateimodus modus_fest(unsigned bits) { return {dateimodus::wahl::FEST, bits}; }
// The permission bits of a regular file as a fixed mode, so that a file
// written after it was moved aside gets them; `sonst` when there is none of
// that name.
dateimodus PLATTFORM_DATEIMODUS(const std::string& pfad, dateimodus sonst);
// Writes a temporary file in the same folder, flushes and closes it, then
// renames it over `pfad`; a failure leaves the old file whole. A stop by a
// signal meanwhile removes the temporary file.
bool PLATTFORM_DATEI_ERSETZEN(const std::string& pfad, std::string_view inhalt,
                              dateimodus modus = MODUS_WIE_BISHER);
// True when the file exists and this process may not write it, so that a
// rewrite by rename would override the user's protection.
bool PLATTFORM_DATEI_SCHREIBGESCHUETZT(const std::string& pfad);
// The same, telling a file that could not be made at all (no temporary file,
// or the rename refused) from one whose writing was begun but not completed.
enum class ersetzung { ERSETZT, NICHT_ANGELEGT, UNVOLLSTAENDIG };
ersetzung PLATTFORM_DATEI_ERSETZEN_GENAU(const std::string& pfad,
                                         std::string_view inhalt,
                                         dateimodus modus = MODUS_WIE_BISHER);
// A new file written the same way, renamed only where no file of that name
// exists; NICHT_ANGELEGT also when the name is taken.
ersetzung PLATTFORM_DATEI_NEU_ANLEGEN(const std::string& pfad, std::string_view inhalt,
                                     dateimodus modus = MODUS_WIE_BISHER);
// Gives `pfad` the file `quelle` without copying a byte, so that it needs no
// free space: `quelle` is linked under a temporary name of `pfad`, which is
// then renamed over it, and both names hold the file. Where the file system
// has no hard links, `quelle` itself is renamed over `pfad`. False when
// neither was possible; `pfad` is then as it was.
bool PLATTFORM_ERSETZEN_DURCH_VERWEIS(const std::string& quelle, const std::string& pfad);
// The temporary file of such a write is named by the file it is to become,
// ".neu-" and six letters or digits. For a name of that form (without its
// folder) the name of the file it was for; empty for any other name.
std::string PLATTFORM_ZIEL_DER_VORLAEUFIGEN(std::string_view name);
// Removes the temporary file of the write under way, if there is one. Makes
// only calls a signal handler may make.
void PLATTFORM_VORLAEUFIGE_ENTFERNEN();
// Rename that never replaces an existing file.
bool PLATTFORM_UMBENENNEN_OHNE_ERSETZEN(const std::string& alt,
                                        const std::string& neu);
bool PLATTFORM_LOESCHEN(const std::string& pfad);
// Removes a temporary file that a stop left: only a name of the temporary
// form (see above), and only when that name is a regular file itself, never
// a folder or a symbolic link (whose target is not the program's to take).
bool PLATTFORM_VORLAEUFIGE_LOESCHEN(const std::string& pfad);
// True when something of that name exists and is no regular file (a
// folder, a device, a FIFO; a symbolic link counts as what it points to).
bool PLATTFORM_KEINE_DATEI(const std::string& pfad);
// The lock of a folder: an exclusive flock on the file `pfad`, made when it
// is missing and never removed (removing a lock file lets a third run lock
// a new file while the second still waits on the old one). It is held on a
// descriptor kept open for the life of the process, so the kernel drops it
// when the process ends, however it ends. Asking for the file already held
// keeps it; asking for another one takes that and then drops the old lock.
enum class sperrung { GEHALTEN, BESETZT, UNMOEGLICH };
sperrung PLATTFORM_SPERREN(const std::string& pfad);
bool PLATTFORM_ORDNER_ANLEGEN(const std::string& pfad);
// Regular files of a folder, sorted by name byte by byte.
bool PLATTFORM_ORDNER_LISTEN(const std::string& pfad,
                             std::vector<std::string>& namen);
// A file opened for appending whole lines, one write(2) each. A new one is
// made with `modus_neu` as far as the umask allows; an existing one keeps
// its mode. A FIFO without a reader is not waited for: -1, as for a file
// that cannot be opened.
int PLATTFORM_ANHAENGEN_OEFFNEN(const std::string& pfad, unsigned modus_neu);
bool PLATTFORM_ANHAENGEN(int datei, std::string_view bytes);
void PLATTFORM_SCHLIESSEN(int datei);

}  // namespace kolvenix
