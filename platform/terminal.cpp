#include "platform/terminal.h"

#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "platform/uhr.h"

namespace kolvenix {

namespace {

int64_t eingabezeit_ms = 0;

const uint16_t CP850_OBEN[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The glyphs of code page 850 below the blank. The conversion of the
// program's texts to ISO 8859-1 leaves these bytes as they are, so they are
// shown the same way whichever code page the screen uses.
const uint16_t CP850_UNTEN[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

std::string* umgeleitete_ausgabe = nullptr;
const std::string* vorgegebene_eingabe = nullptr;
std::size_t eingabe_position = 0;

// Bytes read from descriptor 0 but not yet handed out as a line.
std::string lesepuffer;
bool eingabe_zu_ende = false;

zeichensatz aktueller_zeichensatz = zeichensatz::CP850;
int utf8_terminal = -1;  // -1: not yet known

// Both are read by the signal handler that ends the program.
volatile sig_atomic_t im_lesen = 0;
volatile sig_atomic_t termios_gesichert = 0;
struct termios termios_vorher;

bool ist_utf8_terminal() {
  if (utf8_terminal < 0) {
    utf8_terminal = 0;
    if (isatty(1)) {
      std::setlocale(LC_CTYPE, "");
      const char* satz = nl_langinfo(CODESET);
      if (satz != nullptr && (std::strcmp(satz, "UTF-8") == 0 ||
                              std::strcmp(satz, "utf8") == 0))
        utf8_terminal = 1;
      std::setlocale(LC_CTYPE, "C");
    }
  }
  return utf8_terminal == 1;
}

void alles_schreiben(int datei, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(datei, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // output errors are not reported
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Appends what the next read(2) of standard input returns to the read
// buffer, or marks the end of input.
void block_lesen() {
  if (vorgegebene_eingabe != nullptr) {
    lesepuffer.append(*vorgegebene_eingabe, eingabe_position);
    eingabe_position = vorgegebene_eingabe->size();
    eingabe_zu_ende = true;
    return;
  }
  char block[4096];
  for (;;) {
    im_lesen = 1;
    ssize_t n = ::read(0, block, sizeof block);
    im_lesen = 0;
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      eingabe_zu_ende = true;
      return;
    }
    lesepuffer.append(block, static_cast<std::size_t>(n));
    return;
  }
}

// Fills the read buffer until it holds a line end, enough bytes for one
// answer (with room to see a CR LF right behind them) or input has ended.
// Input without line ends is never gathered beyond that, so it can neither
// fill the memory nor keep an answer waiting.
void nachlesen(std::size_t hoechstens) {
  while (lesepuffer.find('\n') == std::string::npos && !eingabe_zu_ende &&
         lesepuffer.size() < hoechstens + 2)
    block_lesen();
}

// Drops the rest of the current line up to its line end, or up to the end
// of input, reading on as long as the line goes: the buffer may hold only
// its beginning (a line longer than one read, or one that arrives in
// pieces). One block at a time, so a line of any length costs no memory.
void rest_der_zeile_verwerfen() {
  for (;;) {
    std::size_t ende = lesepuffer.find('\n');
    if (ende != std::string::npos) {
      lesepuffer.erase(0, ende + 1);
      return;
    }
    lesepuffer.clear();
    if (eingabe_zu_ende) return;
    block_lesen();
  }
}

// The character that a valid UTF-8 sequence at the start of `text` encodes,
// and the sequence's length; 0 when it is none (a stray continuation byte,
// a lead byte without its continuation bytes, an over-long form, a
// surrogate, a code beyond U+10FFFF).
std::size_t utf8_zeichen(std::string_view text, uint32_t& u) {
  const unsigned char b = static_cast<unsigned char>(text[0]);
  u = b;
  if (b < 0x80) return 1;
  // The lead byte gives the length, its own bits and the least character
  // that needs that length.
  std::size_t laenge = 0;
  uint32_t kleinster = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    laenge = 2;
    u = b & 0x1Fu;
    kleinster = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    laenge = 3;
    u = b & 0x0Fu;
    kleinster = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    laenge = 4;
    u = b & 0x07u;
    kleinster = 0x10000;
  } else {
    return 0;
  }
  if (text.size() < laenge) return 0;
  for (std::size_t k = 1; k < laenge; ++k) {
    const unsigned char f = static_cast<unsigned char>(text[k]);
    if ((f & 0xC0) != 0x80) return 0;
    u = (u << 6) | (f & 0x3Fu);
  }
  if (u < kleinster || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) return 0;
  return laenge;
}

// The code-page byte of a character, "?" for one the code page lacks.
char code_page_byte(uint32_t u, zeichensatz satz) {
  if (u < 0x80) return static_cast<char>(u);
  if (satz == zeichensatz::ISO8859_1) return u < 0x100 ? static_cast<char>(u) : '?';
  for (int k = 0; k < 128; ++k)
    if (CP850_OBEN[k] == u) return static_cast<char>(0x80 + k);
  return '?';
}

}  // namespace

void PLATTFORM_ZEICHENSATZ_SETZEN(zeichensatz satz) { aktueller_zeichensatz = satz; }

uint32_t PLATTFORM_UNICODE_850(uint8_t byte) {
  return byte < 0x80 ? byte : CP850_OBEN[byte - 0x80];
}

std::string PLATTFORM_NACH_UTF8(std::string_view bytes, zeichensatz satz) {
  std::string aus;
  aus.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    uint32_t u = satz == zeichensatz::CP850 ? PLATTFORM_UNICODE_850(b) : b;
    // Below the blank only the program's own bytes reach the screen (those
    // of a mail or a server are blanks by then): its glyphs, such as the
    // arrowheads of trace lines, are shown as their characters. The bell,
    // the line end and the escape of the colour sequences stay controls;
    // NUL has no glyph.
    if (b < 0x20 && b != '\a' && b != '\n' && b != '\r' && b != 0x1B && b != 0)
      u = CP850_UNTEN[b];
    if (u < 0x80) {
      aus += static_cast<char>(u);
    } else if (u < 0x800) {
      aus += static_cast<char>(0xC0 | (u >> 6));
      aus += static_cast<char>(0x80 | (u & 0x3F));
    } else {
      aus += static_cast<char>(0xE0 | (u >> 12));
      aus += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
      aus += static_cast<char>(0x80 | (u & 0x3F));
    }
  }
  return aus;
}

std::string PLATTFORM_VON_UTF8(std::string_view utf8, zeichensatz satz) {
  std::string aus;
  aus.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    uint32_t u = 0;
    std::size_t laenge = utf8_zeichen(utf8.substr(i), u);
    if (laenge == 0) {
      // Not the start of a valid character: this byte alone is given up,
      // and the next one is looked at afresh, so a stray byte cannot hide
      // the characters typed after it.
      aus += '?';
      ++i;
      continue;
    }
    i += laenge;
    aus += code_page_byte(u, satz);
  }
  return aus;
}

std::string PLATTFORM_GETIPPT(std::string_view utf8) {
  // The keyboard types code page 850 whatever the screen shows: c=iso only
  // converts output, and the password is converted from 850 later on.
  return PLATTFORM_VON_UTF8(utf8, zeichensatz::CP850);
}

void PLATTFORM_AUSGEBEN(std::string_view bytes) {
  if (umgeleitete_ausgabe != nullptr) {
    umgeleitete_ausgabe->append(bytes);
    return;
  }
  if (ist_utf8_terminal()) {
    alles_schreiben(1, PLATTFORM_NACH_UTF8(bytes, aktueller_zeichensatz));
  } else {
    alles_schreiben(1, bytes);
  }
}

int64_t PLATTFORM_EINGABEZEIT_MS() { return eingabezeit_ms; }

bool PLATTFORM_LESEN_ZEILE(std::string& zeile, std::size_t hoechstens,
                           bool rest_verwerfen) {
  struct zeit_zaehlen {
    int64_t anfang;
    ~zeit_zaehlen() { eingabezeit_ms += PLATTFORM_MONOTON_MS() - anfang; }
  } zaehlen{PLATTFORM_MONOTON_MS()};
  zeile.clear();
  nachlesen(hoechstens);
  if (lesepuffer.empty() && eingabe_zu_ende) return false;
  std::size_t ende = lesepuffer.find('\n');
  std::size_t inhalt = ende == std::string::npos ? lesepuffer.size() : ende;
  if (inhalt > 0 && ende != std::string::npos && lesepuffer[inhalt - 1] == '\r')
    --inhalt;
  if (inhalt > hoechstens) {
    zeile.assign(lesepuffer, 0, hoechstens);
    if (!rest_verwerfen)
      lesepuffer.erase(0, hoechstens);
    else
      rest_der_zeile_verwerfen();
  } else {
    zeile.assign(lesepuffer, 0, inhalt);
    lesepuffer.erase(0, ende == std::string::npos ? lesepuffer.size() : ende + 1);
  }
  if (umgeleitete_ausgabe == nullptr && vorgegebene_eingabe == nullptr &&
      isatty(0) && ist_utf8_terminal())
    zeile = PLATTFORM_GETIPPT(zeile);
  return true;
}

void PLATTFORM_ECHO_AUS() {
  if (vorgegebene_eingabe != nullptr || !isatty(0)) return;
  struct termios t;
  if (tcgetattr(0, &t) != 0) return;
  termios_vorher = t;
  termios_gesichert = 1;
  // The typed characters stay invisible, but the line end is still echoed:
  // without it the cursor would stay on the question's line and the next
  // line would overwrite the question.
  t.c_lflag &= static_cast<tcflag_t>(~ECHO);
  t.c_lflag |= ECHONL;
  tcsetattr(0, TCSANOW, &t);
}

void PLATTFORM_ECHO_EIN() {
  if (!termios_gesichert) return;
  tcsetattr(0, TCSANOW, &termios_vorher);
  termios_gesichert = 0;
}

void PLATTFORM_SIGNALTON() { PLATTFORM_AUSGEBEN("\a"); }

void PLATTFORM_AUSGABE_UMLEITEN(std::string* ziel) { umgeleitete_ausgabe = ziel; }

void PLATTFORM_EINGABE_VORGEBEN(const std::string* quelle) {
  vorgegebene_eingabe = quelle;
  eingabe_position = 0;
  lesepuffer.clear();
  eingabe_zu_ende = false;
}

bool PLATTFORM_WARTET_AUF_EINGABE() { return im_lesen != 0; }

}  // namespace kolvenix
