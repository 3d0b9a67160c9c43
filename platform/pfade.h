// Names as files: where a name leads once its links are followed, and
// whether two names stand for one file.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace kolvenix {

// The two parts of a name: its folder with the "/" that ends it ("" for a
// name without one), and its last name. Every split of a path is this one.
inline std::string_view ordner_von(std::string_view pfad) {
  const std::size_t schnitt = pfad.rfind('/');
  return schnitt == std::string_view::npos ? std::string_view() : pfad.substr(0, schnitt + 1);
}
inline std::string_view name_von(std::string_view pfad) {
  const std::size_t schnitt = pfad.rfind('/');
  return schnitt == std::string_view::npos ? pfad : pfad.substr(schnitt + 1);
}

// The name a rewrite of `pfad` has to replace so that a symbolic link of
// that name stays a link and its target gets the new text: `pfad` itself
// when it is no link (a missing name included), otherwise the end of its
// chain of links, a relative one taken from its link's folder; the end may
// be missing. False for a loop or a chain too long to follow: no name may
// be written then.
bool PLATTFORM_LINKZIEL(const std::string& pfad, std::string& ziel);

// What a name stands for as a file: the device and inode of what it names,
// links followed, when that exists; and always its path with the folder
// resolved (every link, "." and ".." of it) and the last name as it is.
struct dateikennung {
  bool vorhanden = false;
  uint64_t geraet = 0;
  uint64_t knoten = 0;
  std::string pfad;
};
dateikennung PLATTFORM_DATEIKENNUNG(const std::string& pfad);
// One file: the same device and inode, or, where either is missing, the
// same resolved path.
bool PLATTFORM_DIESELBE_DATEI(const dateikennung& a, const dateikennung& b);

}  // namespace kolvenix
