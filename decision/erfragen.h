// The decision on one rated mail: by a pair-list hit, the simulation mode,
// the thresholds with the outside filter's verdict, or the user's answer.
#pragma once
#include <cstdint>
#include <string_view>

#include "include/records.h"

namespace kolvenix {

// Colours of the mail display: automatic decisions on a coloured background,
// proposals in bright colours on black.
inline constexpr std::string_view FARBE_GUT = "\x1b[30;5;42m";              // black on green
inline constexpr std::string_view FARBE_SPAM = "\x1b[1;37;5;41m";           // white on red
inline constexpr std::string_view FARBE_UNENTSCHIEDEN = "\x1b[30;5;47m";    // black on white
inline constexpr std::string_view FARBE_GRUEN = "\x1b[1;32;40m";            // green on black
inline constexpr std::string_view FARBE_ROT = "\x1b[1;31;40m";              // red on black
inline constexpr std::string_view FARBE_GRUEN_AUF_SPAM = "\x1b[1;32;5;41m";
inline constexpr std::string_view FARBE_ROT_AUF_UNENTSCHIEDEN = "\x1b[1;31;5;47m";
inline constexpr std::string_view FARBE_GRUEN_AUF_UNENTSCHIEDEN = "\x1b[1;32;5;47m";

// Decides mail `nummer` (its entry in KENNUNGEN must exist), shows it and
// asks when needed, sets the entry's MERKER and adds 1 to the counter of
// that status. The word list and the probabilities come from the rating;
// SUMMWAHRSCH is not used. RC is always 0. End of input at the question
// ends the program, so a mail is never judged without an answer.
void ERFRAGEN(int32_t nummer, const wort_wahrsch_feld& WORT_WAHRSCH,
              const wort_liste_feld& WORT_LISTE, float SPAMWAHRSCH,
              float SUMMWAHRSCH, bool ALLE_ERFRAGEN, bool NEU_BEWERTEN,
              ENTSCHEIDUNG& entscheidung, int32_t& RC);

}  // namespace kolvenix
