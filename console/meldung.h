// Messages, the fatal-error exit and the trace lines.
#pragma once
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace kolvenix {

extern bool SPUR;  // trace switch, once on it stays on

// The process exit code. A cycle sets AUSSTEHENDER_EXITCODE to
// EXITCODE_ABBRUCH when it starts and to its exit-code mask when it ends
// normally. A stop ("/*", end of input at a question, SIGINT or SIGTERM)
// ends the process with the pending code + STOPP_ZUSCHLAG, so a stop during
// a cycle gives EXITCODE_STOPP. The fatal path first sets the pending code to
// EXITCODE_ABBRUCH - STOPP_ZUSCHLAG and then stops, which gives
// EXITCODE_ABBRUCH.
inline constexpr int32_t EXITCODE_ABBRUCH = 1024;
inline constexpr int32_t STOPP_ZUSCHLAG = 1000;
inline constexpr int32_t EXITCODE_STOPP = EXITCODE_ABBRUCH + STOPP_ZUSCHLAG;
extern int32_t AUSSTEHENDER_EXITCODE;

// The stop: terminal restored, log written and closed, the process ended
// with the pending exit code + STOPP_ZUSCHLAG.
[[noreturn]] void STOPPEN();

// A message line: magenta on the screen (cut to 293), whole in the log.
void MELDUNG(std::string_view text);
// Message `nummer` with its location: TTT(nummer) + " (0042)".
void meldung_ort(int32_t nummer, int32_t ort);

// Shows the two fatal-error lines and ends the process with exit code 1024.
[[noreturn]] void ABBRUCHFEHLER(int32_t ort, int32_t code = 0,
                                int32_t untercode = 0);

// A run-time condition that the program detects itself (a value too large
// for its field, an impossible state); it reaches the error handler of the
// procedure in which it happens, like any other run-time error.
struct laufzeitfehler : std::exception {
  int32_t code;
  int32_t untercode;
  laufzeitfehler(int32_t c, int32_t u = 0) : code(c), untercode(u) {}
  const char* what() const noexcept override { return "run-time error"; }
};

// Run-time error codes shown in the first fatal-error line.
constexpr int32_t FEHLER_INDEX = 201;
constexpr int32_t FEHLER_SPEICHER = 203;
constexpr int32_t FEHLER_DATEI = 100;
constexpr int32_t FEHLER_UEBERLAUF = 215;
constexpr int32_t FEHLER_UNBEKANNT = 217;

// Routes an exception caught by a procedure's handler to ABBRUCHFEHLER.
[[noreturn]] void laufzeitfehler_behandeln(int32_t ort, std::exception_ptr e);

// The error handler of a procedure: runs the body and sends every run-time
// error that escapes it to ABBRUCHFEHLER with the procedure's location.
template <typename F>
decltype(auto) mit_fehlerbehandlung(int32_t ort, F&& rumpf) {
  try {
    return rumpf();
  } catch (...) {
    laufzeitfehler_behandeln(ort, std::current_exception());
  }
}

// The check after every fetch of a line from the server or a saved-mail
// file, with the three locations of the reader that fetched it. A piece of
// a longer line (2) shows message 147 with ort_gekuerzt and is a line of
// its own: the result becomes 0. A time-out (7) shows message
// meldung_zeitablauf (143, or the reason a reply was given up for) with
// ort_zeitablauf. 0, 1 (an error), 3 (the end) and 7 come back for the
// reader to act on; any other value cannot come from a line reader and is
// a fatal error with ort_unbekannt.
int32_t pruefen_zeilenergebnis(int32_t ergebnis, int32_t ort_gekuerzt,
                               int32_t ort_zeitablauf, int32_t ort_unbekannt,
                               int32_t meldung_zeitablauf = 143);

// One trace line in cyan, to screen and (when open) log, while SPUR is on;
// with protokoll false to the screen alone.
void spur_zeile(std::string_view text, bool protokoll = true);
// The exit line: the text ("<<< Name:" or "<<< Name: ") and the code.
void spur_zeile_rc(std::string_view text, int32_t rc, bool protokoll = true);

// The exit trace line of a procedure, written when the scope ends: on every
// return, early ones too, so a new return cannot forget it. Declared right
// after the entry line, it is the last thing the procedure writes; the code
// is read at that moment. Nothing is written while an error unwinds to the
// procedure's handler: the fatal path shows its own lines and never
// returns.
class spur_ausgang {
 public:
  // "<<< Name:" (or "<<< Name: ") followed by the code.
  spur_ausgang(std::string_view text, const int32_t& rc) : text_(text), rc_(&rc) {}
  // The text alone, for a procedure without a code.
  explicit spur_ausgang(std::string_view text) : text_(text) {}
  ~spur_ausgang() noexcept(false) {
    if (!schreiben_ || std::uncaught_exceptions() > ausnahmen_) return;
    if (rc_ != nullptr)
      spur_zeile_rc(text_, *rc_, protokoll_);
    else
      spur_zeile(text_, protokoll_);
  }
  // For a return that its procedure leaves without an exit line.
  void weglassen() { schreiben_ = false; }
  // For the log's own set-up: the exit line reaches the screen alone,
  // whether the log is open by then or not.
  void nur_bildschirm() { protokoll_ = false; }

  spur_ausgang(const spur_ausgang&) = delete;
  spur_ausgang& operator=(const spur_ausgang&) = delete;

 private:
  std::string text_;
  const int32_t* rc_ = nullptr;
  bool schreiben_ = true;
  bool protokoll_ = true;
  int ausnahmen_ = std::uncaught_exceptions();
};

}  // namespace kolvenix
