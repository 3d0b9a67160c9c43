// One pass over the mails of the session.
#pragma once
#include <cstdint>
#include <string_view>

namespace kolvenix {

// The mark line of a mail kept from an earlier run: green on white for a
// good one, red on white for spam.
inline constexpr std::string_view FARBE_GUT_GESPEICHERT = "\x1b[32;5;47m";
inline constexpr std::string_view FARBE_SPAM_GESPEICHERT = "\x1b[1;31;5;47m";
// The marks "<Plus>" and "<Minus>" of a mail decided by a pair list.
inline constexpr std::string_view FARBE_PLUS = "\x1b[1;32m";
inline constexpr std::string_view FARBE_MINUS = "\x1b[1;31m";

// Runs one pass over mails 1 to `anzahl`, or with NEU_BEWERTEN over the
// numbers of AUSGEWAEHLTE_NUMMERN: a mail judged in an earlier run is only
// counted and shown by its stored lines; every other mail is read, rated,
// decided, learned or marked, and with n=1 its raw lines are saved when it
// was not learned. RC 0 at the end of the pass, at a stop request or when
// the chosen numbers ran out; 1 after a mail could not be read; else the
// code of the step that failed.
void ANSCHAUEN_MAILS(int32_t anzahl, bool& ALLE_ERFRAGEN, bool& NEU_BEWERTEN,
                     int32_t& RC);

// The separator line at the head of each mail shown: the number, a blank and
// 60 "=", white, to screen and log.
void START_STREIFEN(int32_t nummer);

}  // namespace kolvenix
