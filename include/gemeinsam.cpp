#include "include/gemeinsam.h"

#include <stdexcept>

#include "platform/uhr.h"

namespace kolvenix {

parameter_satz PARAMETER;
bool SIMULATION = false;
std::vector<std::string> SIMULATIONSDATEIEN;
std::vector<std::string> BEWERTETE_KOPFZEILEN;
std::string RAHMENZEICHEN = "\xDA\xC4\xBF\xB3\xC0\xD9";
int32_t WORTDATEI_GROESSE = -1;

int32_t PROGRAMM_RC = 0;
// The first value is read from the clock while the globals are initialised.
std::string STARTZEIT = PLATTFORM_ZEITSTEMPEL();
int32_t EMPFANGENE_BYTES = 0;
int32_t POSTFACHGROESSE_VORHER = 0;
int32_t POSTFACHGROESSE_NACHHER = 0;
VK_KOPF* ROHZEILEN = nullptr;

std::vector<kennung_eintrag> KENNUNGEN;

kennung_eintrag& eintrag_der_mail(int32_t nummer) {
  if (nummer < 1) throw std::out_of_range("mail number");
  const auto i = static_cast<std::size_t>(nummer);
  // A mail the id list did not reach has no id the known-mail file could
  // name it by: it is judged, never trained, since it would come back as
  // new and be trained again in every session.
  if (KENNUNGEN.size() < i) {
    kennung_eintrag ungenannt;
    ungenannt.namenlos = true;
    KENNUNGEN.resize(i, ungenannt);
  }
  return KENNUNGEN[i - 1];
}

int32_t ZAEHLER_SPAM_AUTO = 0;
int32_t ZAEHLER_SPAM_BESTAETIGT = 0;
int32_t ZAEHLER_GUT_KORRIGIERT = 0;
int32_t ZAEHLER_GUT_AUTO = 0;
int32_t ZAEHLER_GUT_BESTAETIGT = 0;
int32_t ZAEHLER_SPAM_KORRIGIERT = 0;
int32_t ZAEHLER_UNENTSCHIEDEN = 0;

void zaehler_nullsetzen() {
  // Relies on the codes from first to last being consecutive, each with a case below: a gap would
  // yield a null pointer, which is dereferenced here.
  for (int32_t status = STATUS_SPAM_AUTO; status <= STATUS_UNENTSCHIEDEN; ++status) *zaehler_fuer_status(status) = 0;
}

int32_t* zaehler_fuer_status(int32_t status) {
  switch (status) {
    case STATUS_SPAM_AUTO: return &ZAEHLER_SPAM_AUTO;
    case STATUS_SPAM_BESTAETIGT: return &ZAEHLER_SPAM_BESTAETIGT;
    case STATUS_GUT_KORRIGIERT: return &ZAEHLER_GUT_KORRIGIERT;
    case STATUS_GUT_AUTO: return &ZAEHLER_GUT_AUTO;
    case STATUS_GUT_BESTAETIGT: return &ZAEHLER_GUT_BESTAETIGT;
    case STATUS_SPAM_KORRIGIERT: return &ZAEHLER_SPAM_KORRIGIERT;
    case STATUS_UNENTSCHIEDEN: return &ZAEHLER_UNENTSCHIEDEN;
    default: return nullptr;
  }
}

}  // namespace kolvenix
