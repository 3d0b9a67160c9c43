// The data that several subsystems hand to each other, defined once here so
// that a subsystem can read what another fills without depending on it.
// Each value says who fills it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "include/records.h"

namespace kolvenix {

struct VK_KOPF;  // a line list of the console layer

// ---- filled by the settings reader, read by all ---------------------------
extern parameter_satz PARAMETER;
extern bool SIMULATION;                                // m=mail, m=spam, m=ok
extern std::vector<std::string> SIMULATIONSDATEIEN;    // mail i is entry i-1
extern std::vector<std::string> BEWERTETE_KOPFZEILEN;  // y=, newest line first
extern std::string RAHMENZEICHEN;                      // six frame bytes
extern int32_t WORTDATEI_GROESSE;                      // -1: no word base

// The local mail folder of the simulation mode that the mode letter names:
// "ok" for '+', "spam" for '-', "mail" for any other. It is also the value
// of the setting m=.
inline std::string_view simulationsordner(char moduszeichen) {
  return moduszeichen == '+' ? "ok" : moduszeichen == '-' ? "spam" : "mail";
}

// ---- the cycle -----------------------------------------------------------
extern int32_t PROGRAMM_RC;        // exit-code mask of the cycle
extern std::string STARTZEIT;      // "YYYYMMDDHHMISS999" of the cycle
extern int32_t EMPFANGENE_BYTES;   // mail line bytes read in the cycle
extern int32_t POSTFACHGROESSE_VORHER;   // mailbox octets before the pass
extern int32_t POSTFACHGROESSE_NACHHER;  // and after it
extern VK_KOPF* ROHZEILEN;         // raw lines of the mail being read

// ---- the session ----------------------------------------------------------
// One entry per mail of the server that its id list named or the pass has
// reached: mail i is KENNUNGEN[i - 1]. Its size follows what the server sent,
// never the count it claimed; a mail beyond it is new. Access goes through
// .at() or eintrag_der_mail, so a number outside the table reaches the error
// handler.
extern std::vector<kennung_eintrag> KENNUNGEN;
// The entry of mail `nummer` (from 1), the table grown to it with new
// entries, which are nameless (kennung_eintrag::namenlos): for the mail the
// pass is about to read.
kennung_eintrag& eintrag_der_mail(int32_t nummer);

// The seven statistics counters of a cycle, one per status code.
extern int32_t ZAEHLER_SPAM_AUTO;        // 1
extern int32_t ZAEHLER_SPAM_BESTAETIGT;  // 2
extern int32_t ZAEHLER_GUT_KORRIGIERT;   // 3
extern int32_t ZAEHLER_GUT_AUTO;         // 4
extern int32_t ZAEHLER_GUT_BESTAETIGT;   // 5
extern int32_t ZAEHLER_SPAM_KORRIGIERT;  // 6
extern int32_t ZAEHLER_UNENTSCHIEDEN;    // 7

void zaehler_nullsetzen();
// The counter of a status code 1 to 7; nullptr for any other value.
int32_t* zaehler_fuer_status(int32_t status);

}  // namespace kolvenix
