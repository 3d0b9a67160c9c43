// The learned word base: a character trie of words with their good and spam
// counts, held in one block and stored as one file; the rating of a text,
// training and withdrawal, and the shrinking of an oversized base.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "include/records.h"
#include "platform/dateien.h"

namespace kolvenix {

struct WORTBASIS;
extern WORTBASIS* WORTBASIS_ZEIGER;  // null while no base is open

// The area size in bytes for the whole run: 100000 at start, set by every
// open of an existing file, 100000 more with every growth.
extern int32_t GEBIETSGROESSE;

inline constexpr int32_t GEBIETSSCHRITT = 100000;

// The line that reports a grown area (grey on black), and the trace lines
// of the reduction (yellow on red).
inline constexpr std::string_view FARBE_WACHSTUM = "\x1b[1;30;40m";
inline constexpr std::string_view FARBE_REDUKTIONSSPUR = "\x1b[1;33;5;41m";

// Kinds of a learned text.
inline constexpr uint8_t ART_GUT = 1;
inline constexpr uint8_t ART_SPAM = 2;

// Loads the named file (missing: a new empty base with message 124; damaged
// or unreadable: message 74 and RC 1), then reduces it when it is larger
// than oberschwelle kilobytes. The size expected is WORTDATEI_GROESSE.
void SPAM_OEFFNEN_DATENBESTAND(WORTBASIS*& basis, const std::string& datei,
                               int32_t unterschwelle, int32_t oberschwelle,
                               bool ohne_rueckfrage, int32_t& RC);
// Rewrites the file atomically; RC 1 and message 126 when that fails. The
// file keeps the mode of the one it replaces; a new one is 0600, since it
// holds the words of the user's mail. The second form gives it `modus`.
void SPAM_SPEICHERN_DATENBESTAND(WORTBASIS*& basis, const std::string& datei,
                                 int32_t& RC);
void SPAM_SPEICHERN_DATENBESTAND(WORTBASIS*& basis, const std::string& datei,
                                 int32_t& RC, dateimodus modus);
// Releases the base unsaved; a null pointer is left alone. RC not written.
void SPAM_SCHLIESSEN_DATENBESTAND(WORTBASIS*& basis, int32_t& RC);
// kolvenix.bas of the data folder becomes kolvenix.alt. RC is set to 0.
// The second form also says what the rotation did: there was no base to
// keep, the base is now the backup, or a base stands there that could not
// become the backup (kolvenix.bas is then as it was).
enum class zweitexemplar { OHNE_BASIS, ANGELEGT, MISSLUNGEN };
void VORBEREITEN_ZWEITEXEMPLAR(int32_t& RC);
void VORBEREITEN_ZWEITEXEMPLAR(int32_t& RC, zweitexemplar& ergebnis);
// Puts kolvenix.bas of the data folder back as it was before the save that
// VORBEREITEN_ZWEITEXEMPLAR prepared, and says so (message 162): the
// backup's file when the rotation made one (linked, so the backup stays, and
// kolvenix.bas is replaced in one rename, so a whole base stands there at
// every moment; no byte is copied, so a full disk cannot stop it), or
// removed when there was no base before (`aus_zweitexemplar` false). When
// the backup cannot be put in place, the saved base is removed, so that the
// next start takes the backup (message 166 at 6403). RC 1 with message 168
// at 6401 when the saved base stays.
void ZURUECKLEGEN_WORTBASIS(bool aus_zweitexemplar, int32_t& RC);

// Rates a text (at most 32767 bytes are read). RC is never written.
void SPAM_ERFRAGEN_WERT(WORTBASIS*& basis, std::string_view text,
                        float& SPAMWAHRSCH, float& SUMMWAHRSCH,
                        int32_t& WORTANZAHL, wort_wahrsch_feld& WORT_WAHRSCH,
                        wort_liste_feld& WORT_LISTE, int32_t& RC);
// Learns a text under kind 1 (good) or 2 (spam); other kinds change
// nothing. RC is never written.
void SPAM_UEBERNEHMEN_TEXT(WORTBASIS*& basis, std::string_view text,
                           uint8_t art, int32_t& RC);
// Withdraws a text learned under kind 1 or 2. RC is never written.
void SPAM_ZURUECKNEHMEN_BEWERTUNG(WORTBASIS*& basis, std::string_view text,
                                  int32_t mailnummer, uint8_t art,
                                  int32_t& RC);

// Shrinks the base to at most unterschwelle kilobytes and saves it, after a
// question unless ohne_rueckfrage.
void REDUZIEREN(WORTBASIS*& basis, const std::string& datei,
                int32_t unterschwelle, bool ohne_rueckfrage);

// The loader without a file: builds a base from a file image. Returns false
// and leaves basis null when the image is damaged. The area is the image
// size rounded up to whole steps; GEBIETSGROESSE is not changed.
bool wortbasis_aus_abbild(std::string_view abbild, WORTBASIS*& basis);
// The file image of a base: 12 + used end bytes.
std::string wortbasis_abbild(const WORTBASIS* basis);

}  // namespace kolvenix
