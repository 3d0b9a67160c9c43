// The walk over the parts of a multipart body, and the reader that drops the
// rest of a mail.
#pragma once
#include <cstdint>
#include <string>

#include "include/records.h"

namespace kolvenix {

// Deeper multiparts are read as parts of their own media type (not text),
// which also bounds the recursion of the walk.
constexpr int32_t HOECHSTE_VERSCHACHTELUNG = 64;

// One multipart level whose delimiter is on top of the boundary stack.
// Result 0: the level ended at a delimiter line (zustand ENDBOUNDARY_GEFUNDEN
// or BOUNDARY_UEBERSCHLAGEN); 1 error, 3 the mail's lines ended, 7 time-out.
void LESEN_ALLE_TEILE(const std::string& boundary, BOUNDARY_ZUSTAND& zustand,
                      int32_t& RC);
// Reads and drops the remaining lines: 3 at the end (the normal case), 1, 7.
void ZUENDE_LESEN(int32_t& RC);

}  // namespace kolvenix
