#include "platform/dateien.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/pfade.h"
#include "platform/prozess.h"

namespace kolvenix {

namespace {

// The mode for the temporary file that replaces `pfad`. mkstemp makes it
// 0600 whatever the umask says; the file it replaces, or for a new file the
// umask, decides instead, so a rewrite neither opens nor closes the file
// to others behind the user's back.
mode_t modus_fuer(const std::string& pfad, dateimodus modus) {
  if (modus.art == dateimodus::wahl::FEST) return static_cast<mode_t>(modus.bits);
  struct stat s;
  if (::stat(pfad.c_str(), &s) == 0 && S_ISREG(s.st_mode))
    return s.st_mode & 0777;
  if (modus.art == dateimodus::wahl::PRIVAT_WENN_NEU) return 0600;
  // Reading the umask means setting it; the program has a single thread.
  const mode_t maske = ::umask(0);
  ::umask(maske);
  return 0666 & ~maske;
}

// The temporary file is named by its file, this and the six characters
// mkstemp puts in place of the X: a form the program gives no other file,
// so that what a stop left behind can be told from everything else.
constexpr std::string_view VORLAEUFIG = ".neu-";
constexpr std::size_t ZUFALLSZEICHEN = 6;

// The temporary file being written, for a stop by signal: its handler may
// only unlink a name that already stands in memory of its own. Empty while
// no write is under way. It is filled and emptied with the stop signals
// held back, so that the handler never sees half a name, a name that
// mkstemp has not yet made its own, or one that is already renamed.
char vorlaeufige[PATH_MAX] = "";

#ifdef KOLVENIX_TESTZEITEN
// Test builds only: KOLVENIX_HALT_BEIM_SCHREIBEN="15:kolvenix.bas" sends the
// process signal 15 once the temporary file of a write whose path holds
// "kolvenix.bas" has its contents, so that a test can stop the program at
// the moment a stop would leave that file behind. Signal 0 makes that write
// fail instead, as a full disk would. True: the write is to fail.
bool halt_zum_test(const std::string& pfad) {
  const char* wert = std::getenv("KOLVENIX_HALT_BEIM_SCHREIBEN");
  if (wert == nullptr) return false;
  char* rest = nullptr;
  const long signal = std::strtol(wert, &rest, 10);
  if (*rest != ':' || pfad.find(rest + 1) == std::string::npos) return false;
  if (signal == 0) return true;
  ::raise(static_cast<int>(signal));
  return false;
}
#endif

// The temporary name of a write of `pfad`, its last six characters still
// to be drawn (the X of mkstemp).
std::string vorlaeufiges_muster(const std::string& pfad) {
  std::string name = pfad;
  name += VORLAEUFIG;
  name.append(ZUFALLSZEICHEN, 'X');
  return name;
}

// Temporary file, contents, flush, close, and the rename: over the old file,
// or only where none of that name exists.
ersetzung schreiben(const std::string& pfad, std::string_view inhalt, mode_t modus,
                    bool ersetzen) {
  std::string name = vorlaeufiges_muster(pfad);
  if (name.size() >= sizeof vorlaeufige) return ersetzung::NICHT_ANGELEGT;
  int d = -1;
  {
    stopp_angehalten halt;
    std::memcpy(vorlaeufige, name.c_str(), name.size() + 1);
    d = mkstemp(vorlaeufige);
    if (d < 0) vorlaeufige[0] = '\0';
  }
  if (d < 0) return ersetzung::NICHT_ANGELEGT;
  name = vorlaeufige;
  bool gut = fchmod(d, modus) == 0;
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
#ifdef KOLVENIX_TESTZEITEN
  if (halt_zum_test(pfad)) gut = false;
#endif
  if (gut && fsync(d) != 0) gut = false;
  if (::close(d) != 0) gut = false;

  stopp_angehalten halt;
  ersetzung ergebnis = ersetzung::ERSETZT;
  if (!gut)
    ergebnis = ersetzung::UNVOLLSTAENDIG;
  else if (ersetzen ? ::rename(name.c_str(), pfad.c_str()) != 0
                    : !PLATTFORM_UMBENENNEN_OHNE_ERSETZEN(name, pfad))
    ergebnis = ersetzung::NICHT_ANGELEGT;
  if (ergebnis != ersetzung::ERSETZT) ::unlink(name.c_str());
  vorlaeufige[0] = '\0';
  return ergebnis;
}

}  // namespace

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
  struct stat s;
  bool datei = fstat(d, &s) == 0 && S_ISREG(s.st_mode);
  ::close(d);
  return datei;
}

bool PLATTFORM_DATEI_FEHLT(const std::string& pfad) {
  struct stat s;
  if (::stat(pfad.c_str(), &s) == 0) return false;
  return errno == ENOENT || errno == ENOTDIR;
}

void PLATTFORM_GROSSE_SEITEN(void* anfang, std::size_t laenge) {
  constexpr uintptr_t SEITE = uintptr_t{2} << 20;
  const uintptr_t a = reinterpret_cast<uintptr_t>(anfang);
  const uintptr_t von = (a + SEITE - 1) & ~(SEITE - 1);
  const uintptr_t bis = (a + laenge) & ~(SEITE - 1);
  // Only a hint: a kernel without large pages keeps the small ones.
  if (von < bis) ::madvise(reinterpret_cast<void*>(von), bis - von, MADV_HUGEPAGE);
}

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

ersetzung PLATTFORM_DATEI_ERSETZEN_GENAU(const std::string& pfad,
                                         std::string_view inhalt,
                                         dateimodus modus) {
  return schreiben(pfad, inhalt, modus_fuer(pfad, modus), true);
}

ersetzung PLATTFORM_DATEI_NEU_ANLEGEN(const std::string& pfad, std::string_view inhalt,
                                     dateimodus modus) {
  return schreiben(pfad, inhalt, modus_fuer(pfad, modus), false);
}

dateimodus PLATTFORM_DATEIMODUS(const std::string& pfad, dateimodus sonst) {
  struct stat s;
  if (::stat(pfad.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return sonst;
  return modus_fest(static_cast<unsigned>(s.st_mode & 0777));
}

bool PLATTFORM_ERSETZEN_DURCH_VERWEIS(const std::string& quelle, const std::string& pfad) {
  constexpr char ZEICHEN[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string name = vorlaeufiges_muster(pfad);
  if (name.size() >= sizeof vorlaeufige) return false;
  std::random_device zufall;
  // A link never takes a name that exists, so a taken one is drawn again.
  for (int versuch = 0; versuch < 100; ++versuch) {
    for (std::size_t i = name.size() - ZUFALLSZEICHEN; i < name.size(); ++i)
      name[i] = ZEICHEN[zufall() % (sizeof ZEICHEN - 1)];
    stopp_angehalten halt;
    if (::link(quelle.c_str(), name.c_str()) != 0) {
      if (errno == EEXIST) continue;
      // No hard links here (or none left for that file): the file moves
      // instead, which needs no space either.
      return ::rename(quelle.c_str(), pfad.c_str()) == 0;
    }
    std::memcpy(vorlaeufige, name.c_str(), name.size() + 1);
    const bool gut = ::rename(name.c_str(), pfad.c_str()) == 0;
    if (!gut) ::unlink(name.c_str());
    vorlaeufige[0] = '\0';
    return gut;
  }
  return false;
}

std::string PLATTFORM_ZIEL_DER_VORLAEUFIGEN(std::string_view name) {
  const std::size_t anhang = VORLAEUFIG.size() + ZUFALLSZEICHEN;
  if (name.size() <= anhang) return {};
  const std::string_view ziel = name.substr(0, name.size() - anhang);
  if (name.substr(ziel.size(), VORLAEUFIG.size()) != VORLAEUFIG) return {};
  for (char c : name.substr(name.size() - ZUFALLSZEICHEN))
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
      return {};
  return std::string(ziel);
}

void PLATTFORM_VORLAEUFIGE_ENTFERNEN() {
  if (vorlaeufige[0] != '\0') ::unlink(vorlaeufige);
}

bool PLATTFORM_DATEI_ERSETZEN(const std::string& pfad, std::string_view inhalt,
                              dateimodus modus) {
  return PLATTFORM_DATEI_ERSETZEN_GENAU(pfad, inhalt, modus) == ersetzung::ERSETZT;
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
  if (errno != ENOSYS && errno != EINVAL) return false;
#endif
  // Without renameat2: a hard link fails when the new name exists.
  if (::link(alt.c_str(), neu.c_str()) != 0) return false;
  ::unlink(alt.c_str());
  return true;
}

bool PLATTFORM_LOESCHEN(const std::string& pfad) {
  struct stat s;
  if (::lstat(pfad.c_str(), &s) != 0 || S_ISDIR(s.st_mode)) return false;
  return ::unlink(pfad.c_str()) == 0;
}

bool PLATTFORM_VORLAEUFIGE_LOESCHEN(const std::string& pfad) {
  if (PLATTFORM_ZIEL_DER_VORLAEUFIGEN(name_von(pfad)).empty()) return false;
  struct stat s;
  if (::lstat(pfad.c_str(), &s) != 0 || !S_ISREG(s.st_mode)) return false;
  return ::unlink(pfad.c_str()) == 0;
}

bool PLATTFORM_KEINE_DATEI(const std::string& pfad) {
  struct stat s;
  return ::stat(pfad.c_str(), &s) == 0 && !S_ISREG(s.st_mode);
}

namespace {
int gehaltene_sperre = -1;
}  // namespace

sperrung PLATTFORM_SPERREN(const std::string& pfad) {
  // Read-only is enough for flock, so a lock file of another user's that
  // the folder lets this one read still works; O_NOFOLLOW makes no file
  // where a link points, and O_NONBLOCK keeps a FIFO of that name from
  // hanging the start. It holds nothing, so its mode is left to the umask,
  // as for the language cache and the log index.
  const int d = ::open(pfad.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                       0666);
  if (d < 0) return sperrung::UNMOEGLICH;
  struct stat s;
  if (fstat(d, &s) != 0 || !S_ISREG(s.st_mode)) {
    ::close(d);
    return sperrung::UNMOEGLICH;
  }
  // A second flock of this process on another descriptor of the same file
  // would wait for its own lock.
  struct stat g;
  if (gehaltene_sperre >= 0 && fstat(gehaltene_sperre, &g) == 0 && g.st_dev == s.st_dev &&
      g.st_ino == s.st_ino) {
    ::close(d);
    return sperrung::GEHALTEN;
  }
  while (::flock(d, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const bool besetzt = errno == EWOULDBLOCK;
    ::close(d);
    return besetzt ? sperrung::BESETZT : sperrung::UNMOEGLICH;
  }
  if (gehaltene_sperre >= 0) ::close(gehaltene_sperre);
  gehaltene_sperre = d;
  return sperrung::GEHALTEN;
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
    std::string voll = (pfad.empty() ? std::string(".") : pfad) + "/" + name;
    if (::stat(voll.c_str(), &s) == 0 && S_ISREG(s.st_mode))
      namen.push_back(name);
  }
  ::closedir(ordner);
  std::sort(namen.begin(), namen.end());
  return true;
}

int PLATTFORM_ANHAENGEN_OEFFNEN(const std::string& pfad, unsigned modus_neu) {
  // O_NONBLOCK: a FIFO of that name without a reader fails at once instead
  // of holding the program (and its lock) until one comes. Writes block as
  // usual once it is open.
  const int d = ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK,
                       static_cast<mode_t>(modus_neu));
  if (d < 0) return -1;
  const int flags = ::fcntl(d, F_GETFL);
  if (flags < 0 || ::fcntl(d, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(d);
    return -1;
  }
  return d;
}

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

}  // namespace kolvenix
