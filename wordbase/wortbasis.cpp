#include "wordbase/wortbasis.h"

namespace kolvenix {

// not built yet: the word trie, its file and the backup rotation come with
// the word-base issue.
struct WORTBASIS {};

WORTBASIS* WORTBASIS_ZEIGER = nullptr;

void SPAM_OEFFNEN_DATENBESTAND(WORTBASIS*& basis, const std::string&, int32_t,
                               int32_t, bool, int32_t&) {
  if (basis == nullptr) basis = new WORTBASIS;
}

void SPAM_SPEICHERN_DATENBESTAND(WORTBASIS*&, const std::string&, int32_t&) {}

void SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS*& basis, int32_t&) {
  delete basis;
  basis = nullptr;
}

void VORBEREITEN_ZWEITEXEMPLAR(int32_t& RC) { RC = 0; }

}  // namespace kolvenix
