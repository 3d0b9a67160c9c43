// Benchmark of the merge of the known-mail file into the per-mail table,
// and of the file's image for the rewrite.
//
//   bench_kennungen [entries ...]      (default: 1000 100000)
//
// For each size the table holds that many distinct ids in the form a
// Dovecot server gives them; the file holds a group for every other mail of
// the table, in reverse order, and as many groups for mails that are gone.
// The merge is checked against a plain comparison of every group with every
// entry (up to 20,000 entries, beyond that it would take minutes) and timed,
// the fastest of five rounds. One line "ergebnis ..." per size.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "include/gemeinsam.h"
#include "include/text.h"
#include "pop3/kennungen.h"

using namespace kolvenix;
using uhr = std::chrono::steady_clock;

namespace {

std::string kennung(std::size_t i, char art) {
  char text[32];
  std::snprintf(text, sizeof text, "%08zX%c%07X", i + 1, art, 0x499602d2 & 0xFFFFFFF);
  return text;
}

void tabelle(std::size_t n) {
  KENNUNGEN.assign(n, kennung_eintrag{});
  for (std::size_t i = 0; i < n; ++i) KENNUNGEN[i].KENNUNG = kennung(i, 'u');
}

std::string datei(std::size_t n) {
  std::string inhalt;
  for (std::size_t k = n; k-- > 0;) {
    if (k % 2 == 0) {
      inhalt += (k % 4 == 0 ? "+" : "-") + kennung(k, 'u') + "\r\n";
    } else {
      inhalt += "-" + kennung(k, 'g') + "\r\n";  // a mail no longer on the server
    }
    inhalt += "From " + std::to_string(k) + "\r\nTo someone\r\nSubject " + std::to_string(k) +
              "\r\n";
  }
  return inhalt;
}

// Every group against every entry, the lowest entry with an equal key, as the
// merge rule reads; the same exclusion of empty and shared ids.
std::vector<uint8_t> einfach(const std::string& inhalt) {
  std::vector<uint8_t> marken(KENNUNGEN.size(), 0);
  std::string_view rest = inhalt;
  while (!rest.empty()) {
    std::string_view g[4];
    int n = 0;
    while (n < 4 && !rest.empty()) g[n++] = naechste_zeile(rest);
    if (n < 4) break;
    std::string_view schluessel = g[0].substr(1);
    std::size_t treffer = 0, erster = 0;
    for (std::size_t i = 0; i < KENNUNGEN.size(); ++i)
      if (gleich(KENNUNGEN[i].KENNUNG, schluessel) && !schluessel.empty()) {
        if (treffer++ == 0) erster = i;
      }
    if (treffer == 1) marken[erster] = g[0][0] == '+' ? 1 : 2;
  }
  return marken;
}

double sekunden(uhr::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::size_t> groessen = {1000, 100000};
  if (argc > 1) {
    groessen.clear();
    for (int i = 1; i < argc; ++i) groessen.push_back(std::strtoul(argv[i], nullptr, 10));
  }
  for (std::size_t n : groessen) {
    const std::string inhalt = datei(n);
    if (n <= 20000) {
      tabelle(n);
      auto t0 = uhr::now();
      std::vector<uint8_t> soll = einfach(inhalt);
      double einfach_s = sekunden(uhr::now() - t0);
      mischen_kennungen(inhalt);
      for (std::size_t i = 0; i < n; ++i)
        if (KENNUNGEN[i].MARKE != soll[i]) {
          std::printf("FEHLER: entry %zu mark %d, expected %d\n", i + 1, KENNUNGEN[i].MARKE,
                      soll[i]);
          return 1;
        }
      std::printf("entries %zu: every group against every entry %.3f ms\n", n,
                  einfach_s * 1000.0);
    }
    double bestes = 1e9, bild = 1e9;
    for (int runde = 0; runde < 5; ++runde) {
      tabelle(n);
      auto t0 = uhr::now();
      mischen_kennungen(inhalt);
      bestes = std::min(bestes, sekunden(uhr::now() - t0));
      // The image of the rewrite, without the disk.
      auto t1 = uhr::now();
      std::string neu;
      for (const auto& e : KENNUNGEN) {
        if (e.MARKE == 0) continue;
        neu += e.MARKE == 1 ? '+' : '-';
        neu += e.KENNUNG + "\r\n" + e.SRVZEILE2 + "\r\n" + e.SRVZEILE3 + "\r\n" + e.SRVZEILE4 +
               "\r\n";
      }
      bild = std::min(bild, sekunden(uhr::now() - t1));
      if (neu.empty()) return 1;
    }
    std::size_t bekannt = 0;
    for (const auto& e : KENNUNGEN) bekannt += e.MARKE != 0;
    std::printf("ergebnis eintraege=%zu gruppen=%zu bekannt=%zu mischen_ms=%.3f "
                "ns_je_eintrag=%.1f abbild_ms=%.3f\n",
                n, n, bekannt, bestes * 1000.0, bestes * 1e9 / static_cast<double>(n),
                bild * 1000.0);
  }
  return 0;
}
