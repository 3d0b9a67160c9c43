// The raw lines of a mail kept as a file of the folder "mail", named by the
// day and the day's counter, which the counter file "kolvenix.n" carries
// from one save to the next.
#pragma once
#include <cstdint>
#include <string_view>

namespace kolvenix {

// Writes the lines of ROHZEILEN as a new file "mail/YYYYMMDD.nnn" (from the
// 1000th of a day "mail/YYYYMMDD._nnnn") of the data folder, the date being
// that of STARTZEIT; an existing file is never replaced: a name that is
// taken moves the counter on. Rewrites the counter file and deletes the
// saved mails of days more than b= days old. A file that cannot be written
// gets a message. RC is neither read nor written.
void ABSPEICHERN_FRAGMENT(int32_t& RC);

// How many saves of ABSPEICHERN_FRAGMENT have failed (a saved mail or the
// counter file not written) since the program started: a caller compares
// the count before and after its work.
int32_t fehlgeschlagene_ablagen();

// True for the name of a saved mail in its folder ("20250131.001",
// "20250131._1000").
bool abgelegter_mailname(std::string_view name);

}  // namespace kolvenix
