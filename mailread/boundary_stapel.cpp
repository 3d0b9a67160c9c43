#include "mailread/boundary_stapel.h"

#include <cstring>

#include "console/meldung.h"
#include "include/text.h"
#include "mailread/lesezustand.h"

namespace kolvenix {

std::unique_ptr<boundary_stapel_satz> BOUNDARY_STAPEL;
int32_t BOUNDARY_GEBIETSGROESSE = BOUNDARY_GEBIET_SCHRITT;

namespace {

// Bookkeeping at the start of the area: the offset of the first free byte.
// Elements are pushed and popped strictly last-in-first-out, so the free
// space is always one block at the end.
constexpr int32_t KOPFBEREICH = 4;
// An element: next (4 bytes), length (2 bytes), the text.
constexpr int32_t ELEMENTKOPF = 6;

// The line whose classification popped a level it did not belong to.
std::string letzte_zeile;

// The area is a plain byte block, so its fields are copied in and out.
template <typename T>
T lesen(const boundary_stapel_satz& s, int32_t ort) {
  T wert;
  std::memcpy(&wert, s.gebiet.data() + ort, sizeof wert);
  return wert;
}
template <typename T>
void schreiben(boundary_stapel_satz& s, int32_t ort, T wert) {
  std::memcpy(s.gebiet.data() + ort, &wert, sizeof wert);
}
int32_t lesen32(const boundary_stapel_satz& s, int32_t ort) { return lesen<int32_t>(s, ort); }
int16_t lesen16(const boundary_stapel_satz& s, int32_t ort) { return lesen<int16_t>(s, ort); }
void schreiben32(boundary_stapel_satz& s, int32_t ort, int32_t wert) { schreiben(s, ort, wert); }
void schreiben16(boundary_stapel_satz& s, int32_t ort, int16_t wert) { schreiben(s, ort, wert); }

std::unique_ptr<boundary_stapel_satz> neuer_satz(int32_t groesse) {
  auto satz = std::make_unique<boundary_stapel_satz>();
  satz->kopf = 0;
  satz->gebietsgroesse = groesse;
  satz->gebiet.assign(static_cast<std::size_t>(groesse), 0);
  schreiben32(*satz, 0, KOPFBEREICH);
  return satz;
}

// The stack is used by the readers before any session has created it only
// in tests and tools; it is then created as the session would.
boundary_stapel_satz& stapel() {
  if (!BOUNDARY_STAPEL) anlegen_boundary_stapel();
  return *BOUNDARY_STAPEL;
}

std::string_view elementtext(const boundary_stapel_satz& s, int32_t element) {
  auto laenge = static_cast<std::size_t>(lesen16(s, element + 4));
  return std::string_view(
      reinterpret_cast<const char*>(s.gebiet.data() + element + ELEMENTKOPF),
      laenge);
}

void abheben(boundary_stapel_satz& s) {
  if (s.kopf == 0) return;
  int32_t element = s.kopf;
  s.kopf = lesen32(s, element);
  schreiben32(s, 0, element);  // its storage is free again
}

// Classifies `zeile` against the stack and pops as the state asks.
void einordnen(const std::string& zeile, BOUNDARY_ZUSTAND& zustand) {
  boundary_stapel_satz& s = stapel();
  zustand = BOUNDARY_ZUSTAND::KEINE_BOUNDARY_GEFUNDEN;
  for (int32_t element = s.kopf; element != 0; element = lesen32(s, element)) {
    std::string_view text = elementtext(s, element);
    spur_mailtext("===", text, "!");
    // End line: the delimiter and "--", nothing after it but blanks.
    std::string ende(text);
    ende += "--";
    if (gleich(zeile, ende)) {
      zustand = BOUNDARY_ZUSTAND::ENDBOUNDARY_GEFUNDEN;
      break;
    }
    // Delimiter line: the delimiter is a prefix of the line (padded with
    // blanks), whatever follows it.
    if (gleich(std::string_view(zeile).substr(0, text.size()), text)) {
      zustand = element == s.kopf ? BOUNDARY_ZUSTAND::BOUNDARY_GEFUNDEN
                                  : BOUNDARY_ZUSTAND::BOUNDARY_UEBERSCHLAGEN;
      break;
    }
  }
  if (zustand == BOUNDARY_ZUSTAND::ENDBOUNDARY_GEFUNDEN ||
      zustand == BOUNDARY_ZUSTAND::BOUNDARY_UEBERSCHLAGEN)
    abheben(s);
}

// The trace name of a state.
const char* zustandsname(BOUNDARY_ZUSTAND zustand) {
  switch (zustand) {
    case BOUNDARY_ZUSTAND::KEINE_BOUNDARY_GEFUNDEN:
      return "KEINE_BOUNDARY_GEFUNDEN";
    case BOUNDARY_ZUSTAND::BOUNDARY_GEFUNDEN:
      return "BOUNDARY_GEFUNDEN";
    case BOUNDARY_ZUSTAND::ENDBOUNDARY_GEFUNDEN:
      return "ENDBOUNDARY_GEFUNDEN";
    case BOUNDARY_ZUSTAND::BOUNDARY_UEBERSCHLAGEN:
      return "BOUNDARY_\x9A" "BERSCHLAGEN";
  }
  return "";
}

}  // namespace

void anlegen_boundary_stapel() {
  BOUNDARY_STAPEL.reset();
  BOUNDARY_GEBIETSGROESSE = BOUNDARY_GEBIET_SCHRITT;
  BOUNDARY_STAPEL = neuer_satz(BOUNDARY_GEBIETSGROESSE);
  letzte_zeile.clear();
}

void leeren_boundary_stapel() {
  if (!BOUNDARY_STAPEL) return;
  BOUNDARY_STAPEL->kopf = 0;
  schreiben32(*BOUNDARY_STAPEL, 0, KOPFBEREICH);
  letzte_zeile.clear();
}

void MERKEN_BOUNDARY(const std::string& boundary, int32_t& RC) {
  RC = 0;
  spur_mailtext(">>> Merken_boundary:", boundary, "!");
  const spur_ausgang ausgang("<<< Merken_boundary");
  std::string_view text = std::string_view(boundary).substr(0, LAENGE_POP3_ZEILE);
  auto bedarf = ELEMENTKOPF + static_cast<int32_t>(text.size());
  boundary_stapel_satz* s = &stapel();
  while (lesen32(*s, 0) + bedarf > s->gebietsgroesse) {
    int32_t neu = s->gebietsgroesse + BOUNDARY_GEBIET_SCHRITT;
    if (neu > BOUNDARY_GEBIET_GRENZE) {
      // A mail cannot end the program: this delimiter is not kept, and the
      // caller reads its part as one without a boundary.
      RC = 1;
      return;
    }
    BOUNDARY_GEBIETSGROESSE = neu;
    auto groesser = neuer_satz(neu);
    groesser->kopf = s->kopf;
    std::memcpy(groesser->gebiet.data(), s->gebiet.data(), s->gebiet.size());
    BOUNDARY_STAPEL = std::move(groesser);
    s = BOUNDARY_STAPEL.get();
  }
  int32_t element = lesen32(*s, 0);
  schreiben32(*s, element, s->kopf);
  schreiben16(*s, element + 4, static_cast<int16_t>(text.size()));
  std::memcpy(s->gebiet.data() + element + ELEMENTKOPF, text.data(), text.size());
  schreiben32(*s, 0, element + bedarf);
  s->kopf = element;
}

void VERGLEICHEN_BOUNDARY(const std::string& zeile, BOUNDARY_ZUSTAND& zustand,
                          int32_t& RC) {
  RC = 0;
  spur_mailtext(">>> Vergleichen_boundary:", zeile, "!");
  const spur_ausgang ausgang("<<< Vergleichen_boundary: ", RC);
  einordnen(zeile, zustand);
  if (zustand == BOUNDARY_ZUSTAND::BOUNDARY_UEBERSCHLAGEN) letzte_zeile = zeile;
  if (SPUR)
    spur_zeile("Ergebnis:" + dezimaltext(RC) + "!" + ", Fund: " +
               zustandsname(zustand));
}

void vergleichen_letzte_boundary(BOUNDARY_ZUSTAND& zustand, int32_t& RC) {
  std::string zeile = letzte_zeile;
  VERGLEICHEN_BOUNDARY(zeile, zustand, RC);
}

int32_t boundary_tiefe() {
  if (!BOUNDARY_STAPEL) return 0;
  int32_t tiefe = 0;
  for (int32_t e = BOUNDARY_STAPEL->kopf; e != 0; e = lesen32(*BOUNDARY_STAPEL, e))
    ++tiefe;
  return tiefe;
}

}  // namespace kolvenix
