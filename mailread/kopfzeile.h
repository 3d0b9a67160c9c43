// The analysis of one line of a mail's top-level header.
#pragma once
#include <cstdint>
#include <string>

namespace kolvenix {

// Recognises From, To, Subject, Date, X-Spam-Status (x=spamassassin),
// Content-Type and Content-Transfer-Encoding with their continuation lines,
// matches the line against the pair lists and copies the y= fields into the
// rating text. RC is always 0.
void UNTERSUCHEN_MAILKOPFZEILE(const std::string& zeile, std::string& boundary,
                               int32_t& RC);

}  // namespace kolvenix
