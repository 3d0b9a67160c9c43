#include "platform/dateien.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace kolvenix {

namespace {

// The mode for the temporary file that replaces `pfad`. mkstemp makes it
// 0600 whatever the umask says; the file it replaces, or for a new file the
// umask, decides instead, so a rewrite neither opens nor closes the file
// to others behind the user's back.
mode_t modus_fuer(const std::string& pfad, unsigned modus) {
  if (modus != MODUS_WIE_BISHER) return static_cast<mode_t>(modus);
  struct stat s;
  if (::stat(pfad.c_str(), &s) == 0 && S_ISREG(s.st_mode))
    return s.st_mode & 0777;
  // Reading the umask means setting it; the program has a single thread.
  const mode_t maske = ::umask(0);
  ::umask(maske);
  return 0666 & ~maske;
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
                                         unsigned modus) {
  std::string vorlage = pfad + ".XXXXXX";
  std::vector<char> name(vorlage.begin(), vorlage.end());
  name.push_back('\0');
  int d = mkstemp(name.data());
  if (d < 0) return ersetzung::NICHT_ANGELEGT;
  bool gut = fchmod(d, modus_fuer(pfad, modus)) == 0;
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
  if (gut && fsync(d) != 0) gut = false;
  if (::close(d) != 0) gut = false;
  if (!gut) {
    ::unlink(name.data());
    return ersetzung::UNVOLLSTAENDIG;
  }
  if (::rename(name.data(), pfad.c_str()) != 0) {
    ::unlink(name.data());
    return ersetzung::NICHT_ANGELEGT;
  }
  return ersetzung::ERSETZT;
}

bool PLATTFORM_DATEI_ERSETZEN(const std::string& pfad, std::string_view inhalt,
                              unsigned modus) {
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

int PLATTFORM_ANHAENGEN_OEFFNEN(const std::string& pfad) {
  return ::open(pfad.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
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
