// The settings of the cycle and the values that the settings reader sets.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "include/gemeinsam.h"

namespace kolvenix {

// The state of the settings before the file is read.
void setzen_vorgaben();
// Replaces each limit that is -1 (no value) by its default from the size of
// the word-base file; the others stay as they are.
void SETZEN_GRENZEN(int32_t& a, int32_t& l, int32_t& u, int32_t& o);

// The parameter file named by the command line ("kolvenix.prm" when it is
// empty), the same for reading and writing.
std::string parameterdatei(const std::string& KOMMANDOZEILE);
// RC 0 when the settings file (the default one too) is usable: checked as
// the file a rewrite would write, the end of its links. RC_FEHLSCHLAG, with
// the message shown on the screen, when the name is empty, ends with "/",
// is longer than the name the program keeps, or is, as given or at the end
// of its links, of a rewrite's temporary form or something that exists and
// is no regular file (a folder, a FIFO, a device, a socket).
// Also RC_FEHLSCHLAG, with the message, when the file is (links followed,
// compared as a file, not by its spelling) the language file or its cache,
// or one of the program's files in the data folder of the default v=.
void PRUEFEN_PARAMETERDATEI(const std::string& KOMMANDOZEILE, int32_t& RC);
// Once the data folder is known: RC_FEHLSCHLAG, with the message, when the
// settings file is one of the program's files there (the word base and its
// backup, the known-mail file, the lock, the mail counter, the log index, a
// daily log, a pair list) or the language file or its cache; RC 0 else.
void PRUEFEN_EIGENE_DATEIEN(const std::string& KOMMANDOZEILE, int32_t& RC);
// The question of both checks without their message, for the rewrite at the
// cycle's end: whether the settings file is now, as a file, one of the
// program's files of the current folder or of the data folder, a link
// having come to lead there since the start.
bool einstellungsdatei_ist_eigene(const std::string& KOMMANDOZEILE);

// Once the file is read the data folder is checked: a name longer than the
// program keeps, or a settings file that is one of the program's files
// (PRUEFEN_EIGENE_DATEIEN), ends the reading with RC_FEHLSCHLAG and its
// message, before anything is written or asked. `ordner_nehmen`, when given,
// is called next, before anything in that folder is looked at; an RC it sets
// other than 0 ends the reading with that RC. `eingegeben`, when given, is
// set when a setting was typed at a question, not only corrected.
void EINLESEN_PARAMETER(const std::string& KOMMANDOZEILE,
                        bool& PARAMETER_GEAENDERT, int32_t& RC,
                        void (*ordner_nehmen)(int32_t& RC) = nullptr,
                        bool* eingegeben = nullptr);
// RC 1, after message 109, when the file could not be written. A settings
// file that is a symbolic link is written through it: the link stays, its
// target gets the text; a link that leads nowhere (a loop) is not written.
void SCHREIBEN_PARAMETER(const std::string& KOMMANDOZEILE, int32_t& RC);

}  // namespace kolvenix
