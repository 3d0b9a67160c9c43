// Decoding one encoded word ("=?charset?Q|B?text?=") of a header value.
#pragma once
#include <string>

namespace kolvenix {

// Replaces a well-formed ISO-8859-1 word in the Q or B encoding by its
// decoded bytes (at most 100) and sets `umgewandelt`; any other word stays
// exactly as it was and `umgewandelt` is cleared.
void UMWANDELN_ENCODED_WORD(std::string& wort, bool& umgewandelt);

}  // namespace kolvenix
