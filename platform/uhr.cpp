/*
 * Turns readings of the system clocks into local time stamps, the time of day and lengths of time,
 * and does the calendar and time-out arithmetic. The time stamp and the milliseconds of the day
 * share one helper on the real-time clock; elapsed time comes from the monotonic one. No state is
 * kept between calls.
 */
#include "platform/uhr.h"

#include <time.h>

#include <chrono>
#include <cstdio>
#include <thread>

#ifdef KOLVENIX_TESTZEITEN
#include <cstdlib>
#include <string>

#include "platform/prozess.h"
#endif

namespace kolvenix {

namespace {

// The offset is added before the conversion to local time, so it carries over midnight and month
// ends.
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

int64_t tagnummer(int64_t jahr, int64_t monat, int64_t tag) {
  // Counted in eras of 400 years from 1 March of year 0, so that the leap
  // day is the last day of a counted year.
  jahr -= monat <= 2;
  // Rounds down for negative years too: -1 gives era -1, where plain division would give 0.
  const int64_t aera = (jahr >= 0 ? jahr : jahr - 399) / 400;
  const int64_t im_zyklus = jahr - aera * 400;
  // Months count from March as 0, so 1 April gives (153 + 2) / 5 = 31.
  const int64_t im_jahr = (153 * (monat + (monat > 2 ? -3 : 9)) + 2) / 5 + tag - 1;
  const int64_t im_zyklus_tag = im_zyklus * 365 + im_zyklus / 4 - im_zyklus / 100 + im_jahr;
  // 1970-01-01 is year 369 of era 4: 584388 + 135080 - 719468 = 0.
  return aera * 146097 + im_zyklus_tag - 719468;
}

bool gueltiger_tag(int64_t jahr, int64_t monat, int64_t tag) {
  // The month must be checked before it indexes the table.
  if (jahr < 1 || jahr > 9999 || monat < 1 || monat > 12 || tag < 1) return false;
  static constexpr int64_t TAGE[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool schaltjahr = (jahr % 4 == 0 && jahr % 100 != 0) || jahr % 400 == 0;
  return tag <= TAGE[monat - 1] + (monat == 2 && schaltjahr ? 1 : 0);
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

int64_t PLATTFORM_MONOTON_MS() {
  struct timespec jetzt;
  clock_gettime(CLOCK_MONOTONIC, &jetzt);
  return static_cast<int64_t>(jetzt.tv_sec) * 1000 + jetzt.tv_nsec / 1000000;
}

int32_t frist(int32_t millisekunden) {
#ifdef KOLVENIX_TESTZEITEN
  const std::string teiler = PLATTFORM_UMGEBUNG("KOLVENIX_ZEITTEILER");
  char* ende = nullptr;
  long wert = teiler.empty() ? 1 : std::strtol(teiler.c_str(), &ende, 10);
  // An empty, malformed or smaller divisor leaves the time unchanged.
  if (wert > 1 && ende != nullptr && *ende == '\0') {
    long geteilt = millisekunden / wert;
    // 500 ms divided by 1000 becomes 1, not 0.
    return static_cast<int32_t>(geteilt > 0 ? geteilt : 1);
  }
#endif
  return millisekunden;
}

}  // namespace kolvenix
