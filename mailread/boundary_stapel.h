// The stack of the multipart delimiters that are open while a mail is read.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "include/records.h"

namespace kolvenix {

// One area for the whole mailbox session. The elements are linked by their
// offsets inside the area, so a grown area is a plain copy of the old one.
struct BOUNDARY_STAPEL_SATZ {
  int32_t KOPF = 0;            // offset of the newest element, 0 = empty
  int32_t GEBIETSGROESSE = 0;  // bytes of GEBIET
  std::vector<unsigned char> GEBIET;
};

extern std::unique_ptr<BOUNDARY_STAPEL_SATZ> BOUNDARY_STAPEL;
extern int32_t BOUNDARY_GEBIETSGROESSE;  // size of the last creation or growth

// The area never grows past this size.
constexpr int32_t BOUNDARY_GEBIET_GRENZE = 32767;
constexpr int32_t BOUNDARY_GEBIET_SCHRITT = 1000;

// Creates the record of a mailbox session (the previous one is freed):
// area of 1000 bytes, empty.
void ANLEGEN_BOUNDARY_STAPEL();

// Empties the stack for the next mail; the area keeps its size.
void LEEREN_BOUNDARY_STAPEL();

// Pushes a delimiter ("--" + boundary). RC 1 when the area cannot grow any
// further: then nothing is pushed (the caller reads the part as one that
// declared no boundary).
void MERKEN_BOUNDARY(const std::string& boundary, int32_t& RC);

// Classifies a body line that begins with "--" against the open levels,
// innermost first; pops the innermost level for ENDBOUNDARY_GEFUNDEN and
// BOUNDARY_UEBERSCHLAGEN. RC is always 0.
void VERGLEICHEN_BOUNDARY(const std::string& zeile, BOUNDARY_ZUSTAND& zustand,
                          int32_t& RC);

// After BOUNDARY_UEBERSCHLAGEN the line that caused it is still needed by the
// outer level: it classifies that line again against the stack as it now
// stands (GEFUNDEN when it opens this level's next part, UEBERSCHLAGEN when
// it belongs further out, which pops this level too).
void VERGLEICHEN_LETZTE_BOUNDARY(BOUNDARY_ZUSTAND& zustand, int32_t& RC);

// Number of open levels.
int32_t BOUNDARY_TIEFE();

}  // namespace kolvenix
