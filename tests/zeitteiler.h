// Shortens the POP3 time-outs of a test build for the life of the object:
// every time-out is divided by the given number, so that a wait for a
// silent server passes in milliseconds. In a build without
// KOLVENIX_TESTZEITEN the program keeps its full time-outs; WIRKT() then says
// false and a test skips what would wait for one.
#pragma once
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

}  // namespace kolvenix_test
