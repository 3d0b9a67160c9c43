// The per-mail table of a session from the server's unique-id list, merged
// with the known-mail file "kolvenix.srv", and the rewrite of that file.
#pragma once
#include <cstdint>
#include <string_view>

namespace kolvenix {

// Whether the known-mail file may be written at the end of the session. The
// session sets it at its start; a failed merge clears it, so a file that
// could not be read is never replaced by one that lacks its mails.
extern bool SRVDATEI_ERLAUBT;

// Builds KENNUNGEN from the UIDL list of the `anzahl` mails of the count and
// merges the known-mail file. RC 0 table built; 1 simulation mode, an error
// of the exchange, a bad line of the list or a known-mail file that exists
// but cannot be read; 2 an over-long reply; 7 time-out. The table holds an
// entry for each mail up to the highest number listed, never more than the
// list's lines and a few, whatever the count claims; with a non-zero RC it is
// empty, and SRVDATEI_ERLAUBT is cleared. The pass adds the entries of the
// mails it reaches beyond it (eintrag_der_mail). Once the list is whole,
// `namenlos` marks each entry that the file cannot name.
void HOLEN_KENNUNGEN(int32_t anzahl, int32_t& RC);
// The merge of the known-mail file's bytes into KENNUNGEN: each complete
// group of four lines gives its mark ("+" or "g" good, "-" or "s" spam, the
// letters for a judgement that trained nothing; anything else undecided) and
// three lines to the mail whose id it names, compared whole; a group for an
// empty id, an id that several mails share, an id the file cannot hold (one
// longer than 70 characters or with a byte outside 0x21 to 0x7E) or an id no
// longer on the server is dropped. A group that names no mail of the table
// is kept for the rewrite instead when the list was not complete (it named
// fewer mails by an id than the count holds): the mail may be one it left
// out. Also for tests and the benchmark.
void mischen_kennungen(std::string_view inhalt, bool liste_vollstaendig = true);

// What the rewrite does with a mail whose DELE the server accepted: until
// the QUIT has been accepted the server still keeps it, so it stays known as
// spam; after the QUIT it is gone and leaves the file.
enum class geloeschte_mails { ALS_SPAM, WEGLASSEN };

// Rewrites the known-mail file from KENNUNGEN (only while SRVDATEI_ERLAUBT):
// a group for every judged mail still on the server, then the groups the
// merge kept for mails an incomplete list may have left out, except mails that
// share their id, whose id the file cannot hold, or that the list named with
// an empty id or not at all (namenlos), which no later merge could tell
// apart. A group's mark is "+" or "-" for a judgement that
// trained the mail, "g" or "s" for one that trained nothing, "=" for an
// undecided mail. RC becomes 1 when the file could not be written, and is
// left as it was otherwise.
void ERZEUGEN_SRVDATEI(int32_t& RC,
                       geloeschte_mails geloeschte = geloeschte_mails::ALS_SPAM);

}  // namespace kolvenix
