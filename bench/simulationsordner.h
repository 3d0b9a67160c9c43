// A folder of mails, one per file, made readable for the mail reader in
// simulation mode: the reader opens <data folder>mail/<name>, so a temporary
// data folder gets a link "mail" to the given folder. Used by the benchmark
// and by the corpus reading driver.
#pragma once
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "console/konsole.h"
#include "mailread/boundary_stapel.h"
#include "platform/dateien.h"
#include "startup/parameter.h"

namespace kolvenix {

class SIMULATIONSORDNER {
 public:
  SIMULATIONSORDNER() = default;
  SIMULATIONSORDNER(const SIMULATIONSORDNER&) = delete;
  SIMULATIONSORDNER& operator=(const SIMULATIONSORDNER&) = delete;
  ~SIMULATIONSORDNER() {
    std::error_code f;
    if (!datenordner_.empty()) std::filesystem::remove_all(datenordner_, f);
  }

  // False when the folder cannot be listed or the link cannot be made.
  bool EINRICHTEN(const std::string& ordner) {
    namespace fs = std::filesystem;
    std::error_code f;
    std::vector<std::string> namen;
    if (!PLATTFORM_ORDNER_LISTEN(ordner, namen)) return false;
    SIMULATIONSDATEIEN.clear();
    for (const auto& n : namen)
      if (!n.empty() && n[0] != '.') SIMULATIONSDATEIEN.push_back(n);
    const fs::path quelle = fs::absolute(ordner, f);
    if (f) return false;
    std::random_device zufall;
    datenordner_ = fs::temp_directory_path(f) /
                   ("kolvenix-sim-" + std::to_string(zufall()) + std::to_string(zufall()));
    if (f || !fs::create_directory(datenordner_, f)) return false;
    fs::create_directory_symlink(quelle, datenordner_ / "mail", f);
    if (f) return false;
    PARAMETER.DATENVERZEICHNIS = datenordner_.string() + "/";
    SIMULATION = true;
    MODUSZEICHEN = ' ';
    // No pages and no prompts: nobody answers them here.
    SEITENZEILEN = INT32_MAX;
    RESTZEILEN = INT32_MAX;
    anlegen_boundary_stapel();
    return true;
  }

  int32_t ANZAHL() const { return static_cast<int32_t>(SIMULATIONSDATEIEN.size()); }

 private:
  std::filesystem::path datenordner_;
};

}  // namespace kolvenix
