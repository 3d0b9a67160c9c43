// Runs the built program as a user would: in a fresh temporary folder with
// the files a case gives, answers on standard input, and hands back the
// exact screen bytes, the exit status and every file left behind.
#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kolvenix_test {

// One step of a dialogue with the running program: once `text` stands on
// the screen (after what the step before waited for), the step types
// `antwort` and a line end, sends `signal`, or, as WARTEN, only waits.
struct DIALOGSCHRITT {
  std::string text;
  std::string antwort{};
  int signal = 0;
  bool tippen = true;
};
inline DIALOGSCHRITT ANTWORT(std::string text, std::string antwort) {
  return {std::move(text), std::move(antwort)};
}
inline DIALOGSCHRITT SIGNAL(std::string text, int signal) {
  return {std::move(text), "", signal, false};
}
inline DIALOGSCHRITT WARTEN(std::string text) { return {std::move(text), "", 0, false}; }

struct LAUF {
  std::map<std::string, std::string> dateien;  // relative path -> content
  std::vector<std::string> ordner;             // empty folders to make
  std::map<std::string, std::string> links;     // relative path -> where it points
  // Second names of files of `dateien`: relative path -> the file's path.
  std::map<std::string, std::string> harte_links;
  // FIFOs ('p') and sockets ('s') to make: names that are no file.
  std::map<std::string, char> knoten;
  std::string eingabe;                         // standard input
  // With a dialogue, standard input is a pipe instead: the steps answer the
  // questions as they appear, every page prompt on the way gets Enter, and
  // the input ends after the last step. `eingabe` is not used then.
  std::vector<DIALOGSCHRITT> dialog;
  std::vector<std::string> argumente;
  std::map<std::string, std::string> umgebung;  // added to the environment
  std::map<std::string, unsigned> modi;  // permission bits of some of `dateien`
  int umask = -1;                        // the program's umask, when not -1
  // A program that runs the built one (strace with its options, the path
  // first); the program and its arguments follow.
  std::vector<std::string> vorsatz;
  std::vector<int> geschlossen;  // standard descriptors closed at the start
  // Signals the program finds ignored at the start, as nohup leaves SIGHUP;
  // every other one is at its default.
  std::vector<int> ignoriert;
  int zeitlimit_sekunden = 60;
};

struct ERGEBNIS {
  std::string ausgabe;   // standard output, byte for byte
  std::string fehler;    // standard error
  int status = -1;       // exit status, or -1 when killed
  bool zeit_abgelaufen = false;
  std::size_t dialogschritte = 0;  // dialogue steps done
  std::map<std::string, std::string> dateien;  // every regular file after the run
  std::map<std::string, unsigned> modi;         // their permission bits
  // Every symbolic link after the run and where it points; one that leads
  // to a regular file is in `dateien` too, with the file's bytes.
  std::map<std::string, std::string> links;
  // Every FIFO ('p'), socket ('s') and device ('c', 'b') after the run, by
  // the name that stands in the folder.
  std::map<std::string, char> knoten;
  std::string ordner;
  long hoechster_speicher_kb = -1;  // the run's largest resident set (getrusage)
};

ERGEBNIS STARTEN(const LAUF& lauf);

// The highest message number the program uses: language files written by
// the tests hold every block up to it.
inline constexpr int LETZTE_MELDUNG = 168;

// A language file of one language, "Test", in which message n reads "M" and
// n ("M97"), so that a test sees which message was shown.
std::string TESTSPRACHDATEI();

// Settings that need no question (server, user, enciphered password), so
// that a cycle runs through.
std::string TESTEINSTELLUNGEN();

// The same in simulation mode over the folder "mail": with an empty folder
// (LAUF::ordner = {"mail"}) the session has no mail and asks nothing, so a
// run shows what comes before and after it.
std::string LEERLAUFEINSTELLUNGEN();

// The source tree, for the shipped data files.
std::string QUELLORDNER();
std::string DATEI_LESEN(const std::string& pfad);

// The day's log a run left: the one file named by a date ("YYYYMMDD.log");
// empty when there is none.
std::string TAGESLOG(const ERGEBNIS& ergebnis);

// How often teil stands in text (occurrences may overlap).
std::size_t VORKOMMEN(const std::string& text, const std::string& teil);

// Screen lines: the output split at CR LF.
std::vector<std::string> ZEILEN(const std::string& ausgabe);

// The output without the lines of the summary boxes (every line in the box
// colour), for tests about what stands around them.
std::string OHNE_KAESTEN(const std::string& ausgabe);

}  // namespace kolvenix_test
