// The process entry: the command-line text goes to the main procedure, its
// pending exit code becomes the exit status.
#include <string>

#include "console/meldung.h"
#include "console/protokoll.h"
#include "platform/prozess.h"
#include "platform/standardkanaele.h"
#include "startup/hauptprogramm.h"

int main(int argc, char** argv) {
  // First of all: a closed standard descriptor would be taken by the next
  // file opened.
  kolvenix::PLATTFORM_STANDARDKANAELE_SICHERN();
  kolvenix::PLATTFORM_SIGNALE_EINRICHTEN(kolvenix::protokoll_notfall_schreiben);
  std::string kommandozeile;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) kommandozeile += ' ';
    kommandozeile += argv[i];
  }
  kolvenix::HAUPTPROGRAMM(kommandozeile);
  kolvenix::PLATTFORM_BEENDEN(kolvenix::AUSSTEHENDER_EXITCODE);
}
