// The values of the Content-Type and Content-Transfer-Encoding fields of a
// header level: media type, charset, boundary and transfer encoding go into
// the top elements of the three stacks and the caller's boundary text.
#pragma once
#include <string>

namespace kolvenix {

// zeile: the line as received; kopie: its lower-case copy (kleine_kopie).
void UNTERSUCHEN_CONTENT_TYPE_START(const std::string& zeile,
                                    const std::string& kopie,
                                    std::string& boundary);
void UNTERSUCHEN_CONTENT_TYPE_FORT(const std::string& zeile,
                                   const std::string& kopie,
                                   std::string& boundary);
void UNTERSUCHEN_CONTENT_TRANSFER_START(const std::string& zeile,
                                        const std::string& kopie);
void UNTERSUCHEN_CONTENT_TRANSFER_FORT(const std::string& zeile,
                                       const std::string& kopie);

}  // namespace kolvenix
