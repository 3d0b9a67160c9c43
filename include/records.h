// The records that several subsystems share. Their single instances live in
// the subsystem that owns them (see each subsystem's header).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kolvenix {

// Results of every line-level operation (server, saved-mail file, language
// file).
constexpr int32_t ERGEBNIS_OK = 0;
constexpr int32_t ERGEBNIS_FEHLER = 1;
constexpr int32_t ERGEBNIS_GEKUERZT = 2;  // a piece of a longer line
constexpr int32_t ERGEBNIS_ENDE = 3;      // end of a reply or of a file
constexpr int32_t ERGEBNIS_VERSION = 5;   // language file of another version
constexpr int32_t ERGEBNIS_ZEITABLAUF = 7;

// Bits and values of the exit-code mask of one cycle.
constexpr int32_t RC_SPAM_GEZAEHLT = 0x1;
constexpr int32_t RC_GUT_GEZAEHLT = 0x2;
constexpr int32_t RC_UNENTSCHIEDEN_GEZAEHLT = 0x4;
constexpr int32_t RC_START_VERLASSEN = 0x8;
constexpr int32_t RC_GELOESCHT = 0x10;
constexpr int32_t RC_SPRACHDATEI = 0x40;
constexpr int32_t RC_PROTOKOLLINDEX = 0x80;
constexpr int32_t RC_KEIN_SERVER = 0x100;
constexpr int32_t RC_ANMELDUNG = 0x200;
// Codes of their own, never or-ed with the bits above: a cycle that failed
// after the log-in or could not load its word base must not end like an
// empty mailbox, and a start that found another run in its data folder
// must not end like a run that worked.
constexpr int32_t RC_FEHLSCHLAG = 0x800;
constexpr int32_t RC_GESPERRT = 0x1000;

// The option flags of the settings.
struct schalter_satz {
  bool A_BERECHNET = true;
  bool L_BERECHNET = true;
  bool O_BERECHNET = true;
  bool U_BERECHNET = true;
  bool NICHT_LOESCHEN = false;     // d=0
  bool KOPF_PROTOKOLL = false;     // h=1
  bool OHNE_RUECKFRAGE = false;    // r=0
  bool OHNE_SCHLUSSFRAGE = false;  // f=0
  bool W_SCHALTER = false;         // w=0
  bool SIGNALTON = false;          // i=1
  bool MAILS_ABLEGEN = false;      // n=1
  bool LEISE = false;              // q=1
  bool KENNUNG_KUERZEN = false;    // g=1
};

// The settings of one cycle.
struct parameter_satz {
  float GUT_SCHWELLE = 0.0f;   // a, as a fraction
  float SPAM_SCHWELLE = 1.0f;  // l, as a fraction
  int32_t OBERSCHWELLE = 5000;   // o, kilobytes
  int32_t UNTERSCHWELLE = 3000;  // u, kilobytes
  int32_t SPUR_AB = 0;           // t
  int32_t CODEPAGE_WAHL = 850;   // c
  int32_t AUFBEWAHRUNG_TAGE = 1; // b
  int32_t WIEDERHOLUNG_MINUTEN = 0;  // e
  schalter_satz SCHALTER;
  std::string SERVER;            // s, at most 100
  std::string NUTZER;            // k, at most 100
  std::string PASSWORT;          // p, at most 100, plain in memory only
  std::string FREMDFILTER;       // x, at most 100
  std::string DATENVERZEICHNIS;  // v, at most 300, ends with "/" when set
};

// Verdict marks of the per-mail table.
constexpr uint8_t MARKE_NEU = 0;
constexpr uint8_t MARKE_GUT = 1;
constexpr uint8_t MARKE_SPAM = 2;
constexpr uint8_t MARKE_UNENTSCHIEDEN = 3;
constexpr uint8_t MARKE_GELOESCHT = 4;

// Status codes of a decision (MERKER), one statistics counter each.
constexpr uint8_t STATUS_SPAM_AUTO = 1;
constexpr uint8_t STATUS_SPAM_BESTAETIGT = 2;
constexpr uint8_t STATUS_GUT_KORRIGIERT = 3;
constexpr uint8_t STATUS_GUT_AUTO = 4;
constexpr uint8_t STATUS_GUT_BESTAETIGT = 5;
constexpr uint8_t STATUS_SPAM_KORRIGIERT = 6;
constexpr uint8_t STATUS_UNENTSCHIEDEN = 7;

// What the judgement of a mail under MARKE put into the word base: what
// judging the mail again takes back, and which mark the known-mail file
// keeps for it, follow from this alone.
enum class lernstand : uint8_t {
  // Nothing: the mail is new or undecided, or this session decided it by a
  // pair list, judged it from a read cut short or while the known-mail file
  // cannot name it, or the file kept it with a mark that trained nothing.
  // A later judgement withdraws nothing.
  NICHTS,
  // Trained in this session with gelernter_text; a later judgement withdraws
  // exactly that text, however the mail reads when it is read again.
  IN_SITZUNG,
  // Trained in an earlier session (a "+" or "-" group of the known-mail
  // file). The text of that training is not kept, and the y= fields it was
  // read with may have changed since: a later judgement withdraws the mail's
  // own text as read now, without the values of the y= fields.
  FRUEHER,
};

// One mail of the server's list.
struct kennung_eintrag {
  uint8_t MARKE = MARKE_NEU;
  uint8_t MERKER = 0;       // status code 1..7 of this session's decision
  std::string KENNUNG;      // unique id as listed; the file keeps ids of at most 70
  std::string SRVZEILE2;    // From, one line, at most 80
  std::string SRVZEILE3;    // To
  std::string SRVZEILE4;    // Subject
  lernstand gelernt = lernstand::NICHTS;
  std::string gelernter_text;  // with lernstand::IN_SITZUNG
  // The known-mail file cannot name the mail: the list did not name it, or
  // its id is empty, longer than 70 characters, holds a byte outside 0x21 to
  // 0x7E, or is shared by another mail of the list. Such a mail is judged
  // but not trained, and the file keeps no group for it, since it comes
  // back as new in every session and would be trained again each time.
  bool namenlos = false;
};

// The decision on one mail.
enum ENTSCHEIDUNG : uint8_t {
  ENTSCHEIDUNG_UNENTSCHIEDEN = 0,
  ENTSCHEIDUNG_GUT = 1,
  ENTSCHEIDUNG_SPAM = 2,
  ENTSCHEIDUNG_GUT_LISTE = 3,
  ENTSCHEIDUNG_SPAM_LISTE = 4,
};

// The words of a rating: how many it keeps, their probabilities and the
// words themselves. Index 0 is slot 1 (the most significant word).
inline constexpr int32_t WORTPLAETZE = 15;
using wort_wahrsch_feld = std::array<float, WORTPLAETZE>;
using wort_liste_feld = std::array<std::string, WORTPLAETZE>;

// The class of a body line that begins with "--".
enum class BOUNDARY_ZUSTAND : uint8_t {
  KEINE_BOUNDARY_GEFUNDEN,
  BOUNDARY_GEFUNDEN,
  ENDBOUNDARY_GEFUNDEN,
  BOUNDARY_UEBERSCHLAGEN,
};

}  // namespace kolvenix
