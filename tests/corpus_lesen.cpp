// Reads every mail of one folder through the mail reader, as the per-mail
// loop does in simulation mode. A mail that ends in a fatal error ends this
// program with the program's fatal exit status; a mail the reader reports as
// unreadable (result 1) is counted and makes the exit status 1.
//   corpus_lesen <folder> [--namen]   (--namen: each file's name to stderr
//                                      before it is read, to find the mail)
#include <cstdint>
#include <iostream>
#include <string>

#include "bench/simulationsordner.h"
#include "mailread/lesezustand.h"
#include "pass/mail_lesen.h"
#include "startup/hauptprogramm.h"
#include "startup/parameter.h"

using namespace kolvenix;

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: corpus_lesen <folder> [--namen]\n";
    return 2;
  }
  const std::string ordner = argv[1];
  const bool namen = argc > 2 && std::string(argv[2]) == "--namen";
  SIMULATIONSORDNER sim;
  if (!sim.EINRICHTEN(ordner)) {
    std::cerr << "corpus_lesen: cannot set up " << ordner << "\n";
    return 2;
  }
  int32_t fehler = 0, abgebrochen = 0;
  int64_t text = 0;
  for (int32_t nummer = 1; nummer <= sim.ANZAHL(); ++nummer) {
    if (namen) std::cerr << SIMULATIONSDATEIEN[static_cast<std::size_t>(nummer) - 1] << "\n";
    int32_t RC = 0;
    lesen_mail(nummer, RC);
    EMPFANGENE_BYTES = 0;
    if (RC == 1) {
      std::cerr << "corpus_lesen: " << ordner << ": mail "
                << SIMULATIONSDATEIEN[static_cast<std::size_t>(nummer) - 1]
                << " could not be read\n";
      ++fehler;
    } else if (RC == 7) {
      ++abgebrochen;
    }
    text += static_cast<int64_t>(BEWERTUNGSTEXT.size());
  }
  std::cout << ordner << ": " << sim.ANZAHL() << " mails read, " << fehler
            << " unreadable, " << abgebrochen << " timed out, " << text
            << " bytes of rating text\n";
  return fehler == 0 ? 0 : 1;
}
