#include "pop3/kennungen.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "include/dateinamen.h"
#include "include/gemeinsam.h"
#include "include/records.h"
#include "include/text.h"
#include "platform/dateien.h"
#include "pop3/pop3.h"

namespace kolvenix {

bool SRVDATEI_ERLAUBT = true;

namespace {

// The groups of the known-mail file kept for mails that a list which did
// not name every mail may have left out (as read, four lines each, CR LF),
// so that the rewrite keeps them.
std::string behaltene_gruppen;

constexpr std::size_t LAENGE_KENNUNG = 70;
constexpr std::size_t LAENGE_SRVZEILE = 80;
constexpr std::size_t LAENGE_SCHLUESSEL = 80;
// With g=1 the first eight characters of every id are left out of the
// comparison (servers that put a changing prefix before the same id).
constexpr std::size_t KUERZUNG = 8;

// The key of a text from position `ab` (0-based) on, cut to 80 and without
// trailing blanks: two keys are equal exactly when their texts compare
// equal with the shorter one padded with blanks.
std::string_view schluessel(std::string_view text, std::size_t ab) {
  if (text.size() <= ab) return {};
  std::string_view s = text.substr(ab, LAENGE_SCHLUESSEL);
  std::size_t ende = s.find_last_not_of(' ');
  return ende == std::string_view::npos ? std::string_view() : s.substr(0, ende + 1);
}

// Reads and drops the rest of the id list, so that it is not taken for the
// reply to the next command.
void liste_verwerfen() {
  std::string zeile;
  for (;;) {
    int32_t r = 0;
    POP3_HOLEN_ZEILE(VERBINDUNG, zeile, r);
    if (r != ERGEBNIS_OK && r != ERGEBNIS_GEKUERZT) return;
  }
}

enum class zeilenart { GENOMMEN, KEINE_ZAHL, AUSSERHALB };

// The lines of the list as they came: a mail's number and its id.
using gekommene_kennungen = std::vector<std::pair<std::size_t, std::string>>;

// "number blank id": only the blank separates, one blank after the number is
// skipped, the rest is the id as it stands. The number is one of the `anzahl`
// mails of the count.
zeilenart zeile_nehmen(std::string_view zeile, int32_t anzahl, gekommene_kennungen& gekommen) {
  std::size_t anfang = zeile.find_first_not_of(' ');
  if (anfang == std::string_view::npos) anfang = zeile.size();
  std::size_t ende = zeile.find(' ', anfang);
  if (ende == std::string_view::npos) ende = zeile.size();
  std::string_view zahltext = zeile.substr(anfang, ende - anfang);
  int64_t nummer = 0;
  if (!zahltext.empty() && !dezimalwert(zahltext, nummer)) return zeilenart::KEINE_ZAHL;
  if (nummer < 1 || nummer > anzahl) return zeilenart::AUSSERHALB;
  std::size_t id_anfang = ende < zeile.size() ? ende + 1 : ende;
  // Kept whole, so that it is compared whole.
  gekommen.emplace_back(static_cast<std::size_t>(nummer), zeile.substr(id_anfang));
  return zeilenart::GENOMMEN;
}

// The table from the lines that came. It is sized by them, never by the
// count, which costs the server one line to claim: a list naming mails far
// beyond those it lists (more than this many) is one that no mailbox gives,
// and is refused like one naming a mail beyond the count.
constexpr std::size_t SPIELRAUM_LUECKEN = 100;
bool tabelle_bauen(gekommene_kennungen& gekommen) {
  std::size_t groesste = 0;
  for (const auto& [nummer, id] : gekommen) groesste = std::max(groesste, nummer);
  if (groesste > gekommen.size() + SPIELRAUM_LUECKEN) return false;
  KENNUNGEN.resize(groesste);
  std::vector<uint8_t> gesehen(groesste, 0);
  for (auto& [nummer, id] : gekommen) {
    KENNUNGEN[nummer - 1].KENNUNG = std::move(id);
    if (gesehen[nummer - 1] < 2) ++gesehen[nummer - 1];
  }
  // A mail listed twice has no id that can be trusted; it counts as new,
  // so a group of the file can never hand it another mail's mark.
  for (std::size_t i = 0; i < gesehen.size(); ++i)
    if (gesehen[i] > 1) KENNUNGEN[i].KENNUNG.clear();
  return true;
}

// A text as one line of the known-mail file: a CR or LF inside it would
// split the group and shift every later group by a line.
void dateizeile(std::string& inhalt, std::string_view text) {
  const std::size_t anfang = inhalt.size();
  inhalt.append(text);
  for (std::size_t i = anfang; i < inhalt.size(); ++i)
    if (inhalt[i] == '\r' || inhalt[i] == '\n') inhalt[i] = ' ';
  inhalt.append("\r\n");
}

// The key of an entry's id, as the merge compares it.
std::string_view eintragsschluessel(const kennung_eintrag& e) {
  return schluessel(e.KENNUNG, PARAMETER.SCHALTER.KENNUNG_KUERZEN ? KUERZUNG : 0);
}

// An id that the file cannot hold as it came: one longer than the file keeps
// (with g=1 too: the file holds the id with the characters the comparison
// leaves out), whose group could hold it only cut and would then name every
// mail whose id begins the same; or one with a byte outside 0x21 to 0x7E,
// which the file's lines do not give back as they were written (a CR or LF
// splits the line, a trailing blank is dropped by the comparison).
bool unhaltbar(const kennung_eintrag& e) {
  if (e.KENNUNG.size() > LAENGE_KENNUNG) return true;
  for (char c : e.KENNUNG)
    if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E)
      return true;
  return false;
}

// The entry of each key of the table: the lowest entry that has it, or -1
// when several entries share it, since a group cannot tell which of them it
// describes. An empty id names no mail and has no entry here, nor has one
// the file cannot hold.
std::unordered_map<std::string_view, int64_t> schluesselindex() {
  std::unordered_map<std::string_view, int64_t> index;
  index.reserve(KENNUNGEN.size());
  for (std::size_t i = 0; i < KENNUNGEN.size(); ++i) {
    std::string_view s = eintragsschluessel(KENNUNGEN[i]);
    if (s.empty() || unhaltbar(KENNUNGEN[i])) continue;
    auto [platz, neu] = index.emplace(s, static_cast<int64_t>(i));
    if (!neu) platz->second = -1;
  }
  return index;
}

// Which mails the file can name: those a group of theirs would be found for
// again by the merge.
void namenlose_bestimmen() {
  const std::unordered_map<std::string_view, int64_t> index = schluesselindex();
  for (std::size_t i = 0; i < KENNUNGEN.size(); ++i) {
    const std::string_view s = eintragsschluessel(KENNUNGEN[i]);
    auto platz = s.empty() ? index.end() : index.find(s);
    KENNUNGEN[i].namenlos =
        platz == index.end() || platz->second != static_cast<int64_t>(i);
  }
}

// The marks of a group's first character. A judgement that trained nothing
// has a letter of its own, so that judging the mail again in a later session
// withdraws nothing; a program that knows only "+" and "-" takes such a
// group as undecided, and its mail as new.
constexpr char GUT_GELERNT = '+';
constexpr char SPAM_GELERNT = '-';
constexpr char GUT_UNGELERNT = 'g';
constexpr char SPAM_UNGELERNT = 's';
constexpr char UNENTSCHIEDEN = '=';

// The mark of an entry's group; '\0' for a mail without one (not judged, or
// deleted for good).
char gruppenmarke(const kennung_eintrag& e, geloeschte_mails geloeschte) {
  // A mail whose DELE went out stays known as spam while the deletion has
  // not taken effect: when the QUIT (or the count before it) fails, the
  // server keeps the mail, and the next session takes it as judged and
  // deletes it again instead of training it a second time.
  const bool als_spam = e.MARKE == MARKE_SPAM ||
                        (e.MARKE == MARKE_GELOESCHT && geloeschte == geloeschte_mails::ALS_SPAM);
  const bool gelernt = e.gelernt != lernstand::NICHTS;
  if (e.MARKE == MARKE_GUT) return gelernt ? GUT_GELERNT : GUT_UNGELERNT;
  if (als_spam) return gelernt ? SPAM_GELERNT : SPAM_UNGELERNT;
  if (e.MARKE == MARKE_UNENTSCHIEDEN) return UNENTSCHIEDEN;
  return '\0';
}

// The table's ids from the server's list, then the marks of the last
// session's file merged into it; RC as HOLEN_KENNUNGEN gives it.
void kennungen_fuellen(int32_t anzahl, int32_t& RC) {
  if (SIMULATION) {
    RC = ERGEBNIS_FEHLER;
    return;
  }

  int32_t r = 0;
  POP3_ANFORDERN_KENNUNG(VERBINDUNG, anzahl, r);
  if (r == ERGEBNIS_ZEITABLAUF) meldung_ort(zeitablauf_meldung(VERBINDUNG), 1852);
  if (r != ERGEBNIS_OK) {
    RC = r;
    return;
  }

  gekommene_kennungen gekommen;
  std::string zeile;
  for (bool weiter = true; weiter;) {
    POP3_HOLEN_ZEILE(VERBINDUNG, zeile, r);
    switch (r) {
      case ERGEBNIS_OK:
        break;
      case ERGEBNIS_GEKUERZT:
        meldung_ort(147, 1875);
        break;
      case ERGEBNIS_ENDE:
        weiter = false;
        continue;
      case ERGEBNIS_FEHLER:
        RC = ERGEBNIS_FEHLER;
        return;
      case ERGEBNIS_ZEITABLAUF:
        meldung_ort(zeitablauf_meldung(VERBINDUNG), 1882);
        RC = ERGEBNIS_ZEITABLAUF;
        return;
      default:
        ABBRUCHFEHLER(1886);
    }
    zeilenart art = zeile_nehmen(zeile, anzahl, gekommen);
    if (art != zeilenart::GENOMMEN) {
      // A list that names no mail or one the count does not know cannot
      // be trusted for any mail: the merge is off, and the rest of the
      // list is read so that the connection stays in step.
      meldung_ort(54, art == zeilenart::KEINE_ZAHL ? 1860 : 1830);
      liste_verwerfen();
      RC = ERGEBNIS_FEHLER;
      return;
    }
  }
  if (!tabelle_bauen(gekommen)) {
    meldung_ort(54, 1830);
    RC = ERGEBNIS_FEHLER;
    return;
  }
  namenlose_bestimmen();
  // A list that names fewer mails by an id than the count holds may have
  // left out a mail the file knows, which is still on the server.
  int64_t benannt = 0;
  for (const kennung_eintrag& e : KENNUNGEN) benannt += e.KENNUNG.empty() ? 0 : 1;

  const std::string pfad = PARAMETER.DATENVERZEICHNIS + DATEI_BEKANNTE_MAILS;
  std::string inhalt;
  if (!PLATTFORM_DATEI_LESEN(pfad, inhalt)) {
    // Only a missing file means that no mail is known yet; one that
    // cannot be read must not be replaced by a file without its mails.
    if (!PLATTFORM_DATEI_FEHLT(pfad)) RC = ERGEBNIS_FEHLER;
    return;
  }
  mischen_kennungen(inhalt, benannt >= anzahl);
}

}  // namespace

void mischen_kennungen(std::string_view inhalt, bool liste_vollstaendig) {
  const bool kuerzen = PARAMETER.SCHALTER.KENNUNG_KUERZEN;
  // One look-up a group instead of a comparison with every entry.
  const std::unordered_map<std::string_view, int64_t> index = schluesselindex();

  std::string_view rest = inhalt;
  while (!rest.empty()) {
    std::string_view gruppe[4];
    int gelesen = 0;
    while (gelesen < 4 && !rest.empty()) gruppe[gelesen++] = naechste_zeile(rest);
    if (gelesen < 4) break;  // the file ended inside a group
    std::string_view kopf = gruppe[0].substr(0, LAENGE_POP3_ZEILE);
    std::string_view s = schluessel(kopf, 1 + (kuerzen ? KUERZUNG : 0));
    if (s.empty()) continue;
    auto platz = index.find(s);
    // A mail no longer listed is gone from the server, and its group with
    // it, unless the list may have left it out: dropped then, the group
    // would let the next list that names the mail have it trained again.
    if (platz == index.end() && !liste_vollstaendig)
      for (std::string_view zeile : gruppe) dateizeile(behaltene_gruppen, zeile);
    if (platz == index.end() || platz->second < 0) continue;
    kennung_eintrag& e = KENNUNGEN[static_cast<std::size_t>(platz->second)];
    const char m = kopf[0];
    e.MARKE = m == GUT_GELERNT || m == GUT_UNGELERNT     ? MARKE_GUT
              : m == SPAM_GELERNT || m == SPAM_UNGELERNT ? MARKE_SPAM
                                                         : MARKE_UNENTSCHIEDEN;
    e.gelernt = m == GUT_GELERNT || m == SPAM_GELERNT ? lernstand::FRUEHER : lernstand::NICHTS;
    zuweisen(e.SRVZEILE2, gruppe[1], LAENGE_SRVZEILE);
    zuweisen(e.SRVZEILE3, gruppe[2], LAENGE_SRVZEILE);
    zuweisen(e.SRVZEILE4, gruppe[3], LAENGE_SRVZEILE);
  }
}

void HOLEN_KENNUNGEN(int32_t anzahl, int32_t& RC) {
  mit_fehlerbehandlung(1830, [&] {
    RC = 0;
    spur_zeile(">>> Holen_kennungen:");
    const spur_ausgang ausgang("<<< Holen_kennungen:", RC);
    // The pass adds an entry for each mail it reaches beyond the list.
    KENNUNGEN.clear();
    KENNUNGEN.shrink_to_fit();
    behaltene_gruppen.clear();
    kennungen_fuellen(anzahl, RC);
    if (RC != 0) {
      // No id of a list that failed is trusted: the pass reads every mail
      // as new.
      KENNUNGEN.clear();
      SRVDATEI_ERLAUBT = false;
    }
  });
}

void ERZEUGEN_SRVDATEI(int32_t& RC, geloeschte_mails geloeschte) {
  // Outside the writer's guard, so the exit line follows its message.
  const spur_ausgang ausgang("<<< Erzeugen_srvdatei:", RC);
  // Every failure of the writer, whatever its kind, is the same message.
  bool geschrieben = true;
  try {
    spur_zeile(">>> Erzeugen_srvdatei:");
    if (SRVDATEI_ERLAUBT && !SIMULATION) {
      std::string inhalt;
      const std::unordered_map<std::string_view, int64_t> index = schluesselindex();
      for (const kennung_eintrag& e : KENNUNGEN) {
        // Mails that share their id are new in every session; a group of
        // theirs would hand its mark to the one of them that is left once the
        // others have gone from the server. So are mails whose id the file
        // cannot hold as it came, and those the list named with an empty id
        // or not at all: a group without an id names no mail, and the next
        // merge would drop it.
        if (e.namenlos || unhaltbar(e)) continue;
        const std::string_view s = eintragsschluessel(e);
        if (s.empty() || index.at(s) < 0) continue;
        const char marke = gruppenmarke(e, geloeschte);
        if (marke == '\0') continue;  // not judged, or deleted for good
        inhalt += marke;
        dateizeile(inhalt, e.KENNUNG);
        dateizeile(inhalt, e.SRVZEILE2);
        dateizeile(inhalt, e.SRVZEILE3);
        dateizeile(inhalt, e.SRVZEILE4);
      }
      inhalt += behaltene_gruppen;
      const std::string pfad = PARAMETER.DATENVERZEICHNIS + DATEI_BEKANNTE_MAILS;
      // A file the user protected is not replaced behind the protection.
      // It names the sender, recipient and subject of every mail: a new
      // one is the owner's alone.
      geschrieben = !PLATTFORM_DATEI_SCHREIBGESCHUETZT(pfad) &&
                    PLATTFORM_DATEI_ERSETZEN(pfad, inhalt, MODUS_PRIVAT_WENN_NEU);
    }
  } catch (...) {
    geschrieben = false;
  }
  if (!geschrieben) {
    MELDUNG(TTT(78) + " \"" + DATEI_BEKANNTE_MAILS + "\"!" + ortsangabe(2665));
    MELDUNG(TTT(79));
    // The caller decides what a missing file costs: before the logout the
    // session's training must be put back, after it nothing.
    RC = 1;
  }
}

}  // namespace kolvenix
