#include "mailread/rumpf.h"

#include "console/meldung.h"
#include "include/text.h"
#include "mailread/boundary_stapel.h"
#include "mailread/html.h"
#include "mailread/lesezustand.h"
#include "mailread/mailzeile.h"

namespace kolvenix {

std::string BASE64_REST;

namespace {

constexpr std::size_t LAENGE_BASE64_ARBEIT = 200;

// Value of a base64 character, -1 outside the alphabet. "=" counts 61: its
// meaning as padding comes only from its place in the group.
int base64_wert(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  if (c == '=') return 61;
  return -1;
}

int hex_wert(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Two hex digits into one byte. RC 0 for a valid pair; 2 when a character is
// no hex digit (the byte is then not written).
void U_X2C(std::string_view paar, char& byte, int32_t& RC) {
  mit_fehlerbehandlung(5690, [&] {
    RC = 0;
    int hoch = paar.size() > 0 ? hex_wert(static_cast<unsigned char>(paar[0])) : -1;
    int tief = paar.size() > 1 ? hex_wert(static_cast<unsigned char>(paar[1])) : -1;
    if (hoch < 0 || tief < 0) {
      RC = 2;
      return;
    }
    byte = static_cast<char>(hoch * 16 + tief);
  });
}

}  // namespace

void U_DEBASE64(std::string_view gruppe, std::string& bytes, int32_t& RC) {
  mit_fehlerbehandlung(5784, [&] {
    RC = 0;
    bytes.clear();
    if (gruppe.size() < 4) return;
    int w[4];
    for (int i = 0; i < 4; ++i) {
      w[i] = base64_wert(static_cast<unsigned char>(gruppe[i]));
      if (w[i] < 0) return;
    }
    uint32_t bits = (static_cast<uint32_t>(w[0]) << 18) |
                    (static_cast<uint32_t>(w[1]) << 12) |
                    (static_cast<uint32_t>(w[2]) << 6) | static_cast<uint32_t>(w[3]);
    bytes.push_back(static_cast<char>((bits >> 16) & 0xFF));
    if (gruppe[2] == '=') return;
    bytes.push_back(static_cast<char>((bits >> 8) & 0xFF));
    if (gruppe[3] == '=') return;
    bytes.push_back(static_cast<char>(bits & 0xFF));
  });
}

void UMWANDELN_QUOTED_PRINTABLE(std::string_view zeile, std::string& dekodiert,
                                std::size_t hoechstens, int32_t& RC) {
  mit_fehlerbehandlung(5648, [&] {
    spur_zeile(">>> Umwandeln_quoted_printable:");
    const spur_ausgang ausgang("<<< Umwandeln_quoted_printable: ", RC);
    RC = 0;
    dekodiert.clear();
    std::size_t pos = 0;
    while (pos < zeile.size()) {
      std::size_t gleichzeichen = zeile.find('=', pos);
      if (gleichzeichen == std::string_view::npos) {
        anhaengen(dekodiert, zeile.substr(pos), hoechstens);
        break;
      }
      anhaengen(dekodiert, zeile.substr(pos, gleichzeichen - pos), hoechstens);
      // A truncated escape at the end of the line is dropped.
      if (zeile.size() - gleichzeichen - 1 < 2) break;
      char byte = 0;
      int32_t paar_rc = 0;
      U_X2C(zeile.substr(gleichzeichen + 1, 2), byte, paar_rc);
      if (paar_rc != 0) {
        // Not an escape: the "=" is text, and what follows it is scanned
        // afresh, so a mail with a stray "=" keeps all of its words.
        anhaengen(dekodiert, "=", hoechstens);
        pos = gleichzeichen + 1;
        continue;
      }
      anhaengen(dekodiert, std::string_view(&byte, 1), hoechstens);
      pos = gleichzeichen + 3;
    }
  });
}

void UMWANDELN_BASE64(std::string_view zeile, std::string& dekodiert,
                      std::size_t hoechstens, int32_t& RC) {
  mit_fehlerbehandlung(5715, [&] {
    spur_zeile(">>> Umwandeln_base64:");
    const spur_ausgang ausgang("<<< Umwandeln_base64: ", RC);
    RC = 0;
    dekodiert.clear();
    std::string arbeit = gekuerzt(BASE64_REST, 3);
    anhaengen(arbeit, zeile, LAENGE_BASE64_ARBEIT);
    BASE64_REST.clear();
    std::size_t pos = 0;
    std::string bytes;
    int32_t gruppe_rc = 0;
    for (; arbeit.size() - pos >= 4; pos += 4) {
      U_DEBASE64(std::string_view(arbeit).substr(pos, 4), bytes, gruppe_rc);
      anhaengen(dekodiert, bytes, hoechstens);
    }
    BASE64_REST = arbeit.substr(pos);
  });
}

void LESEN_RUMPF(BOUNDARY_ZUSTAND& zustand, int32_t& RC) {
  mit_fehlerbehandlung(3960, [&] {
    spur_zeile("\x10\x10\x10 Lesen_rumpf:");
    const spur_ausgang ausgang("<<< Lesen_rumpf: ", RC);
    RC = 0;
    std::string teiltext;
    BASE64_REST.clear();
    // The mail header always pushes a level; the defaults only keep an
    // empty stack from being read.
    const std::string typ =
        CONTENT_TYPE.empty() ? std::string(VORGABE_CONTENT_TYPE) : CONTENT_TYPE.back();
    const std::string kodierung = CONTENT_TRANSFER_ENCODING.empty()
                                      ? std::string(VORGABE_TRANSFER_ENCODING)
                                      : CONTENT_TRANSFER_ENCODING.back();
    const bool ist_html = gleich(typ, "text/html");
    const bool ist_text = typ.compare(0, 4, "text") == 0;
    const bool ist_qp = gleich(kodierung, "quoted-printable");
    const bool ist_base64 = gleich(kodierung, "base64");
    if (!ist_text) spur_mailtext("KEIN TEXT (", typ, ")!");

    std::string zeile;
    std::string dekodiert;
    for (;;) {
      int32_t ergebnis = 0;
      holen_mailzeile(zeile, 4001, 4008, 4012, ergebnis);
      if (ergebnis == ERGEBNIS_FEHLER) {
        // A part that could not be read to its end adds nothing.
        RC = ergebnis;
        return;
      }
      if (ergebnis != ERGEBNIS_OK) {
        RC = ergebnis;  // the end (3) or a time-out (7)
        break;
      }

      if (zeile.size() >= 2 && zeile[0] == '-' && zeile[1] == '-') {
        int32_t vergleich_rc = 0;  // always 0
        VERGLEICHEN_BOUNDARY(zeile, zustand, vergleich_rc);
        if (zustand == BOUNDARY_ZUSTAND::BOUNDARY_GEFUNDEN ||
            zustand == BOUNDARY_ZUSTAND::ENDBOUNDARY_GEFUNDEN ||
            zustand == BOUNDARY_ZUSTAND::BOUNDARY_UEBERSCHLAGEN) {
          RC = 0;
          break;
        }
        if (zustand != BOUNDARY_ZUSTAND::KEINE_BOUNDARY_GEFUNDEN) ABBRUCHFEHLER(4030);
      }

      // Other parts are still read to their boundary, counted and kept.
      if (!ist_text) continue;

      int32_t dekoder_rc = 0;  // always 0 for both decoders
      if (ist_qp) {
        // A soft line break joins this line to the next without a blank.
        const bool weich = !zeile.empty() && zeile.back() == '=';
        if (weich) zeile.pop_back();
        UMWANDELN_QUOTED_PRINTABLE(zeile, dekodiert, LAENGE_POP3_ZEILE, dekoder_rc);
        anhaengen(teiltext, dekodiert, LAENGE_BEWERTUNGSTEXT);
        if (!weich) anhaengen(teiltext, " ", LAENGE_BEWERTUNGSTEXT);
        spur_mailtext("~~~ QP: <", dekodiert, ">");
      } else if (ist_base64) {
        UMWANDELN_BASE64(zeile, dekodiert, LAENGE_POP3_ZEILE, dekoder_rc);
        anhaengen(teiltext, dekodiert, LAENGE_BEWERTUNGSTEXT);
        spur_mailtext("~~~ 64: <", dekodiert, ">");
      } else {
        anhaengen(teiltext, " ", LAENGE_BEWERTUNGSTEXT);
        anhaengen(teiltext, zeile, LAENGE_BEWERTUNGSTEXT);
        spur_mailtext("~~~ <", zeile, ">");
      }
    }

    // Tags may span lines, so the HTML is removed from the whole part once.
    if (ist_html) ENTFERNEN_HTMLMURKS(teiltext);
    anhaengen(BEWERTUNGSTEXT, teiltext, LAENGE_BEWERTUNGSTEXT);
  });
}

}  // namespace kolvenix
