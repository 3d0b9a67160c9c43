// The parameter file writer: the settings that differ from their defaults,
// in a fixed order, the password enciphered.
#include <cmath>

#include "console/konsole.h"
#include "console/meldung.h"
#include "console/meldungsspeicher.h"
#include "include/text.h"
#include "platform/dateien.h"
#include "platform/pfade.h"
#include "startup/chiffre.h"
#include "startup/parameter.h"

namespace kolvenix {

namespace {

void zeile(std::string& datei, std::string_view schluessel, std::string_view wert) {
  datei += schluessel;
  datei += wert;
  datei += "\r\n";
}

std::string prozent(float anteil) {
  return dezimaltext(std::lround(static_cast<double>(anteil) * 100.0));
}

std::string inhalt() {
  const parameter_satz& p = PARAMETER;
  const schalter_satz& s = p.SCHALTER;
  std::string datei;
  zeile(datei, "s=", p.SERVER);
  zeile(datei, "k=", p.NUTZER);
  // A password that would not read back the same is used for this session
  // only; the cipher of the empty text makes the next start ask again.
  zeile(datei, "p=",
        ENCRYPT(speicherbar(p.PASSWORT) ? std::string_view(p.PASSWORT) : "", SCHLUESSEL));
  if (!s.A_BERECHNET) zeile(datei, "a=", prozent(p.GUT_SCHWELLE));
  if (!s.U_BERECHNET) zeile(datei, "u=", dezimaltext(p.UNTERSCHWELLE));
  if (!s.O_BERECHNET) zeile(datei, "o=", dezimaltext(p.OBERSCHWELLE));
  if (!s.L_BERECHNET) zeile(datei, "l=", prozent(p.SPAM_SCHWELLE));
  if (s.OHNE_RUECKFRAGE) zeile(datei, "r=0", "");
  if (p.SPUR_AB > 0) zeile(datei, "t=", dezimaltext(p.SPUR_AB));
  if (!p.DATENVERZEICHNIS.empty()) zeile(datei, "v=", p.DATENVERZEICHNIS);
  if (!p.FREMDFILTER.empty()) zeile(datei, "x=", p.FREMDFILTER);
  if (SEITENZEILEN != 24) zeile(datei, "z=", dezimaltext(SEITENZEILEN));
  if (p.AUFBEWAHRUNG_TAGE > 1) zeile(datei, "b=", dezimaltext(p.AUFBEWAHRUNG_TAGE));
  if (p.CODEPAGE_WAHL == 1004) zeile(datei, "c=iso", "");
  if (s.NICHT_LOESCHEN) zeile(datei, "d=0", "");
  if (p.WIEDERHOLUNG_MINUTEN > 0)
    zeile(datei, "e=", rechtsbuendig(p.WIEDERHOLUNG_MINUTEN, 14));
  if (s.OHNE_SCHLUSSFRAGE) zeile(datei, "f=0", "");
  if (s.KENNUNG_KUERZEN) zeile(datei, "g=1", "");
  if (s.KOPF_PROTOKOLL) zeile(datei, "h=1", "");
  if (s.SIGNALTON) zeile(datei, "i=1", "");
  if (SIMULATION) zeile(datei, "m=", simulationsordner(MODUSZEICHEN));
  if (s.MAILS_ABLEGEN) zeile(datei, "n=1", "");
  if (s.LEISE) zeile(datei, "q=1", "");
  if (s.W_SCHALTER) zeile(datei, "w=0", "");
  for (const std::string& kopfzeile : BEWERTETE_KOPFZEILEN) zeile(datei, "y=", kopfzeile);
  return datei;
}

}  // namespace

void SCHREIBEN_PARAMETER(const std::string& KOMMANDOZEILE, int32_t& RC) {
  mit_fehlerbehandlung(4816, [&] {
    RC = 0;
    spur_zeile(">>> Schreiben_parameter:");
    const spur_ausgang ausgang("<<< Schreiben_parameter:", RC);
    // A settings file kept elsewhere behind a link stays there: the rename
    // replaces the link's target, never the link. A loop leads to no file
    // at all, and a rename over its name would replace the link.
    std::string name;
    const bool ziel = PLATTFORM_LINKZIEL(parameterdatei(KOMMANDOZEILE), name);
    // A file the user made read-only is left as it is, and so is anything
    // that is no file (a FIFO, a device), a name of a rewrite's temporary
    // form or one of the program's own files, even when a link came to
    // lead there after the start's check; otherwise the new content
    // replaces the old one only once it is wholly written.
    if (!ziel || PLATTFORM_KEINE_DATEI(name) ||
        !PLATTFORM_ZIEL_DER_VORLAEUFIGEN(name_von(name)).empty() ||
        einstellungsdatei_ist_eigene(KOMMANDOZEILE) ||
        PLATTFORM_DATEI_SCHREIBGESCHUETZT(name) ||
        !PLATTFORM_DATEI_ERSETZEN(name, inhalt(), modus_fest(0600))) {
      MELDUNG(TTT(109));
      // Whether that fails the cycle depends on what was to be kept: the
      // caller knows.
      RC = 1;
    }
  });
}

}  // namespace kolvenix
