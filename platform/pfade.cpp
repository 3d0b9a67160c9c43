#include "platform/pfade.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kolvenix {

namespace {

// As many links as the kernel follows in one path before it says ELOOP.
constexpr int HOECHSTENS_LINKS = 40;

}  // namespace

bool PLATTFORM_LINKZIEL(const std::string& pfad, std::string& ziel) {
  std::string name = pfad;
  for (int i = 0; i <= HOECHSTENS_LINKS; ++i) {
    struct stat s;
    // A missing name, or one that cannot be looked at, is the end of the
    // chain; writing it is what fails then, with the writer's message.
    if (::lstat(name.c_str(), &s) != 0 || !S_ISLNK(s.st_mode)) {
      ziel = name;
      return true;
    }
    char inhalt[PATH_MAX];
    const ssize_t n = ::readlink(name.c_str(), inhalt, sizeof inhalt);
    if (n <= 0 || static_cast<std::size_t>(n) >= sizeof inhalt) return false;
    const std::string weiter(inhalt, static_cast<std::size_t>(n));
    name = weiter[0] == '/' ? weiter : std::string(ordner_von(name)) + weiter;
  }
  return false;
}

dateikennung PLATTFORM_DATEIKENNUNG(const std::string& pfad) {
  dateikennung k;
  struct stat s;
  if (::stat(pfad.c_str(), &s) == 0) {
    k.vorhanden = true;
    k.geraet = static_cast<uint64_t>(s.st_dev);
    k.knoten = static_cast<uint64_t>(s.st_ino);
  }
  const std::string ordner(ordner_von(pfad));
  char aufgeloest[PATH_MAX];
  if (::realpath(ordner.empty() ? "." : ordner.c_str(), aufgeloest) != nullptr) {
    k.pfad = aufgeloest;
    if (k.pfad.back() != '/') k.pfad += '/';
    k.pfad += name_von(pfad);
    return k;
  }
  // A folder that cannot be resolved (missing, or not to be searched) holds
  // no file of the program's that could be written; the path as given, made
  // absolute, still tells equal spellings apart from the rest.
  k.pfad = pfad;
  if (pfad.empty() || pfad[0] != '/') {
    char hier[PATH_MAX];
    if (::getcwd(hier, sizeof hier) != nullptr) k.pfad = std::string(hier) + "/" + pfad;
  }
  return k;
}

bool PLATTFORM_DIESELBE_DATEI(const dateikennung& a, const dateikennung& b) {
  if (a.vorhanden && b.vorhanden && a.geraet == b.geraet && a.knoten == b.knoten) return true;
  return a.pfad == b.pfad;
}

}  // namespace kolvenix
