#include "startup/chiffre.h"

#include "console/meldung.h"
#include "include/text.h"
#include "platform/uhr.h"

#ifndef KOLVENIX_SCHLUESSEL
#error "KOLVENIX_SCHLUESSEL must be set by the build (KOLVENIX_KEY)"
#endif

namespace kolvenix {

namespace {

// The alphabet: the 223 bytes 0x21 to 0xFF; a byte's position is its code
// minus 0x21, and every byte below has the position -1.
constexpr int32_t ALPHABET = 223;
constexpr int32_t ERSTES_ZEICHEN = 0x21;
constexpr std::size_t LAENGE_GEHEIMTEXT = 100;
// "p=" and the cipher text of n characters, which has n + 1, fill at most
// one line of 100.
constexpr std::size_t LAENGE_SPEICHERBAR = 97;

constexpr int32_t stelle(char zeichen) {
  int32_t code = static_cast<unsigned char>(zeichen);
  return code >= ERSTES_ZEICHEN ? code - ERSTES_ZEICHEN : -1;
}

constexpr int32_t rest(int64_t x) {
  int64_t r = x % ALPHABET;
  return static_cast<int32_t>(r < 0 ? r + ALPHABET : r);
}

constexpr char zeichen_an(int32_t position) {
  return static_cast<char>(static_cast<unsigned char>(position + ERSTES_ZEICHEN));
}

constexpr bool schluessel_gueltig(std::string_view s) {
  if (s.size() != 9) return false;
  for (char z : s)
    if (stelle(z) < 0) return false;
  return true;
}

static_assert(schluessel_gueltig(KOLVENIX_SCHLUESSEL),
              "KOLVENIX_KEY must be 9 characters, each from 0x21 to 0xFF");

// The first cipher position, drawn from the time of day read as the number
// HHMMSSmmm. Midnight itself (seed 0) simply draws position 0.
int32_t zufallsstelle(int64_t millisekunden_des_tages) {
  int64_t ms = millisekunden_des_tages % 86400000;
  if (ms < 0) ms += 86400000;
  int64_t stunden = ms / 3600000;
  int64_t minuten = ms / 60000 % 60;
  int64_t sekunden = ms / 1000 % 60;
  int64_t saat = ((stunden * 100 + minuten) * 100 + sekunden) * 1000 + ms % 1000;
  constexpr int64_t MODUL = 2147483647;
  int64_t w = saat * 950706376 % MODUL;
  // The whole part of w / MODUL * 223, exact in integers.
  return static_cast<int32_t>(w * ALPHABET / MODUL);
}

}  // namespace

const std::string SCHLUESSEL = KOLVENIX_SCHLUESSEL;

std::string ENCRYPT(std::string_view klartext, std::string_view schluessel,
                    int64_t millisekunden_des_tages) {
  return mit_fehlerbehandlung(5918, [&] {
    if (schluessel.empty()) throw laufzeitfehler(FEHLER_UEBERLAUF);
    const std::size_t K = schluessel.size();
    // Characters past the 99th would be cut from the cipher text anyway.
    klartext = klartext.substr(0, LAENGE_GEHEIMTEXT - 1);
    std::string geheim;
    int32_t c = rest(zufallsstelle(millisekunden_des_tages) +
                     static_cast<int64_t>(stelle(schluessel[0])));
    geheim += zeichen_an(c);
    int32_t vorzeichen = 1;
    for (std::size_t j = 2; j <= klartext.size() + 1; ++j) {
      c = rest(static_cast<int64_t>(vorzeichen) * c +
               stelle(schluessel[(j - 1) % K]) + stelle(klartext[j - 2]));
      geheim += zeichen_an(c);
      vorzeichen = -vorzeichen;
    }
    return geheim;
  });
}

std::string ENCRYPT(std::string_view klartext, std::string_view schluessel) {
  return ENCRYPT(klartext, schluessel, PLATTFORM_MILLISEKUNDEN_DES_TAGES());
}

std::string DECRYPT(std::string_view geheimtext, std::string_view schluessel) {
  return mit_fehlerbehandlung(5885, [&] {
    if (schluessel.empty()) throw laufzeitfehler(FEHLER_UEBERLAUF);
    const std::size_t K = schluessel.size();
    std::string ergebnis;
    int32_t vorher = 0;
    int32_t vorzeichen = -1;
    for (std::size_t j = 1; j <= geheimtext.size(); ++j) {
      int32_t c = stelle(geheimtext[j - 1]);
      int32_t p = rest(static_cast<int64_t>(c) - stelle(schluessel[(j - 1) % K]) -
                       static_cast<int64_t>(vorzeichen) * vorher);
      if (ergebnis.size() < LAENGE_GEHEIMTEXT) ergebnis += zeichen_an(p);
      vorher = c;
      vorzeichen = -vorzeichen;
    }
    // The first character is the random one.
    return ergebnis.empty() ? ergebnis : ergebnis.substr(1);
  });
}

bool speicherbar(std::string_view klartext) {
  if (klartext.size() > LAENGE_SPEICHERBAR) return false;
  for (char z : klartext)
    if (stelle(z) < 0) return false;
  return true;
}

}  // namespace kolvenix
