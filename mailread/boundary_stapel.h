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
struct boundary_stapel_satz {
  int32_t kopf = 0;            // offset of the newest element, 0 = empty
  int32_t gebietsgroesse = 0;  // bytes of gebiet
  std::vector<unsigned char> gebiet;
};

extern std::unique_ptr<boundary_stapel_satz> BOUNDARY_STAPEL;
extern int32_t BOUNDARY_GEBIETSGROESSE;  // size of the last creation or growth

// The area never grows past this size.
constexpr int32_t BOUNDARY_GEBIET_GRENZE = 32767;
constexpr int32_t BOUNDARY_GEBIET_SCHRITT = 1000;

// Creates the record of a mailbox session (the previous one is freed):
// area of 1000 bytes, empty.
void anlegen_boundary_stapel();

// Empties the stack for the next mail; the area keeps its size.
void leeren_boundary_stapel();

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
void vergleichen_letzte_boundary(BOUNDARY_ZUSTAND& zustand, int32_t& RC);

// Number of open levels.
int32_t boundary_tiefe();

}  // namespace kolvenix
