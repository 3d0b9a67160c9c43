// The learned word base: open, save, close and the backup copy.
#pragma once
#include <cstdint>
#include <string>

namespace kolvenix {

struct WORTBASIS;
extern WORTBASIS* WORTBASIS_ZEIGER;  // null while no base is open

void SPAM_OEFFNEN_DATENBESTAND(WORTBASIS*& basis, const std::string& datei,
                               int32_t unterschwelle, int32_t oberschwelle,
                               bool ohne_rueckfrage, int32_t& RC);
void SPAM_SPEICHERN_DATENBESTAND(WORTBASIS*& basis, const std::string& datei,
                                 int32_t& RC);
void SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS*& basis, int32_t& RC);
void VORBEREITEN_ZWEITEXEMPLAR(int32_t& RC);

}  // namespace kolvenix
