// The per-mail table of a session from the server's unique-id list, merged
// with the known-mail file "kolvenix.srv", and the rewrite of that file.
#pragma once
#include <cstdint>

namespace kolvenix {

// Builds KENNUNGEN with `anzahl` entries (at least 1), fills the ids from
// UIDL and merges the known-mail file. RC 0 table built; 1 simulation mode,
// an error of the exchange or a bad line; 2 an over-long reply; 7 time-out.
// The table has `anzahl` entries in every case.
void HOLEN_KENNUNGEN(int32_t anzahl, int32_t& RC);
// Rewrites the known-mail file from KENNUNGEN; RC is never changed.
void ERZEUGEN_SRVDATEI(int32_t& RC);

}  // namespace kolvenix
