// The console layer: every screen line, every page prompt and every answer
// goes through here.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kolvenix {

// Colour roles.
inline constexpr std::string_view FARBE_OHNE = "";  // plain line, no sequences
inline constexpr std::string_view FARBE_RESET = "\x1b[0;37;40m";
inline constexpr std::string_view FARBE_SEITENFRAGE = "\x1b[0;30;5;43m";
inline constexpr std::string_view FARBE_MELDUNG = "\x1b[1;35m";
inline constexpr std::string_view FARBE_SPUR = "\x1b[1;36m";
inline constexpr std::string_view FARBE_HINWEIS = "\x1b[1;37m";
inline constexpr std::string_view FARBE_FRAGE = "\x1b[1;33m";
inline constexpr std::string_view FARBE_SCHRITT = "\x1b[1;30m";
inline constexpr std::string_view FARBE_KASTEN = "\x1b[1;37;5;44m";
inline constexpr std::string_view FARBE_VERDECKT = "\x1b[0;30;40m";
inline constexpr std::string_view FARBE_ANKUENDIGUNG = "\x1b[30;5;43m";

// Pager state and the other program-wide values of the console.
extern char MODUSZEICHEN;
extern int32_t CODEPAGE;          // 850, or 1004 for ISO 8859-1 output
extern std::string WEITER_TEXT;   // the page prompt, 79 characters
extern bool ZEILE_OFFEN;
extern int32_t SEITENZEILEN;
extern int32_t RESTZEILEN;
extern std::string TASTATURPUFFER;  // the raw bytes of the last read
extern std::string EINGABE;         // the last answer, at most 100
extern bool ABBRUCH_GEWUENSCHT;

inline constexpr std::size_t LAENGE_WEITER_TEXT = 79;
inline constexpr std::size_t LAENGE_TASTATURPUFFER = 300;

// Writes one line (zeilenende) or one part line of the joined texts.
void AUSGEBEN_ZEILE(std::string_view farbe,
                    std::initializer_list<std::string_view> texte,
                    bool zeilenende = true, bool protokoll = true);

enum class frageform { EIGENE_ZEILE, GLEICHE_ZEILE, VERDECKT };

// Shows the question, reads the answer into EINGABE. "/*" and end of input
// stop the program, except where end of input counts as Enter. The rest of
// a line longer than one read is dropped. An answer longer than EINGABE
// keeps is refused with message 160 and the question comes again, except
// where end of input counts as Enter: nothing follows there, so any answer
// will do.
void EINLESEN_ANTWORT(std::string_view farbe,
                      std::initializer_list<std::string_view> texte,
                      frageform form, bool protokoll,
                      bool ende_als_enter = false);

// One read of EINLESEN_ANTWORT for a question that has lines of its own
// before it (a menu): false for an over-long answer, whose message is shown
// with location `ort`, so that the caller shows the whole menu again.
bool einlesen_antwort_einmal(std::string_view farbe,
                             std::initializer_list<std::string_view> texte,
                             frageform form, bool protokoll, int32_t ort);

}  // namespace kolvenix
