/*
 * Carries console bytes, terminal settings, the clock, file work and process end to Linux calls.
 * Output goes to a redirect string or to descriptor 1, turned into UTF-8 on the way when that is a
 * UTF-8 terminal. Input is gathered in one read buffer and handed out as lines, so bytes beyond a
 * line wait there for the next call. The read flag, the saved terminal settings and the registered
 * callback are shared with the signal handler, which uses them to leave the terminal usable before
 * it ends the process. File functions report failure by their return value and do not throw for a
 * failed system call.
 */
#include "platform/plattform.h"

#include <dirent.h>
#include <fcntl.h>
#include <langinfo.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace kolvenix {

namespace {

// Unicode code points of the bytes 0x80 to 0xFF, indexed by byte minus 0x80: byte 0x84 is entry 4,
// U+00E4. No entry exceeds U+25A0, so three UTF-8 bytes are enough for each.
const uint16_t CP850_OBEN[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

std::string* umgeleitete_ausgabe = nullptr;
// Belongs to the caller, as does the output string above; it must stay alive until its text has
// been taken into the read buffer.
const std::string* vorgegebene_eingabe = nullptr;
std::size_t eingabe_position = 0;

// Bytes read from descriptor 0 but not yet handed out as a line.
std::string lesepuffer;
bool eingabe_zu_ende = false;

ZEICHENSATZ zeichensatz = ZEICHENSATZ::CP850;
int utf8_terminal = -1;  // -1: not yet known

// Nonzero only around the read of descriptor 0. The signal handler tests it to tell whether the
// program is idle, hence the type that a handler may read.
volatile sig_atomic_t im_lesen = 0;
void (*beim_signal)() = nullptr;

// While this is true, termios_vorher holds the settings to go back to; otherwise its content has
// no meaning.
bool termios_gesichert = false;
struct termios termios_vorher;

// Asks the environment once and keeps the answer, so later changes of the locale or of descriptor
// 1 are not noticed.
bool ist_utf8_terminal() {
  if (utf8_terminal < 0) {
    utf8_terminal = 0;
    if (isatty(1)) {
      std::setlocale(LC_CTYPE, "");
      const char* satz = nl_langinfo(CODESET);
      if (satz != nullptr && (std::strcmp(satz, "UTF-8") == 0 ||
                              std::strcmp(satz, "utf8") == 0))
        utf8_terminal = 1;
      // The string from nl_langinfo may be overwritten by a further setlocale, so it is compared
      // before the locale goes back to "C".
      std::setlocale(LC_CTYPE, "C");
    }
  }
  return utf8_terminal == 1;
}

void alles_schreiben(int datei, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(datei, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // output errors are not reported
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Fills the read buffer until it holds a line end, enough bytes for one
// answer (with room to see a CR LF right behind them) or input has ended.
// Input without line ends is never gathered beyond that, so it can neither
// fill the memory nor keep an answer waiting.
void nachlesen(std::size_t hoechstens) {
  // With hoechstens 10 reading stops at 12 bytes: ten of content plus a CR LF, which is then
  // recognised as belonging to this answer.
  while (lesepuffer.find('\n') == std::string::npos && !eingabe_zu_ende &&
         lesepuffer.size() < hoechstens + 2) {
    if (vorgegebene_eingabe != nullptr) {
      // A given text is taken over whole in one step, whatever the limit, and input then counts as
      // ended; the lines are cut from the buffer afterwards.
      lesepuffer.append(*vorgegebene_eingabe, eingabe_position);
      eingabe_position = vorgegebene_eingabe->size();
      eingabe_zu_ende = true;
      return;
    }
    char block[4096];
    im_lesen = 1;
    ssize_t n = ::read(0, block, sizeof block);
    im_lesen = 0;
    if (n < 0 && errno == EINTR) continue;
    // A read error is treated like end of input. The mark stays set until
    // PLATTFORM_EINGABE_VORGEBEN clears it.
    if (n <= 0) {
      eingabe_zu_ende = true;
      return;
    }
    lesepuffer.append(block, static_cast<std::size_t>(n));
  }
}

void signal_ende(int) {
  if (termios_gesichert) tcsetattr(0, TCSANOW, &termios_vorher);
  // While the program waits for input nothing else touches its state, so
  // the log line still being assembled (a question's text) can be written.
  if (im_lesen && beim_signal != nullptr) beim_signal();
  static const char zuruecksetzen[] = "\x1b[0;37;40m\r\n";
  if (write(1, zuruecksetzen, sizeof zuruecksetzen - 1) < 0) {
  }
  _exit(PLATTFORM_EXITSTATUS(2024));
}

void zeit_aufteilen(int64_t sekunden_spaeter, struct tm& teile, long& ms) {
  struct timespec jetzt;
  clock_gettime(CLOCK_REALTIME, &jetzt);
  // The offset is added to the epoch seconds before the split, so localtime_r takes care of day,
  // month and year ends and of clock changes.
  time_t sek = jetzt.tv_sec + static_cast<time_t>(sekunden_spaeter);
  localtime_r(&sek, &teile);
  ms = jetzt.tv_nsec / 1000000;
}

}  // namespace

void PLATTFORM_ZEICHENSATZ_SETZEN(ZEICHENSATZ satz) { zeichensatz = satz; }

uint32_t PLATTFORM_UNICODE_850(uint8_t byte) {
  return byte < 0x80 ? byte : CP850_OBEN[byte - 0x80];
}

std::string PLATTFORM_NACH_UTF8(std::string_view bytes, ZEICHENSATZ satz) {
  std::string aus;
  aus.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    // ISO 8859-1 bytes equal their code points and need no table. In code page 850, byte 0x84
    // becomes U+00E4 and leaves as C3 A4, while 0xC4 becomes U+2500 and leaves as E2 94 80.
    uint32_t u = satz == ZEICHENSATZ::CP850 ? PLATTFORM_UNICODE_850(b) : b;
    if (u < 0x80) {
      aus += static_cast<char>(u);
    } else if (u < 0x800) {
      aus += static_cast<char>(0xC0 | (u >> 6));
      aus += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      aus += static_cast<char>(0xE0 | (u >> 12));
      aus += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      aus += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return aus;
}

std::string PLATTFORM_VON_UTF8(std::string_view utf8, ZEICHENSATZ satz) {
  std::string aus;
  std::size_t i = 0;
  while (i < utf8.size()) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    uint32_t u = b;
    std::size_t laenge = 1;
    if (b >= 0xC0 && b < 0xE0 && i + 1 < utf8.size()) {
      u = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      laenge = 2;
    } else if (b >= 0xE0 && b < 0xF0 && i + 2 < utf8.size()) {
      u = ((b & 0x0Fu) << 12) |
          ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
          (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
      laenge = 3;
    }
    if (laenge == 1) {
      aus += static_cast<char>(b);  // not UTF-8: the byte as typed
    } else if (satz == ZEICHENSATZ::ISO8859_1) {
      // The first 256 Unicode characters are those of ISO 8859-1, so a code below 0x100 is already
      // the byte.
      aus += u < 0x100 ? static_cast<char>(u) : '?';
    } else {
      char ersatz = '?';
      // Searches the table backwards from character to byte: U+00E4 is found at entry 4 and gives
      // 0x84. A character without an entry remains "?".
      for (int k = 0; k < 128; ++k)
        if (CP850_OBEN[k] == u) ersatz = static_cast<char>(0x80 + k);
      aus += ersatz;
    }
    i += laenge;
  }
  return aus;
}

std::string PLATTFORM_GETIPPT(std::string_view utf8) {
  // The keyboard types code page 850 whatever the screen shows: c=iso only
  // converts output, and the password is converted from 850 later on.
  return PLATTFORM_VON_UTF8(utf8, ZEICHENSATZ::CP850);
}

void PLATTFORM_AUSGEBEN(std::string_view bytes) {
  if (umgeleitete_ausgabe != nullptr) {
    // The string receives the program's own code-page bytes, without conversion to UTF-8.
    umgeleitete_ausgabe->append(bytes);
    return;
  }
  if (ist_utf8_terminal()) {
    alles_schreiben(1, PLATTFORM_NACH_UTF8(bytes, zeichensatz));
  } else {
    alles_schreiben(1, bytes);
  }
}

bool PLATTFORM_LESEN_ZEILE(std::string& zeile, std::size_t hoechstens,
                           bool rest_verwerfen) {
  zeile.clear();
  nachlesen(hoechstens);
  // Input that ends without a line end still yields its last piece as a line; false comes only
  // once the buffer is empty as well.
  if (lesepuffer.empty() && eingabe_zu_ende) return false;
  std::size_t ende = lesepuffer.find('\n');
  std::size_t inhalt = ende == std::string::npos ? lesepuffer.size() : ende;
  // A CR is dropped only directly before the LF; elsewhere it is content.
  if (inhalt > 0 && ende != std::string::npos && lesepuffer[inhalt - 1] == '\r')
    --inhalt;
  // With hoechstens 4 and "ABCDEF" the caller gets "ABCD", and "EF" stays for the next call.
  // "ABCD" with CR LF fits exactly and takes the other branch, which removes the line end too, so
  // no empty line follows.
  if (inhalt > hoechstens) {
    zeile.assign(lesepuffer, 0, hoechstens);
    if (!rest_verwerfen)
      lesepuffer.erase(0, hoechstens);
    else  // the buffer holds the whole line up to its end (nachlesen)
      lesepuffer.erase(0, ende == std::string::npos ? lesepuffer.size() : ende + 1);
  } else {
    zeile.assign(lesepuffer, 0, inhalt);
    lesepuffer.erase(0, ende == std::string::npos ? lesepuffer.size() : ende + 1);
  }
  // Only keyboard input at a UTF-8 terminal is converted; bytes from a pipe, a file or a given
  // string pass unchanged.
  if (umgeleitete_ausgabe == nullptr && vorgegebene_eingabe == nullptr &&
      isatty(0) && ist_utf8_terminal())
    zeile = PLATTFORM_GETIPPT(zeile);
  return true;
}

void PLATTFORM_ECHO_AUS() {
  if (vorgegebene_eingabe != nullptr || !isatty(0)) return;
  struct termios t;
  if (tcgetattr(0, &t) != 0) return;
  // The copy is filled before the flag is set, because the signal handler goes by the flag.
  termios_vorher = t;
  termios_gesichert = true;
  // The typed characters stay invisible, but the line end is still echoed:
  // without it the cursor would stay on the question's line and the next
  // line would overwrite the question.
  t.c_lflag &= static_cast<tcflag_t>(~ECHO);
  t.c_lflag |= ECHONL;
  tcsetattr(0, TCSANOW, &t);
}

// Does nothing when no settings are saved, so PLATTFORM_BEENDEN can call it in every case.
void PLATTFORM_ECHO_EIN() {
  if (!termios_gesichert) return;
  tcsetattr(0, TCSANOW, &termios_vorher);
  termios_gesichert = false;
}

void PLATTFORM_SIGNALTON() { PLATTFORM_AUSGEBEN("\a"); }

void PLATTFORM_AUSGABE_UMLEITEN(std::string* ziel) { umgeleitete_ausgabe = ziel; }

// Changing the source discards buffered bytes, including those already read from descriptor 0, and
// clears the end mark so that reading can start again.
void PLATTFORM_EINGABE_VORGEBEN(const std::string* quelle) {
  vorgegebene_eingabe = quelle;
  eingabe_position = 0;
  lesepuffer.clear();
  eingabe_zu_ende = false;
}

std::string PLATTFORM_ZEITSTEMPEL(int64_t sekunden_spaeter) {
  struct tm t;
  long ms;
  zeit_aufteilen(sekunden_spaeter, t, ms);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03ld",
                (t.tm_year + 1900) % 10000, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec, ms);
  // Fourteen digits of date and time plus three of milliseconds: 5 March 2024, 07:08:09.042 gives
  // "20240305070809042". The modulo above keeps the year at four digits.
  return std::string(text, 17);
}

int64_t PLATTFORM_MILLISEKUNDEN_DES_TAGES() {
  struct tm t;
  long ms;
  zeit_aufteilen(0, t, ms);
  // 01:02:03.004 gives 3723 seconds, hence 3723004.
  return ((t.tm_hour * 60 + t.tm_min) * 60 + t.tm_sec) * 1000LL + ms;
}

void PLATTFORM_WARTEN_MS(int64_t millisekunden) {
  if (millisekunden > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(millisekunden));
}

int64_t PLATTFORM_DATEIGROESSE(const std::string& pfad) {
  struct stat s;
  if (::stat(pfad.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return -1;
  if (::access(pfad.c_str(), R_OK) != 0) return -1;
  return static_cast<int64_t>(s.st_size);
}

bool PLATTFORM_DATEI_LESBAR(const std::string& pfad) {
  // O_NONBLOCK: a FIFO of that name must not hang the program.
  int d = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (d < 0) return false;
  // Examines the opened descriptor, not the name again, so the answer concerns the very file that
  // was opened.
  struct stat s;
  bool datei = fstat(d, &s) == 0 && S_ISREG(s.st_mode);
  ::close(d);
  return datei;
}

bool PLATTFORM_DATEI_FEHLT(const std::string& pfad) {
  struct stat s;
  if (::stat(pfad.c_str(), &s) == 0) return false;
  // ENOTDIR means that a part of the path is not a folder, so the file cannot exist either. Other
  // errors, such as a forbidden folder, leave the question open and give false.
  return errno == ENOENT || errno == ENOTDIR;
}

void PLATTFORM_GROSSE_SEITEN(void* anfang, std::size_t laenge) {
  constexpr uintptr_t SEITE = uintptr_t{2} << 20;
  const uintptr_t a = reinterpret_cast<uintptr_t>(anfang);
  // Start is rounded up and end down to 2 MB, so the advice covers only whole large pages inside
  // the block. From 0x300000 with length 0x500000 the range is 0x400000 to 0x800000, two pages; a
  // block that contains no whole page is skipped.
  const uintptr_t von = (a + SEITE - 1) & ~(SEITE - 1);
  const uintptr_t bis = (a + laenge) & ~(SEITE - 1);
  // Only a hint: a kernel without large pages keeps the small ones.
  if (von < bis) ::madvise(reinterpret_cast<void*>(von), bis - von, MADV_HUGEPAGE);
}

// After a read error the text may hold the part read so far, so it counts only when the result is
// true.
bool PLATTFORM_DATEI_LESEN(const std::string& pfad, std::string& inhalt) {
  inhalt.clear();
  int d = ::open(pfad.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (d < 0) return false;
  struct stat s;
  if (fstat(d, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(d);
    return false;
  }
  // The whole file is wanted: room for it at once spares the copies and
  // fresh pages of a text that grows block by block.
  constexpr off_t VORAB_HOECHSTENS = off_t{1} << 30;
  // The size only guides the reservation, capped at 1 GB. Reading goes on to the real end, so a
  // file that reports size 0 or grows meanwhile is still read.
  if (s.st_size > 0) {
    const std::size_t groesse = static_cast<std::size_t>(std::min(s.st_size, VORAB_HOECHSTENS));
    inhalt.reserve(groesse);
    PLATTFORM_GROSSE_SEITEN(inhalt.data(), groesse);
  }
  char block[65536];
  for (;;) {
    ssize_t n = ::read(d, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(d);
      return false;
    }
    if (n == 0) break;
    inhalt.append(block, static_cast<std::size_t>(n));
  }
  ::close(d);
  return true;
}

ERSETZUNG PLATTFORM_DATEI_ERSETZEN_GENAU(const std::string& pfad,
                                         std::string_view inhalt,
                                         unsigned modus) {
  // The temporary name lies beside the target because rename works only within one file system,
  // where it swaps the name in a single step.
  std::string vorlage = pfad + ".XXXXXX";
  std::vector<char> name(vorlage.begin(), vorlage.end());
  name.push_back('\0');
  int d = mkstemp(name.data());
  if (d < 0) return ERSETZUNG::NICHT_ANGELEGT;
  // mkstemp creates the file for its owner alone; fchmod then sets exactly the wanted mode, which
  // the umask does not reduce.
  bool gut = fchmod(d, static_cast<mode_t>(modus)) == 0;
  std::string_view rest = inhalt;
  while (gut && !rest.empty()) {
    ssize_t n = ::write(d, rest.data(), rest.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      gut = false;
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(n));
  }
  // Data is flushed before the rename, so that a crash does not leave the final name on a file
  // whose content never reached the disk. Close can still report a write error and is checked too.
  if (gut && fsync(d) != 0) gut = false;
  if (::close(d) != 0) gut = false;
  if (!gut) {
    ::unlink(name.data());
    return ERSETZUNG::UNVOLLSTAENDIG;
  }
  // Rename replaces a symbolic link at the target itself, not the file it points to.
  if (::rename(name.data(), pfad.c_str()) != 0) {
    ::unlink(name.data());
    return ERSETZUNG::NICHT_ANGELEGT;
  }
  return ERSETZUNG::ERSETZT;
}

bool PLATTFORM_DATEI_ERSETZEN(const std::string& pfad, std::string_view inhalt,
                              unsigned modus) {
  return PLATTFORM_DATEI_ERSETZEN_GENAU(pfad, inhalt, modus) == ERSETZUNG::ERSETZT;
}

bool PLATTFORM_DATEI_SCHREIBGESCHUETZT(const std::string& pfad) {
  struct stat s;
  if (::lstat(pfad.c_str(), &s) != 0) return false;
  return ::access(pfad.c_str(), W_OK) != 0;
}

bool PLATTFORM_UMBENENNEN_OHNE_ERSETZEN(const std::string& alt,
                                        const std::string& neu) {
#ifdef RENAME_NOREPLACE
  if (renameat2(AT_FDCWD, alt.c_str(), AT_FDCWD, neu.c_str(),
                RENAME_NOREPLACE) == 0)
    return true;
  // ENOSYS comes from a kernel without the call, EINVAL from a file system without the flag; only
  // these go on to the hard link. Any other error, such as an existing target, is final.
  if (errno != ENOSYS && errno != EINVAL) return false;
#endif
  // Without renameat2: a hard link fails when the new name exists.
  if (::link(alt.c_str(), neu.c_str()) != 0) return false;
  ::unlink(alt.c_str());
  return true;
}

bool PLATTFORM_LOESCHEN(const std::string& pfad) {
  struct stat s;
  // lstat looks at the name itself, so a symbolic link is removed and its target stays.
  if (::lstat(pfad.c_str(), &s) != 0 || S_ISDIR(s.st_mode)) return false;
  return ::unlink(pfad.c_str()) == 0;
}

bool PLATTFORM_ORDNER_ANLEGEN(const std::string& pfad) {
  return ::mkdir(pfad.c_str(), 0755) == 0;
}

bool PLATTFORM_ORDNER_LISTEN(const std::string& pfad,
                             std::vector<std::string>& namen) {
  namen.clear();
  DIR* ordner = ::opendir(pfad.empty() ? "." : pfad.c_str());
  if (ordner == nullptr) return false;
  while (struct dirent* eintrag = ::readdir(ordner)) {
    std::string name = eintrag->d_name;
    if (name == "." || name == "..") continue;
    struct stat s;
    // readdir gives bare names, which stat would look up in the current folder. As stat follows
    // links, a link to a regular file is listed as well.
    std::string voll = (pfad.empty() ? std::string(".") : pfad) + "/" + name;
    if (::stat(voll.c_str(), &s) == 0 && S_ISREG(s.st_mode))
      namen.push_back(name);
  }
  ::closedir(ordner);
  std::sort(namen.begin(), namen.end());
  return true;
}

int PLATTFORM_ANHAENGEN_OEFFNEN(const std::string& pfad) {
  // O_APPEND makes the system place each write at the current end of the file, even when another
  // process has extended it.
  return ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

// False can also mean that only the first part of the bytes was written. A negative handle is
// refused, so the result of a failed open may be passed in.
bool PLATTFORM_ANHAENGEN(int datei, std::string_view bytes) {
  if (datei < 0) return false;
  while (!bytes.empty()) {
    ssize_t n = ::write(datei, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void PLATTFORM_SCHLIESSEN(int datei) {
  if (datei >= 0) ::close(datei);
}

std::string PLATTFORM_UMGEBUNG(const char* name) {
  const char* wert = std::getenv(name);
  return wert == nullptr ? std::string() : std::string(wert);
}

void PLATTFORM_SIGNALE_EINRICHTEN(void (*beim_warten)()) {
  // Stored before the handlers are installed, so a signal that arrives at once already finds it.
  beim_signal = beim_warten;
  struct sigaction ignorieren {};
  // With SIGPIPE ignored, writing to a closed pipe returns an error to the write loops and does
  // not end the process.
  ignorieren.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignorieren, nullptr);
  struct sigaction ende {};
  ende.sa_handler = signal_ende;
  sigemptyset(&ende.sa_mask);
  sigaction(SIGINT, &ende, nullptr);
  sigaction(SIGTERM, &ende, nullptr);
}

// The system keeps only the low eight bits, so 256 or 1024 would come out as 0, a success. The
// test for 1024 must stand before the one for 1000 and above, or it would give 232; codes such as
// 300 or -1 end as 255.
int PLATTFORM_EXITSTATUS(int32_t code) {
  if (code >= 0 && code <= 255) return code;
  if (code == 0x100) return 32;
  if (code == 0x200) return 96;
  if (code == 1024) return 224;
  if (code >= 1000) return 232;  // ended by "/*" or end of input
  return 255;
}

[[noreturn]] void PLATTFORM_BEENDEN(int32_t code) {
  // _Exit runs no exit handlers, so the echo must be restored here or the shell would be left with
  // invisible typing.
  PLATTFORM_ECHO_EIN();
  std::_Exit(PLATTFORM_EXITSTATUS(code));
}

}  // namespace kolvenix
