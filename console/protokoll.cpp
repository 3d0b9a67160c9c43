#include "console/protokoll.h"

#include <string>

#include "platform/plattform.h"

namespace kolvenix {

namespace {
int protokolldatei = -1;
std::string offene_zeile;
}  // namespace

void VORBEREITEN_PROTOKOLL(int32_t& RC) {
  // not built yet: the daily log and its index come with the console
  // services; until then the dialogue goes to the screen only.
  RC = 0;
}

void NACHBEREITEN_PROTOKOLL() { PROTOKOLL_SCHLIESSEN(); }

bool PROTOKOLL_OFFEN() { return protokolldatei >= 0; }

void PROTOKOLL_TEXT(std::string_view text) {
  if (protokolldatei >= 0) offene_zeile.append(text);
}

void PROTOKOLL_ZEILENENDE() {
  if (protokolldatei < 0) return;
  offene_zeile += "\r\n";
  PLATTFORM_ANHAENGEN(protokolldatei, offene_zeile);
  offene_zeile.clear();
}

void PROTOKOLL_SCHLIESSEN() {
  if (protokolldatei < 0) return;
  if (!offene_zeile.empty()) PROTOKOLL_ZEILENENDE();
  PLATTFORM_SCHLIESSEN(protokolldatei);
  protokolldatei = -1;
}

}  // namespace kolvenix
