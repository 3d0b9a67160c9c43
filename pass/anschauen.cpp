#include "pass/anschauen.h"

#include <string>
#include <string_view>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "console/zeichensatz.h"
#include "console/zeilenliste.h"
#include "decision/erfragen.h"
#include "decision/klartext.h"
#include "include/gemeinsam.h"
#include "include/records.h"
#include "include/text.h"
#include "mailread/lesezustand.h"
#include "pass/fragment.h"
#include "pass/mail_lesen.h"
#include "pass/nummern.h"
#include "pop3/kennungen.h"
#include "pop3/pop3.h"
#include "wordbase/wortbasis.h"

namespace kolvenix {

namespace {

constexpr std::size_t LAENGE_SRVZEILE = 80;

// A stored line as the screen may show it: the known-mail file is a text
// file that may have been edited, so its control bytes are shown as blanks
// like those of a mail.
std::string gespeichert(const std::string& zeile) {
  return UMSETZEN_850(ohne_steuerzeichen(zeile));
}

// The raw lines of a mail once the loop is done with it: with n=1 saved in
// mail/ when the mail was not learned (not in simulation mode, whose folder
// being read would receive the files), then dropped.
void rohzeilen_abschliessen(bool ablegen) {
  if (ablegen && PARAMETER.SCHALTER.MAILS_ABLEGEN && !SIMULATION) {
    int32_t rc = 0;
    ABSPEICHERN_FRAGMENT(rc);
  }
  VK_LEEREN_LISTE(ROHZEILEN);
}

// The line of a judgement kept from an earlier run.
void markenzeile(bool gut) {
  AUSGEBEN_ZEILE(gut ? FARBE_GUT_GESPEICHERT : FARBE_SPAM_GESPEICHERT,
                 {gut ? "++++++++++++++++ " : "---------------- ", TTT(85)});
}

// Whether a time-out cut the reading of a mail short; its message has been
// shown. A mail that ends inside its header was read whole.
bool unvollstaendig(const mail_leseergebnis& gelesen) {
  return gelesen.kopf == ERGEBNIS_ZEITABLAUF || gelesen.rumpf == ERGEBNIS_ZEITABLAUF;
}

// Whether a judgement of the mail may train the base. Training is counted
// once: only a mail that the known-mail file of this session will name is
// trained, since any other comes back as new and would be trained again; and
// only from a whole read, since a later judgement withdraws what was read
// then, and a cut read would have it take back words this mail never gave.
// The folders of simulation mode are read whole and keep no file.
bool lernen_erlaubt(const kennung_eintrag& mail, const mail_leseergebnis& gelesen) {
  if (SIMULATION) return true;
  return SRVDATEI_ERLAUBT && !mail.namenlos && !unvollstaendig(gelesen);
}

// A mail whose judgement was kept from an earlier run: counted, and shown by
// its stored lines unless q=1.
void bekannte_mail(int32_t nummer, kennung_eintrag& mail) {
  const bool gut = mail.MARKE == MARKE_GUT;
  if (!PARAMETER.SCHALTER.LEISE) {
    START_STREIFEN(nummer);
    AUSGEBEN_ZEILE(FARBE_OHNE, {"<<<<<: ", gespeichert(mail.SRVZEILE2)});
    AUSGEBEN_ZEILE(FARBE_OHNE, {">>>>>: ", gespeichert(mail.SRVZEILE3)});
    AUSGEBEN_ZEILE(FARBE_OHNE, {"====>: ", gespeichert(mail.SRVZEILE4)});
    markenzeile(gut);
  }
  // The count is this session's status of the mail, so that judging it
  // again takes the count back like that of any other decision.
  const uint8_t status = gut ? STATUS_GUT_AUTO : STATUS_SPAM_AUTO;
  ++*zaehler_fuer_status(status);
  mail.MERKER = status;
  PROGRAMM_RC |= gut ? RC_GUT_GEZAEHLT : RC_SPAM_GEZAEHLT;
}

// A judgement of the mail: its mark and what it trained. A training of this
// session keeps the text it trained, for a later withdrawal.
void beurteilt(kennung_eintrag& mail, uint8_t marke, lernstand stand) {
  mail.MARKE = marke;
  mail.gelernt = stand;
  if (stand == lernstand::IN_SITZUNG) mail.gelernter_text = BEWERTUNGSTEXT;
  else mail.gelernter_text.clear();
}

// Takes back what the mail's judgement trained, before it is judged again.
// Only a training is withdrawn: a decision by a pair list or from a cut read
// trained nothing. One of this session goes with the text it trained; one of
// an earlier session with the mail's own text as read now, which gives the
// words that training took from it whatever y= held then, but without the
// values of the y= fields: they may have been changed since, and would then
// take back another mail's words. What y= gave to that training stays.
void zuruecknehmen(const kennung_eintrag& mail, int32_t nummer, int32_t& RC) {
  switch (mail.gelernt) {
    case lernstand::IN_SITZUNG:
      SPAM_ZURUECKNEHMEN_BEWERTUNG(WORTBASIS_ZEIGER, mail.gelernter_text, nummer, mail.MARKE,
                                   RC);
      return;
    case lernstand::FRUEHER:
      SPAM_ZURUECKNEHMEN_BEWERTUNG(WORTBASIS_ZEIGER,
                                   std::string_view(BEWERTUNGSTEXT).substr(0, laenge_eigener_text),
                                   nummer, mail.MARKE, RC);
      return;
    case lernstand::NICHTS:
      SPAM_ZURUECKNEHMEN_BEWERTUNG(WORTBASIS_ZEIGER, BEWERTUNGSTEXT, nummer, MARKE_NEU, RC);
      return;
  }
}

// The reader results as the loop reports them; false ends the pass.
bool lesen_melden(const mail_leseergebnis& ergebnis) {
  switch (ergebnis.kopf) {
    case ERGEBNIS_OK: break;
    case ERGEBNIS_FEHLER: meldung_ort(53, 2088); return false;
    case ERGEBNIS_ENDE: meldung_ort(144, 2093); return true;
    case ERGEBNIS_ZEITABLAUF: meldung_ort(zeitablauf_meldung(VERBINDUNG), 2098); return true;
    default: ABBRUCHFEHLER(2102);
  }
  switch (ergebnis.rumpf) {
    case ERGEBNIS_OK:
    case ERGEBNIS_ENDE: return true;
    case ERGEBNIS_FEHLER: meldung_ort(53, 2075); return false;
    case ERGEBNIS_ZEITABLAUF: meldung_ort(zeitablauf_meldung(VERBINDUNG), 2082); return true;
    default: ABBRUCHFEHLER(2084);
  }
}

}  // namespace

void START_STREIFEN(int32_t nummer) {
  AUSGEBEN_ZEILE(FARBE_HINWEIS, {dezimaltext(nummer), " ", std::string(60, '=')});
}

void ANSCHAUEN_MAILS(int32_t anzahl, bool& ALLE_ERFRAGEN, bool& NEU_BEWERTEN,
                     int32_t& RC) {
  mit_fehlerbehandlung(1969, [&] {
    RC = 0;
    spur_zeile(">>> Anschauen_mails:");
    const spur_ausgang ausgang("<<< Anschauen_mails:", RC);
    // A stop typed at a page prompt ends the pass it was typed in, not the
    // passes the user asks for afterwards.
    ABBRUCH_GEWUENSCHT = false;
    const int32_t N = anzahl;
    for (int32_t k = 1; k <= N; ++k) {
      if (ABBRUCH_GEWUENSCHT) break;
      int32_t i = k;
      if (NEU_BEWERTEN) {
        if (AUSGEWAEHLTE_NUMMERN.empty()) break;
        i = AUSGEWAEHLTE_NUMMERN.back();
        AUSGEWAEHLTE_NUMMERN.pop_back();
      }
      if (i == PARAMETER.SPUR_AB) SPUR = true;
      ZURUECKSETZEN(RC);
      if (RC != 0) break;

      kennung_eintrag& mail = eintrag_der_mail(i);
      if (!NEU_BEWERTEN && (mail.MARKE == MARKE_GUT || mail.MARKE == MARKE_SPAM)) {
        bekannte_mail(i, mail);
        continue;
      }

      START_STREIFEN(i);
      mail_leseergebnis gelesen;
      lesen_mailinhalt(i, gelesen);
      if (!lesen_melden(gelesen)) {
        RC = ERGEBNIS_FEHLER;
        break;
      }
      // A reply that went on past its size bound or its waiting time was
      // given up with its connection: the mail was not read to any end, so
      // it is neither judged nor learned, and the session ends here
      // uncommitted, also when it was the last mail: the pass's result is a
      // failure. With n=1 its bounded lines are kept.
      if (!SIMULATION && VERBINDUNG.grenze.ueberschritten) {
        rohzeilen_abschliessen(/*ablegen=*/true);
        RC = ERGEBNIS_FEHLER;
        break;
      }
      // A mail read only in part is judged by what was read.
      RC = 0;

      // A mark kept from an earlier run is withdrawn with the text read now,
      // as nothing else of that training is known. A read cut short would
      // withdraw only part of it and leave the rest under the old mark, so
      // the mail then keeps its earlier judgement.
      if (NEU_BEWERTEN && mail.gelernt == lernstand::FRUEHER && unvollstaendig(gelesen)) {
        markenzeile(mail.MARKE == MARKE_GUT);
        rohzeilen_abschliessen(/*ablegen=*/false);
        continue;
      }

      zuweisen(mail.SRVZEILE2, X(MAIL_FROM), LAENGE_SRVZEILE);
      zuweisen(mail.SRVZEILE3, X(MAIL_TO), LAENGE_SRVZEILE);
      zuweisen(mail.SRVZEILE4, X(MAIL_SUBJECT), LAENGE_SRVZEILE);

      if (NEU_BEWERTEN) {
        if (int32_t* zaehler = zaehler_fuer_status(mail.MERKER)) --*zaehler;
        zuruecknehmen(mail, i, RC);
        if (RC != 0) {
          meldung_ort(87, 2176);
          break;
        }
        beurteilt(mail, MARKE_NEU, lernstand::NICHTS);
      }

      float SPAMWAHRSCH = 0.0f;
      float SUMMWAHRSCH = 0.0f;
      int32_t WORTANZAHL = 0;
      wort_wahrsch_feld WORT_WAHRSCH{};
      wort_liste_feld WORT_LISTE{};
      SPAM_ERFRAGEN_WERT(WORTBASIS_ZEIGER, BEWERTUNGSTEXT, SPAMWAHRSCH, SUMMWAHRSCH,
                         WORTANZAHL, WORT_WAHRSCH, WORT_LISTE, RC);
      if (RC != 0) {
        meldung_ort(88, 2197);
        break;
      }

      ENTSCHEIDUNG entscheidung = ENTSCHEIDUNG_UNENTSCHIEDEN;
      ERFRAGEN(i, WORT_WAHRSCH, WORT_LISTE, SPAMWAHRSCH, SUMMWAHRSCH,
               ALLE_ERFRAGEN, NEU_BEWERTEN, entscheidung, RC);
      if (RC != 0) {
        meldung_ort(89, 2213);
        break;
      }

      bool gelernt = false;
      switch (entscheidung) {
        case ENTSCHEIDUNG_GUT:
        case ENTSCHEIDUNG_SPAM: {
          const uint8_t marke = entscheidung == ENTSCHEIDUNG_GUT ? MARKE_GUT : MARKE_SPAM;
          if (!lernen_erlaubt(mail, gelesen)) {
            beurteilt(mail, marke, lernstand::NICHTS);
            break;
          }
          SPAM_UEBERNEHMEN_TEXT(WORTBASIS_ZEIGER, BEWERTUNGSTEXT,
                                entscheidung == ENTSCHEIDUNG_GUT ? ART_GUT : ART_SPAM,
                                RC);
          if (RC != 0) {
            meldung_ort(90, 2228);
            break;
          }
          beurteilt(mail, marke, lernstand::IN_SITZUNG);
          gelernt = true;
          break;
        }
        case ENTSCHEIDUNG_GUT_LISTE:
          AUSGEBEN_ZEILE(FARBE_PLUS, {"<Plus>"}, true, false);
          beurteilt(mail, MARKE_GUT, lernstand::NICHTS);
          break;
        case ENTSCHEIDUNG_SPAM_LISTE:
          AUSGEBEN_ZEILE(FARBE_MINUS, {"<Minus>"}, true, false);
          beurteilt(mail, MARKE_SPAM, lernstand::NICHTS);
          break;
        default:
          beurteilt(mail, MARKE_UNENTSCHIEDEN, lernstand::NICHTS);
          break;
      }
      if (RC != 0) break;
      rohzeilen_abschliessen(/*ablegen=*/!gelernt);
    }
  });
}

}  // namespace kolvenix
