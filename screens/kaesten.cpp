// The three summary boxes: the settings at the start of a cycle, the
// decision counters after each pass and the mailbox quantities at its end.
// They share one writer, so frame, fitting and log copy are the same in all.
#include "screens/kaesten.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "console/protokoll.h"
#include "console/zeichensatz.h"
#include "include/gemeinsam.h"
#include "include/text.h"

namespace kolvenix {

namespace {

// The settings box and the quantities box stay within one 80-column line
// less a column; the statistics box has no cap, its labels are never cut.
constexpr std::size_t HOECHSTE_INNENBREITE = 79;

// "- " and "SpamAssassin": the part of the filter line that always stands.
constexpr std::string_view FILTER_ANFANG = "- SpamAssassin";

// Padded with blanks to the width, or cut so that the beginning stays.
std::string einpassen(std::string_view text, std::size_t breite) {
  std::string passend(text.substr(0, breite));
  passend.append(breite - passend.size(), ' ');
  return passend;
}

// A line of the log alone, converted as the console converts its copies.
void protokollzeile(const std::string& zeile) {
  protokoll_zeile(CODEPAGE == 1004 ? umsetzen_iso(zeile) : zeile);
}

// One box line on the screen, and in the log its copy with a frame of
// plain characters: the frame bytes of the screen are blanks with c=iso
// and box-drawing bytes otherwise, neither of which reads well in a log.
void kastenzeile(char links, const std::string& mitte, char rechts,
                 const std::string& protokoll_text, bool protokoll) {
  AUSGEBEN_ZEILE(FARBE_KASTEN,
                 {std::string_view(&links, 1), mitte, std::string_view(&rechts, 1)},
                 true, false);
  if (protokoll) protokollzeile(protokoll_text);
}

// The box writer. Every line is a line of its own for the writer, so each
// counts for the page prompt and the log copy follows its screen line.
void zeichnen(const std::vector<std::string>& inhalte, std::size_t breite,
              bool protokoll) {
  const std::string& r = RAHMENZEICHEN;
  const std::string waagerecht(breite, r.at(1));
  const std::string strich = "+" + std::string(breite, '-') + "+";
  kastenzeile(r.at(0), waagerecht, r.at(2), strich, protokoll);
  for (const std::string& inhalt : inhalte) {
    std::string passend = einpassen(inhalt, breite);
    kastenzeile(r.at(3), passend, r.at(3), "|" + passend + "|", protokoll);
  }
  kastenzeile(r.at(4), waagerecht, r.at(5), strich, protokoll);
}

std::size_t laengste(const std::vector<std::string>& texte) {
  std::size_t breite = 0;
  for (const std::string& t : texte) breite = std::max(breite, t.size());
  return breite;
}

// The threshold as the percent it was given in. The record holds a/100 as
// a single-precision fraction, which for many percents lies just below the
// whole number (0.29 times 100 is 28.999...); dropping the decimals would
// show one less than the setting, so the product is rounded.
std::string ganze_prozent(float anteil) {
  return dezimaltext(std::lround(static_cast<double>(anteil) * 100.0));
}

// The byte count of any size; the removed bytes are a difference of two
// counts and need not fit 32 bits when a server reports odd sizes.
std::string bytezahl(int64_t n) {
  constexpr int64_t KB = 1024;
  constexpr int64_t MB = 1024 * 1024;
  if (n < 10 * KB) return " " + dezimaltext(n) + " B";
  if (n < 10 * MB) return " " + dezimaltext(n / KB) + " KB";
  return " " + dezimaltext(n / MB) + " MB";
}

}  // namespace

std::string FORMATIEREN_BYTEZAHL(const int32_t& n) { return bytezahl(n); }

void ZEIGEN_VORSPANN(int32_t& RC) {
  spur_zeile(">>> Zeigen_vorspann:");
  const spur_ausgang ausgang("<<< Zeigen_vorspann:", RC);
  const parameter_satz& p = PARAMETER;
  const std::string groesse = " " + dezimaltext(WORTDATEI_GROESSE / 1024) + " KB";
  const std::string reduktion = " " + dezimaltext(p.UNTERSCHWELLE) + " KB";
  const std::string grenze = " " + dezimaltext(p.OBERSCHWELLE) + " KB";
  const std::string oben = " " + ganze_prozent(p.SPAM_SCHWELLE) + " %";
  const std::string unten = " " + ganze_prozent(p.GUT_SCHWELLE) + " %";

  std::vector<std::string> inhalte;
  for (int32_t n = 5; n <= 10; ++n) inhalte.push_back(TTT(n));
  inhalte.push_back("");
  inhalte.push_back(TTT(11));
  inhalte.push_back(TTT(12) + groesse);
  inhalte.push_back(TTT(13) + reduktion);
  inhalte.push_back(TTT(14) + grenze);
  inhalte.push_back(TTT(15) + oben);
  inhalte.push_back(TTT(16) + unten);

  const bool spamassassin = gleich(p.FREMDFILTER, "spamassassin");
  // For the width the filter line counts with the setting's own spelling.
  std::size_t breite = laengste(inhalte);
  if (spamassassin)
    breite = std::max(breite, 2 + p.FREMDFILTER.size() + TTT(18).size());
  else
    breite = std::max(breite, TTT(17).size());
  breite = std::min(breite, HOECHSTE_INNENBREITE);

  if (spamassassin) {
    // The name stands whole; only the text behind it yields to the width.
    std::size_t rest = breite > FILTER_ANFANG.size() ? breite - FILTER_ANFANG.size() : 0;
    inhalte.push_back(std::string(FILTER_ANFANG) + einpassen(TTT(18), rest));
  } else {
    inhalte.push_back(TTT(17));
  }

  zeichnen(inhalte, breite, false);
}

void ZEIGEN_STATISTIK(int32_t& RC) {
  mit_fehlerbehandlung(2351, [&] {
    RC = 0;
    spur_zeile(">>> Zeigen_statistik:");
    const spur_ausgang ausgang("<<< Zeigen_statistik:", RC);
    // Status code i + 1 has its counter and message 56 + i.
    std::array<std::string, 7> zahlen;
    std::array<std::string, 7> labels;
    std::size_t zahlbreite = 0;
    std::size_t labelbreite = 0;
    for (int32_t i = 0; i < 7; ++i) {
      const int32_t* zaehler = zaehler_fuer_status(i + 1);
      if (zaehler == nullptr) throw laufzeitfehler(FEHLER_INDEX);
      zahlen.at(i) = dezimaltext(*zaehler);
      labels.at(i) = TTT(56 + i);
      zahlbreite = std::max(zahlbreite, zahlen.at(i).size());
      labelbreite = std::max(labelbreite, labels.at(i).size());
    }
    // At least one blank between the longest label and its number.
    labelbreite += 1;

    std::vector<std::string> inhalte;
    for (int32_t i = 0; i < 7; ++i)
      inhalte.push_back(einpassen(labels.at(i), labelbreite) +
                        rechtsbuendig(zahlen.at(i), zahlbreite));
    zeichnen(inhalte, labelbreite + zahlbreite, true);
  });
}

void ZEIGEN_MENGEN(int32_t& RC) {
  spur_zeile(">>> Zeigen_mengen:");
  const spur_ausgang ausgang("<<< Zeigen_mengen:", RC);
  const int64_t entfernt = static_cast<int64_t>(POSTFACHGROESSE_VORHER) -
                           static_cast<int64_t>(POSTFACHGROESSE_NACHHER);
  std::vector<std::string> inhalte = {
      TTT(149) + FORMATIEREN_BYTEZAHL(POSTFACHGROESSE_VORHER),
      TTT(150) + FORMATIEREN_BYTEZAHL(EMPFANGENE_BYTES),
      TTT(151) + bytezahl(entfernt),
      TTT(152) + FORMATIEREN_BYTEZAHL(POSTFACHGROESSE_NACHHER),
  };
  zeichnen(inhalte, std::min(laengste(inhalte), HOECHSTE_INNENBREITE), true);
}

}  // namespace kolvenix
