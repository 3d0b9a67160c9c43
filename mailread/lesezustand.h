// The reading state of the one mail being read.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "include/text.h"

namespace kolvenix {

// Header values of the mail (bytes as received, cut to 300).
extern std::string MAIL_FROM;
extern std::string MAIL_TO;
extern std::string MAIL_SUBJECT;
extern std::string MAIL_DATE;
extern std::string MAIL_SPAM_STATUS;  // lower case, only with x=spamassassin

extern std::string FELDNAME;      // lower-case name of the mail header field
extern std::string TEILFELDNAME;  // the same for part headers

// Which field a continuation line continues.
constexpr uint8_t FELD_KEINES = 0;
constexpr uint8_t FELD_FROM = 1;
constexpr uint8_t FELD_SUBJECT = 2;
constexpr uint8_t FELD_TRANSFER_ENCODING = 3;
constexpr uint8_t FELD_CONTENT_TYPE = 4;
constexpr uint8_t FELD_DATE = 5;
constexpr uint8_t FELD_TO = 6;
constexpr uint8_t FELD_SPAM_STATUS = 7;
extern uint8_t LETZTES_FELD;

// One element per header level (mail header at the bottom, each part header
// above it); the three always have the same depth, back() is the top. A
// level starts with the defaults below, which a header's fields replace.
extern std::vector<std::string> CONTENT_TYPE;               // lower case
extern std::vector<std::string> CHARSET;
extern std::vector<std::string> CONTENT_TRANSFER_ENCODING;  // lower case
inline constexpr std::string_view VORGABE_CONTENT_TYPE = "text/plain";
inline constexpr std::string_view VORGABE_CHARSET = "us-ascii";
inline constexpr std::string_view VORGABE_TRANSFER_ENCODING = "7bit";

extern std::string CHARSET_LISTE;
extern std::string ENCODING_LISTE;
extern std::string CONTENT_TYPE_LISTE;
// The rating text, at most LAENGE_BEWERTUNGSTEXT: the mail's own text (the
// text parts, From, Subject and the three lists), a blank, then the values
// of the y= fields. They come last so that the mail's own words are
// separated and cut the same way whatever y= holds: no value glues to the
// first word of a body, and no cut moves with the length of the values.
extern std::string BEWERTUNGSTEXT;
// The values of the y= fields as the header readers find them, joined to
// the rating text once the mail's own text is complete.
extern std::string bewertete_kopfwerte;
// How much of BEWERTUNGSTEXT is the mail's own text, with the blank that
// ends it: what a training of an earlier session, whose y= is not known, is
// withdrawn with.
extern std::size_t laenge_eigener_text;

extern bool TREFFER_BONUS;
extern bool TREFFER_MALUS;
extern bool TREFFER_MINUS;
extern bool TREFFER_PLUS;

constexpr std::size_t LAENGE_KOPFWERT = 300;
constexpr std::size_t LAENGE_FELDNAME = 100;

// Resets the state before each mail; RC is always 0. ROHZEILEN,
// EMPFANGENE_BYTES, FELDNAME and TEILFELDNAME stay as they are.
void ZURUECKSETZEN(int32_t& RC);

// Pushes a level with the defaults onto the three stacks.
void anlegen_kopfebene();

// The lower-case copy of a header line: KLEIN of its first 300 characters,
// padded with blanks to the line's length, so positions correspond.
std::string kleine_kopie(std::string_view zeile);


// The trace line text + ohne_steuerzeichen(mail text) + ende.
void spur_mailtext(std::string_view text, std::string_view mailtext,
                   std::string_view ende);

}  // namespace kolvenix
