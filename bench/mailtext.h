// The rating text that the benchmark feeds to the word base for one mail.
#pragma once
#include <string>

namespace kolvenix {

// `mail` is the whole file of one mail (header, empty line, body).
std::string BENCH_BEWERTUNGSTEXT(const std::string& mail);

}  // namespace kolvenix
