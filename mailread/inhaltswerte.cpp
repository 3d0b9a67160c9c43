#include "mailread/inhaltswerte.h"

#include <algorithm>
#include <string_view>

#include "console/meldung.h"
#include "include/text.h"
#include "mailread/lesezustand.h"

namespace kolvenix {

namespace {

constexpr std::size_t npos = std::string_view::npos;

std::string tiefe() { return dezimaltext(static_cast<int64_t>(CHARSET.size())); }

// The stacks hold a level whenever a header is read; a caller that did not
// push one gets one, so a value never lands nowhere.
void ebene_sichern() {
  if (CHARSET.empty()) CHARSET.emplace_back(VORGABE_CHARSET);
  if (CONTENT_TRANSFER_ENCODING.empty())
    CONTENT_TRANSFER_ENCODING.emplace_back(VORGABE_TRANSFER_ENCODING);
  if (CONTENT_TYPE.empty()) CONTENT_TYPE.emplace_back(VORGABE_CONTENT_TYPE);
}

// The value after the first ":" up to the next ";": [c, s).
void wertgrenzen(std::string_view kopie, std::size_t& c, std::size_t& s) {
  std::size_t doppelpunkt = kopie.find(':');
  c = doppelpunkt == npos ? kopie.size() : doppelpunkt + 1;
  s = kopie.find(';', c);
  if (s == npos) s = kopie.size();
}

// The charset from "charset=" up to the next ";"; without "charset=" it is
// empty. Blanks and double quotes go from both ends.
std::string charset_aus(std::string_view teil) {
  std::size_t a = teil.find("charset=");
  std::size_t anfang = a == npos ? teil.size() : a + 8;
  std::size_t e = teil.find(';', anfang);
  if (e == npos) e = teil.size();
  std::string_view wert = teil.substr(anfang, e - anfang);
  wert = wert.substr(0, LAENGE_KOPFWERT);
  std::size_t l = wert.find_first_not_of(" \"");
  if (l == npos) return {};
  std::size_t r = wert.find_last_not_of(" \"");
  return std::string(wert.substr(l, r - l + 1));
}

void charset_setzen(std::string_view teil) {
  CHARSET.back() = charset_aus(teil);
  if (!CHARSET.back().empty())
    spur_mailtext("\x10\x10\x10 Charset " + tiefe() + ": <", CHARSET.back(), ">");
}

// The boundary value after "boundary=" at q, quoted or plain, as "--" + value.
void entnehmen_boundary(std::string_view zeile, std::size_t q,
                        std::string& boundary) {
  std::string_view roh = ohne_randblanks(zeile.substr(q + 9));
  std::string wert;
  if (!roh.empty() && roh[0] == '"') {
    std::size_t zu = roh.find('"', 1);
    if (zu != npos) {
      wert = std::string(roh.substr(1, zu - 1));
    } else {
      // No closing quote: everything after the quote, with the blanks that
      // the trim took away, one character shorter than the line.
      wert = std::string(roh.substr(1));
      if (zeile.size() > 1) wert.resize(std::max(wert.size(), zeile.size() - 1), ' ');
    }
  } else {
    wert = std::string(roh.substr(0, roh.find_first_of(" ;")));
  }
  zuweisen(boundary, wert, LAENGE_POP3_ZEILE);
  if (!boundary.empty()) boundary = gekuerzt("--" + boundary, LAENGE_POP3_ZEILE);
}

}  // namespace

void UNTERSUCHEN_CONTENT_TYPE_START(const std::string& zeile,
                                    const std::string& kopie,
                                    std::string& boundary) {
  mit_fehlerbehandlung(3156, [&] {
    spur_zeile(">>> Untersuchen_content_type_start:");
    const spur_ausgang ausgang("<<< Untersuchen_content_type_start");
    ebene_sichern();
    std::size_t c, s;
    wertgrenzen(kopie, c, s);
    std::string_view k(kopie);
    zuweisen(CONTENT_TYPE.back(), ohne_randblanks(k.substr(c, s - c)),
             LAENGE_KOPFWERT);
    std::string_view parameter = s < k.size() ? k.substr(s + 1) : std::string_view();
    spur_mailtext("\x10\x10\x10 Content-Type " + tiefe() + ": <",
                  CONTENT_TYPE.back(), ">");
    if (!nur_blanks(parameter)) {
      std::size_t q = k.find("boundary=");
      if (CONTENT_TYPE.back().compare(0, 9, "multipart") == 0 && q != npos)
        entnehmen_boundary(zeile, q, boundary);
      // Parameters without a charset leave the level without one.
      charset_setzen(parameter);
    }
  });
}

void UNTERSUCHEN_CONTENT_TYPE_FORT(const std::string& zeile,
                                   const std::string& kopie,
                                   std::string& boundary) {
  mit_fehlerbehandlung(3248, [&] {
    spur_zeile(">>> Untersuchen_content_type_fort:");
    const spur_ausgang ausgang("<<< Untersuchen_content_type_fort");
    ebene_sichern();
    // A charset once set, the default included, is kept.
    if (nur_blanks(CHARSET.back())) charset_setzen(kopie);
    std::size_t q = kopie.find("boundary=");
    if (CONTENT_TYPE.back().compare(0, 9, "multipart") == 0 && boundary.empty() &&
        q != npos)
      entnehmen_boundary(zeile, q, boundary);
  });
}

void UNTERSUCHEN_CONTENT_TRANSFER_START(const std::string&,
                                        const std::string& kopie) {
  mit_fehlerbehandlung(3216, [&] {
    spur_zeile(">>> Untersuchen_content_transfer_start:");
    const spur_ausgang ausgang("<<< Untersuchen_content_transfer_start");
    ebene_sichern();
    std::size_t c, s;
    wertgrenzen(kopie, c, s);
    zuweisen(CONTENT_TRANSFER_ENCODING.back(),
             ohne_randblanks(std::string_view(kopie).substr(c, s - c)),
             LAENGE_KOPFWERT);
    spur_mailtext("\x10\x10\x10 Content-transfer-encoding " + tiefe() + ": <",
                  CONTENT_TRANSFER_ENCODING.back(), ">");
  });
}

void UNTERSUCHEN_CONTENT_TRANSFER_FORT(const std::string&, const std::string&) {
  mit_fehlerbehandlung(3306, [&] {
    spur_zeile(">>> Untersuchen_content_transfer_fort:");
    const spur_ausgang ausgang("<<< Untersuchen_content_transfer_fort");
  });
}

}  // namespace kolvenix
