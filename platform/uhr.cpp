#include "platform/uhr.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace kolvenix {

namespace {

void zeit_aufteilen(int64_t sekunden_spaeter, struct tm& teile, long& ms) {
  struct timespec jetzt;
  clock_gettime(CLOCK_REALTIME, &jetzt);
  time_t sek = jetzt.tv_sec + static_cast<time_t>(sekunden_spaeter);
  localtime_r(&sek, &teile);
  ms = jetzt.tv_nsec / 1000000;
}

}  // namespace

std::string PLATTFORM_ZEITSTEMPEL(int64_t sekunden_spaeter) {
  struct tm t;
  long ms;
  zeit_aufteilen(sekunden_spaeter, t, ms);
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03ld",
                (t.tm_year + 1900) % 10000, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec, ms);
  return std::string(text, 17);
}

int64_t PLATTFORM_MILLISEKUNDEN_DES_TAGES() {
  struct tm t;
  long ms;
  zeit_aufteilen(0, t, ms);
  return ((t.tm_hour * 60 + t.tm_min) * 60 + t.tm_sec) * 1000LL + ms;
}

void PLATTFORM_WARTEN_MS(int64_t millisekunden) {
  if (millisekunden > 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(millisekunden));
}

}  // namespace kolvenix
