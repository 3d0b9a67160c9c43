// Reading a mail's header.
#pragma once
#include <cstdint>
#include <string>

namespace kolvenix {

// Reads the header of mail `nummer` (the file of the simulation folder at
// that position, or the server's reply to TOP nummer 50). Result 0 header
// read, 1 error, 3 the mail ended inside the header, 7 time-out. A boundary
// found comes back as "--" + boundary and has been pushed.
void LESEN_MAILKOPF(int32_t nummer, std::string& boundary, int32_t& RC);

}  // namespace kolvenix
