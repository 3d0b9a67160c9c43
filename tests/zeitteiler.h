// Shortens the POP3 time-outs of a test build for the life of the object:
// every time-out is divided by the given number, so that a wait for a
// silent server passes in milliseconds. In a build without
// KOLVENIX_TESTZEITEN the program keeps its full time-outs; WIRKT() then says
// false and a test skips what would wait for one.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace kolvenix_test {

class ZeitTeiler {
 public:
  explicit ZeitTeiler(int teiler) {
    const char* alt = ::getenv("KOLVENIX_ZEITTEILER");
    if (alt != nullptr) vorher = alt, hatte = true;
    ::setenv("KOLVENIX_ZEITTEILER", std::to_string(teiler).c_str(), 1);
  }
  ~ZeitTeiler() {
    if (hatte)
      ::setenv("KOLVENIX_ZEITTEILER", vorher.c_str(), 1);
    else
      ::unsetenv("KOLVENIX_ZEITTEILER");
  }
  ZeitTeiler(const ZeitTeiler&) = delete;
  ZeitTeiler& operator=(const ZeitTeiler&) = delete;

  static constexpr bool WIRKT() {
#ifdef KOLVENIX_TESTZEITEN
    return true;
#else
    return false;
#endif
  }

 private:
  std::string vorher;
  bool hatte = false;
};

// The rows of a table that wait for a time-out run only in a build with
// KOLVENIX_TESTZEITEN. A default build passes over them, runs the others
// and then reports the test as skipped, naming how many rows it left out
// (KOLVENIX_AUSGELASSENE_ZEILEN at the end of the test), so that it never
// passes silently on less than its table.
class WarteZeilen {
 public:
  // True when the row is to be left out in this build.
  bool AUSLASSEN(bool wartet) {
    if (!wartet || ZeitTeiler::WIRKT()) return false;
    ++ausgelassen;
    return true;
  }
  int ANZAHL() const { return ausgelassen; }

 private:
  int ausgelassen = 0;
};

}  // namespace kolvenix_test

#define KOLVENIX_AUSGELASSENE_ZEILEN(zeilen)                                              \
  do {                                                                                   \
    if ((zeilen).ANZAHL() > 0)                                                           \
      GTEST_SKIP() << (zeilen).ANZAHL() << " rows need a build with KOLVENIX_TESTZEITEN"; \
  } while (0)
