// The list of mail numbers typed at the action menu for another look.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kolvenix {

// Last in, first out: back() is the top, the next number to take. After an
// accepted answer it holds the numbers of that answer, the first typed on
// top. It lives for the whole process.
extern std::vector<int32_t> AUSGEWAEHLTE_NUMMERN;

// Checks an answer (blanks at both ends already removed) against the number
// grammar: numbers of at most five digits from 1 to `hoechste`, separated by
// blanks. True: AUSGEWAEHLTE_NUMMERN holds them. False: one message has been
// shown and the list is empty.
bool GUELTIGE_NUMMERN(const std::string& antwort, int32_t hoechste);

}  // namespace kolvenix
