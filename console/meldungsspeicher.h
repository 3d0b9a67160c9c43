// The message store: every user-visible text by number, for any number of
// languages at once, and its language file and cache.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kolvenix {

// The current language; set by the loaders and MULTI_SETZEN_SPRACHE only.
extern int32_t AKTUELLE_SPRACHE;

// The text of message `nummer` in the current language: "???" when the store
// is empty, the language is not one of it or the number is outside its slot
// table; the empty text for an empty slot.
std::string TTT(int32_t nummer);

// Stores a copy of text as message n of language k (both from 1), growing
// the tables as needed; k above 1000 gets an error line and stores nothing.
void MULTI_EINTRAGEN_TEXT(int32_t k, int32_t n, std::string_view text);
void MULTI_ERFRAGEN_SPRACHANZAHL(int32_t& anzahl);  // unchanged when empty
void MULTI_SETZEN_SPRACHE(int32_t n);               // only 1 <= n <= L
// The highest message number of the current language that holds a text.
void MULTI_ERFRAGEN_PLATZANZAHL(int32_t& anzahl);
// Removes message n from every language.
void MULTI_STREICHEN_TEXT(int32_t n);

// The language file and its cache; result 0 success, 1 failure, 5 another
// version. The file names are used as they stand.
void MULTI_ERMITTELN_SPRACHEN(const std::string& datei,
                              std::vector<std::string>& namen, int32_t& RC);
// Stores the texts of language `sprache` (0: of every language).
void MULTI_EINLESEN_TEXTDATEI(const std::string& datei, int32_t sprache,
                              int32_t& RC);
void MULTI_EINLESEN_BINAERDATEI(const std::string& datei, int32_t& RC);
void MULTI_AUSGEBEN_BINAERDATEI(const std::string& datei, int32_t& RC);

// The same readers on the bytes of a file, for the tests and fuzz targets.
void ermitteln_sprachen_aus(std::string_view inhalt,
                            std::vector<std::string>& namen, int32_t& RC);
void einlesen_textdaten(std::string_view inhalt, int32_t sprache, int32_t& RC);
void einlesen_binaerdaten(std::string_view inhalt, int32_t& RC);
// The cache bytes of the whole store.
std::string binaerdaten();

}  // namespace kolvenix
