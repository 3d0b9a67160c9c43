// File and folder helpers. None of them reports a failure by a message.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kolvenix {

int32_t DATEIGROESSE(const std::string& name);  // -1: cannot be opened
bool DATEI_VORHANDEN(const std::string& name);
// Renames ordner+alt to ordner+neu; an existing file of the new name is
// never replaced. True when the file was renamed.
bool UMBENENNEN_DATEI(const std::string& ordner, const std::string& alt,
                      const std::string& neu);
void LOESCHEN_DATEI(const std::string& pfad);
void ANLEGEN_ORDNER(const std::string& pfad);
// The regular files of a folder, sorted by name byte by byte; a folder
// without files leaves the list unchanged. RC is only ever set to 1.
void DS_ERFRAGEN_VERZEICHNIS(const std::string& ordner,
                             std::vector<std::string>& namen, int32_t& RC);

}  // namespace kolvenix
