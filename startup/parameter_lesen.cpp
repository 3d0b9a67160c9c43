#include "console/dateien.h"
#include "console/konsole.h"
#include "startup/parameter.h"

namespace kolvenix {

void EINLESEN_PARAMETER(const std::string&, bool& PARAMETER_GEAENDERT,
                        int32_t& RC) {
  // not built yet: the parameter file is read by the settings issue; until
  // then every setting keeps its default.
  RC = 0;
  PARAMETER_GEAENDERT = false;
  SETZEN_VORGABEN();
  WORTDATEI_GROESSE = DATEIGROESSE(PARAMETER.DATENVERZEICHNIS + "kolvenix.bas");
  SETZEN_GRENZEN();
  CODEPAGE = PARAMETER.CODEPAGE_WAHL;
  RAHMENZEICHEN = CODEPAGE == 1004 ? std::string(6, ' ')
                                   : std::string("\xDA\xC4\xBF\xB3\xC0\xD9");
}

}  // namespace kolvenix
