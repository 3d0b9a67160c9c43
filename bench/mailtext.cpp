// An approximation of the rating text that the mail reader builds, for the
// benchmark only: the body lines as they stand, then the From and Subject
// values, cut at 32767 bytes. There is no MIME decoding and no HTML removal;
// only lines that are plainly base64 (one long run of its alphabet) are left
// out, so that encoded attachments do not flood the base with random words
// the real reader would never produce.
#include "bench/mailtext.h"

#include <string_view>

#include "include/text.h"

namespace kolvenix {

namespace {

bool BASE64_ZEILE(std::string_view z) {
  if (z.size() < 60) return false;
  for (unsigned char c : z) {
    bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
              (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
    if (!ok) return false;
  }
  return true;
}

bool FELD(std::string_view zeile, std::string_view name, std::string& wert) {
  if (zeile.size() <= name.size() || zeile[name.size()] != ':') return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = zeile[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != name[i]) return false;
  }
  std::string_view rest = zeile.substr(name.size() + 1);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
    rest.remove_prefix(1);
  wert.assign(rest);
  return true;
}

}  // namespace

std::string BENCH_BEWERTUNGSTEXT(const std::string& mail) {
  std::string text, von, betreff;
  text.reserve(4096);
  std::string* letztes = nullptr;  // the header value a folded line continues
  bool im_kopf = true;
  std::size_t pos = 0;
  while (pos < mail.size()) {
    std::size_t ende = mail.find('\n', pos);
    if (ende == std::string::npos) ende = mail.size();
    std::string_view zeile(mail.data() + pos, ende - pos);
    pos = ende + 1;
    if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
    if (im_kopf) {
      if (zeile.empty()) {
        im_kopf = false;
      } else if (zeile.front() == ' ' || zeile.front() == '\t') {
        if (letztes != nullptr) letztes->append(zeile);
      } else if (FELD(zeile, "from", von)) {
        letztes = &von;
      } else if (FELD(zeile, "subject", betreff)) {
        letztes = &betreff;
      } else {
        letztes = nullptr;
      }
      continue;
    }
    if (text.size() >= LAENGE_BEWERTUNGSTEXT) break;
    if (BASE64_ZEILE(zeile)) continue;
    ANHAENGEN(text, zeile, LAENGE_BEWERTUNGSTEXT);
    ANHAENGEN(text, " ", LAENGE_BEWERTUNGSTEXT);
  }
  // The per-mail loop appends the sender and the subject after the parts,
  // each after one blank; a trailing blank ends the last word.
  ANHAENGEN(text, " ", LAENGE_BEWERTUNGSTEXT);
  ANHAENGEN(text, von, LAENGE_BEWERTUNGSTEXT);
  ANHAENGEN(text, " ", LAENGE_BEWERTUNGSTEXT);
  ANHAENGEN(text, betreff, LAENGE_BEWERTUNGSTEXT);
  ANHAENGEN(text, " ", LAENGE_BEWERTUNGSTEXT);
  return text;
}

}  // namespace kolvenix
