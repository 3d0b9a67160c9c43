// The clock: local time stamps, the time of day, waiting and time-outs.
#pragma once
#include <cstdint>
#include <string>

namespace kolvenix {

// Local date and time as "YYYYMMDDHHMISS999", `sekunden_spaeter` seconds ahead.
std::string PLATTFORM_ZEITSTEMPEL(int64_t sekunden_spaeter = 0);
// The day number of a date of the proleptic Gregorian calendar, counted
// from 1970-01-01, so that the difference of two is their distance in days.
int64_t tagnummer(int64_t jahr, int64_t monat, int64_t tag);
// Whether the three name a real day of the years 1 to 9999.
bool gueltiger_tag(int64_t jahr, int64_t monat, int64_t tag);
// Milliseconds since local midnight.
int64_t PLATTFORM_MILLISEKUNDEN_DES_TAGES();
void PLATTFORM_WARTEN_MS(int64_t millisekunden);
// Milliseconds of the monotonic clock: for lengths of time, which a change
// of the clock's time of day does not touch.
int64_t PLATTFORM_MONOTON_MS();

// The time to wait for one of the program's time-outs (a POP3 wait, the wait
// before a repeat run). The shipped program uses them as they stand; a build
// for tests (KOLVENIX_TESTZEITEN) divides them by KOLVENIX_ZEITTEILER from
// the environment, so that a test can let a wait pass in a fraction of a
// second.
int32_t frist(int32_t millisekunden);

}  // namespace kolvenix
