// The rating of a text: the probabilities of its known words, of which the
// at most WORTPLAETZE (15) farthest from 0.5 are kept; their geometric mean
// is the spam probability of the text.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <vector>

#include "console/konsole.h"
#include "console/meldung.h"
#include "include/text.h"
#include "wordbase/wortbasis.h"
#include "wordbase/wortknoten.h"
#include "wordbase/zerleger.h"

namespace kolvenix {

namespace {

void vorausladen_knoten(const WORTBASIS& b, int32_t o) {
  __builtin_prefetch(knotenzeiger(b, o));
}

struct TABELLENEINTRAG {
  float wahrsch;
  float gewicht;  // distance from 0.5
  uint8_t laenge;
  char wort[WORTLAENGE];
  std::string_view text() const { return {wort, laenge}; }
};

// One list of a side: a ring of WORTPLAETZE places, the entries in use at
// erster .. erster + anzahl - 1 (counted round the ring) in ascending order
// of significance, so the first is the least significant. An entry pushed
// out of a full list gives its place to the one that replaces it.
struct liste {
  TABELLENEINTRAG eintrag[WORTPLAETZE];
  int32_t anzahl = 0;
  int32_t erster = 0;
};

// The rating table: its storage is its own, so a rating needs no more
// whatever the length of the text.
struct TABELLE {
  liste gut;   // probability <= 0.5
  liste spam;  // probability > 0.5
};

void ANLEGEN_TABELLE(TABELLE& t) {
  mit_fehlerbehandlung(853, [&] {
    t.gut.anzahl = t.gut.erster = 0;
    t.spam.anzahl = t.spam.erster = 0;
  });
}

// The storage is part of the table, which lives for one rating: there is
// nothing to give back, and the release leaves it empty.
void FREIGEBEN_TABELLE(TABELLE& t) {
  mit_fehlerbehandlung(1131, [&] {
    t.gut.anzahl = t.gut.erster = 0;
    t.spam.anzahl = t.spam.erster = 0;
  });
}

// Words compared byte by byte as unsigned values, the shorter padded with
// blanks.
int vergleichen(std::string_view a, std::string_view b) {
  std::size_t n = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    unsigned char x = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    unsigned char y = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

// The rating of the word whose node the lookup found (0: none).
float BEWERTEN(WORTBASIS& b, int32_t o) {
  return mit_fehlerbehandlung(749, [&]() -> float {
    if (o == 0) return 0.0f;
    unsigned char* k = knotenzeiger(b, o);
    const int32_t stempel = STEMPEL(b);
    if ((k[K_MARKE] & MARKE_ZURUECKGENOMMEN) || !(k[K_MARKE] & MARKE_WORTENDE) ||
        lesen_i32(k + K_STEMPEL) == stempel)
      return 0.0f;
    schreiben_i32(k + K_STEMPEL, stempel);
    // The share goes through the node's single-precision field first.
    float p = wort_wahrscheinlichkeit(lesen_u16(k + K_GUT), lesen_u16(k + K_SPAM), true);
    schreiben_f32(k + K_WAHRSCH, p);
    return p;
  });
}

// A word of the text with the node its lookup found.
struct gelesenes_wort {
  vorbereitete_suche suche;
  int32_t knoten = 0;
  uint8_t laenge = 0;
  char wort[WORTLAENGE];
  std::string_view text() const { return {wort, laenge}; }
};

// The words of the text being rated; kept between calls for its storage.
std::vector<gelesenes_wort> woerter;

// Looks the words up some words ahead of their rating, so that the reads
// of the index and of the nodes overlap instead of waiting one by one. The
// lookups do not depend on the ratings (they change no link), so the
// words are still rated in their order with the same nodes.
constexpr std::size_t VORLAUF_INDEX = 16;
constexpr std::size_t VORLAUF_KNOTEN = 8;

// The walk of BEWERTEN to a word's node, done ahead of the rating, so an
// error in it is one of BEWERTEN's: the keys of the words from
// schluessel_von to schluessel_bis and the nodes of those from knoten_von
// to knoten_bis (each end excluded).
void nachschlagen(const WORTBASIS& b, std::size_t schluessel_von,
                  std::size_t schluessel_bis, std::size_t knoten_von,
                  std::size_t knoten_bis) {
  mit_fehlerbehandlung(749, [&] {
    for (std::size_t i = schluessel_von; i < schluessel_bis; ++i)
      suche_vorbereiten(b, woerter[i].text(), woerter[i].suche);
    for (std::size_t i = knoten_von; i < knoten_bis; ++i) {
      gelesenes_wort& w = woerter[i];
      w.knoten = suchen_vorbereitet(b, w.text(), w.suche);
      if (w.knoten != 0) vorausladen_knoten(b, w.knoten);
    }
  });
}

// Takes a place for a new entry and puts it in before the entry at `stelle`
// of the list (at its end when stelle is its count): a full list gives up
// its first entry, and the new one takes that place.
void EINFUEGEN(liste& l, int32_t stelle, std::string_view wort, float p, float s) {
  mit_fehlerbehandlung(948, [&] {
    if (l.anzahl == WORTPLAETZE) {
      l.erster = (l.erster + 1) % WORTPLAETZE;
      --l.anzahl;
      --stelle;
    }
    for (int32_t i = l.anzahl; i > stelle; --i)
      l.eintrag[(l.erster + i) % WORTPLAETZE] =
          l.eintrag[(l.erster + i - 1) % WORTPLAETZE];
    TABELLENEINTRAG& neu = l.eintrag[(l.erster + stelle) % WORTPLAETZE];
    neu.wahrsch = p;
    neu.gewicht = s;
    neu.laenge = static_cast<uint8_t>(std::min(wort.size(), WORTLAENGE));
    std::memcpy(neu.wort, wort.data(), neu.laenge);
    ++l.anzahl;
  });
}

void EINSORTIEREN(TABELLE& t, std::string_view wort, float p) {
  mit_fehlerbehandlung(892, [&] {
    const bool spam = p > 0.5f;
    liste& l = spam ? t.spam : t.gut;
    const float s = spam ? static_cast<float>(static_cast<double>(p) - 0.5)
                         : static_cast<float>(0.5 - static_cast<double>(p));
    // The walk: stop at the first entry that ranks above the new one.
    int32_t stelle = 0;
    for (; stelle < l.anzahl; ++stelle) {
      const TABELLENEINTRAG& e = l.eintrag[(l.erster + stelle) % WORTPLAETZE];
      if (s < e.gewicht) break;
      if (s == e.gewicht) {
        int v = vergleichen(wort, e.text());
        if (v == 0) return;
        if (v < 0) break;
      }
    }
    if (stelle == 0 && l.anzahl == WORTPLAETZE) return;
    EINFUEGEN(l, stelle, wort, p, s);
  });
}

void BERECHNEN_WAHRSCHPRODUKT(TABELLE& t, float& produkt, float& summe,
                              int32_t& anzahl, wort_wahrsch_feld& WORT_WAHRSCH,
                              wort_liste_feld& WORT_LISTE) {
  mit_fehlerbehandlung(1040, [&] {
    produkt = 1.0f;
    summe = 0.0f;
    auto kopf = [](const liste& l) -> const TABELLENEINTRAG& {
      return l.eintrag[l.erster];
    };
    auto entnehmen = [](liste& l) {
      l.erster = (l.erster + 1) % WORTPLAETZE;
      --l.anzahl;
    };
    bool spam_zuerst = true;  // ties take the spam head, then alternate
    while (t.gut.anzahl + t.spam.anzahl > WORTPLAETZE) {
      float gs = kopf(t.spam).gewicht;
      float gg = kopf(t.gut).gewicht;
      if (gs < gg) {
        entnehmen(t.spam);
      } else if (gg < gs) {
        entnehmen(t.gut);
      } else {
        entnehmen(spam_zuerst ? t.spam : t.gut);
        spam_zuerst = !spam_zuerst;
      }
    }
    const int32_t b = t.spam.anzahl;
    const int32_t g = t.gut.anzahl;
    auto nehmen = [&](const TABELLENEINTRAG& e, int32_t platz) {
      WORT_WAHRSCH[static_cast<std::size_t>(platz - 1)] = e.wahrsch;
      WORT_LISTE[static_cast<std::size_t>(platz - 1)].assign(e.text());
      produkt = static_cast<float>(static_cast<double>(produkt) * e.wahrsch);
      summe = static_cast<float>(static_cast<double>(summe) + e.wahrsch);
    };
    for (int32_t k = 1; k <= b; ++k)
      nehmen(t.spam.eintrag[(t.spam.erster + k - 1) % WORTPLAETZE], b - k + 1);
    for (int32_t k = 1; k <= g; ++k)
      nehmen(t.gut.eintrag[(t.gut.erster + k - 1) % WORTPLAETZE], b + k);
    anzahl = b + g;
    for (int32_t platz = anzahl + 1; platz <= WORTPLAETZE; ++platz) {
      WORT_WAHRSCH[static_cast<std::size_t>(platz - 1)] = 1.0f;
      WORT_LISTE[static_cast<std::size_t>(platz - 1)].clear();
      summe = static_cast<float>(static_cast<double>(summe) + 0.5);
    }
  });
}

std::string gleitzahl(double wert) {
  char puffer[40];
  std::snprintf(puffer, sizeof puffer, "%.7g", wert);
  return puffer;
}

}  // namespace

void SPAM_ERFRAGEN_WERT(WORTBASIS*& basis, std::string_view text,
                        float& SPAMWAHRSCH, float& SUMMWAHRSCH,
                        int32_t& WORTANZAHL, wort_wahrsch_feld& WORT_WAHRSCH,
                        wort_liste_feld& WORT_LISTE, int32_t&) {
  mit_fehlerbehandlung(671, [&] {
    TABELLE tabelle;
    ANLEGEN_TABELLE(tabelle);
    if (basis != nullptr) {
      weiterzaehlen_stempel(*basis);
      WORTBASIS& b = *basis;
      // An empty base knows no word.
      if (wurzelknoten(b) != 0) {
        woerter.clear();
        ZERLEGEN_TEXT(text, [&](std::string_view wort) {
          gelesenes_wort& w = woerter.emplace_back();
          w.laenge = static_cast<uint8_t>(std::min(wort.size(), WORTLAENGE));
          std::memcpy(w.wort, wort.data(), w.laenge);
        });
        const std::size_t n = woerter.size();
        nachschlagen(b, 0, std::min(n, VORLAUF_INDEX), 0, std::min(n, VORLAUF_KNOTEN));
        for (std::size_t i = 0; i < n; ++i) {
          nachschlagen(b, i + VORLAUF_INDEX, std::min(n, i + VORLAUF_INDEX + 1),
                       i + VORLAUF_KNOTEN, std::min(n, i + VORLAUF_KNOTEN + 1));
          const gelesenes_wort& w = woerter[i];
          float p = BEWERTEN(b, w.knoten);
          if (p > 0.0f) EINSORTIEREN(tabelle, w.text(), p);
        }
      }
    }
    float produkt = 1.0f;
    float summe = 0.0f;
    BERECHNEN_WAHRSCHPRODUKT(tabelle, produkt, summe, WORTANZAHL, WORT_WAHRSCH,
                             WORT_LISTE);
    if (WORTANZAHL == 0) {
      SPAMWAHRSCH = 0.4f;
      SUMMWAHRSCH = 0.4f;
    } else {
      SPAMWAHRSCH = static_cast<float>(
          std::pow(static_cast<double>(produkt), 1.0 / WORTANZAHL));
      SUMMWAHRSCH = static_cast<float>(static_cast<double>(summe) / WORTPLAETZE);
    }
    if (SPUR) {
      spur_zeile("~~~ Wahrschprodukt: " + gleitzahl(produkt));
      spur_zeile_rc("~~~ Anzahl: ", WORTANZAHL);
      spur_zeile("~~~ \xf5Spamwahrsch: " + gleitzahl(SPAMWAHRSCH));
      spur_zeile("~~~ Probe: " +
                 gleitzahl(std::pow(static_cast<double>(SPAMWAHRSCH), WORTANZAHL)));
      AUSGEBEN_ZEILE(FARBE_SPUR, {"Spamwahrsch: ", gleitzahl(SPAMWAHRSCH)}, true, false);
      AUSGEBEN_ZEILE(FARBE_SPUR, {"Summwahrsch: ", gleitzahl(SUMMWAHRSCH)}, true, false);
    }
    FREIGEBEN_TABELLE(tabelle);
  });
}

}  // namespace kolvenix
