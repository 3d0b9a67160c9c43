#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "console/konsole.h"
#include "console/zeilenliste.h"
#include "decision/paarliste.h"
#include "include/text.h"
#include "mailread/boundary_stapel.h"
#include "mailread/kopfzeile.h"
#include "mailread/lesezustand.h"
#include "pass/mail_lesen.h"
#include "mailread/mailkopf.h"
#include "mailread/simulationsdatei.h"
#include "mailread/teile.h"
#include "pop3/pop3.h"
#include "startup/hauptprogramm.h"
#include "startup/parameter.h"
#include "wordbase/zerleger.h"
#include "tests/ordner_fixture.h"
#include "tests/zeilenserver.h"
#include "tests/zeitteiler.h"

using namespace kolvenix;
using Z = BOUNDARY_ZUSTAND;

namespace {

using kolvenix_test::TOP_ANTWORT;
using kolvenix_test::ZeilenServer;
using DANACH = ZeilenServer::DANACH;

// Copies the kept raw lines by following the list from its first element to the null pointer at
// its end. The copies remain valid when the list is freed.
std::vector<std::string> rohzeilen() {
  std::vector<std::string> zeilen;
  VK_ELEMENT* e = nullptr;
  int32_t anzahl = 0;
  VK_ERFRAGEN_ANFANG(ROHZEILEN, e, anzahl);
  for (; e != nullptr; e = e->naechstes) zeilen.push_back(std::string(e->text));
  return zeilen;
}

// Gives each test a mail folder, default settings and an empty reader state. Mails come from files
// until server() switches the source to a socket.
class MailTest : public kolvenix_test::OrdnerTest {
 protected:
  std::unique_ptr<ZeilenServer> zeilenserver;

  void SetUp() override {
    OrdnerTest::SetUp();
    std::filesystem::create_directory(pfad("mail"));
    // The defaults are loaded first, so that the values set below hold for the test.
    setzen_vorgaben();
    als_datenordner();
    SIMULATION = true;
    MODUSZEICHEN = ' ';
    BONUSLISTE = MALUSLISTE = MINUSLISTE = PLUSLISTE = PAARLISTE{};
    VK_FREIGEBEN_LISTE(ROHZEILEN);
    VK_ANLEGEN_LISTE(ROHZEILEN, 100);
    // Set by hand because ZURUECKSETZEN leaves the byte count alone.
    EMPFANGENE_BYTES = 0;
    // The boundary stack has to exist before ZURUECKSETZEN, which empties it.
    anlegen_boundary_stapel();
    int32_t rc = 0;
    ZURUECKSETZEN(rc);
  }
  void TearDown() override {
    // A test may stop in the middle of a mail, so the file is closed before the base class takes
    // down the folder.
    schliessen_simulationsdatei();
    zeilenserver.reset();
    OrdnerTest::TearDown();
  }
  // Writes the mail as the only file of the simulation folder.
  void mail(const std::string& inhalt, const std::string& name = "0001.txt") {
    schreiben("mail/" + name, inhalt);
    // Mail numbers are positions in this list and start at 1, so the file written here is mail 1.
    SIMULATIONSDATEIEN = {name};
  }
  int32_t lesen(const std::string& inhalt) {
    mail(inhalt);
    // The start value is none of the expected results, so a reader that forgets to set rc is
    // noticed.
    int32_t rc = -1;
    lesen_mail(1, rc);
    return rc;
  }
  // The server's replies, one a command: the mail as the reply to TOP.
  void server(std::vector<std::string> antworten, DANACH danach = DANACH::HALTEN) {
    SIMULATION = false;
    // Ends the old server before the new one is built; the assignment alone would build the new
    // one first and have both alive for a moment.
    zeilenserver.reset();
    zeilenserver = std::make_unique<ZeilenServer>(std::move(antworten), danach);
  }
  // Looks for the text anywhere in the rating text, so a test needs words that occur in no other
  // place of its mail.
  bool bewertet(const std::string& text) {
    return BEWERTUNGSTEXT.find(text) != std::string::npos;
  }
};

// Lines of a mail file joined by CR LF.
std::string crlf(const std::vector<std::string>& zeilen) {
  // The last line gets its CR LF too, so an empty string at the end of the list is a real empty
  // line.
  std::string s;
  for (const auto& z : zeilen) s += z + "\r\n";
  return s;
}

// Trace lines as the screen shows them, one after the other.
std::string spurzeilen(const std::vector<std::string>& zeilen) {
  std::string s;
  for (const auto& z : zeilen) s += kolvenix_test::FARBZEILE(FARBE_SPUR, z);
  return s;
}

// The first of the trace lines that the screen does not show after the ones
// before it, or "" when it shows them all in this order.
std::string fehlende_spurzeile(const std::string& bildschirm,
                               const std::vector<std::string>& zeilen) {
  // Other lines may stand between those looked for. The search goes on one byte after each find,
  // so a line listed twice must also appear twice on the screen, as the nested time-out row needs.
  std::size_t pos = 0;
  for (const auto& z : zeilen) {
    std::size_t fund = bildschirm.find(spurzeilen({z}), pos);
    if (fund == std::string::npos) return z;
    pos = fund + 1;
  }
  return "";
}

}  // namespace

// ---- header ----------------------------------------------------------------

TEST_F(MailTest, HeaderFieldsWithContinuationsAndRatedFields) {
  BEWERTETE_KOPFZEILEN = {"subject", "x-note"};
  PARAMETER.FREMDFILTER = "spamassassin";
  int32_t rc = lesen(crlf({
      "From:  Anna <a@b.example>  ",
      "TO : first@x.example",
      "Subject:   Hello   ",
      "\tWorld",
      "Date: Mon, 1 Jan 2024",
      "X-Spam-Status: Yes, score=9",
      " MORE",
      "X-Note: one",
      "Received: from somewhere",
      "\tby elsewhere",
      "From-Not: x",
      "",
      "body text",
  }));
  EXPECT_EQ(rc, ERGEBNIS_ENDE);
  EXPECT_EQ(MAIL_FROM, "Anna <a@b.example>");
  EXPECT_EQ(MAIL_TO, "first@x.example");
  EXPECT_EQ(MAIL_SUBJECT, "Hello World");
  EXPECT_EQ(MAIL_DATE, "Mon, 1 Jan 2024");
  EXPECT_EQ(MAIL_SPAM_STATUS, "yes, score=9 more");
  EXPECT_EQ(FELDNAME, "from-not");
  // The body, then From, Subject and the three lists; the rated fields
  // come last, the continuation with its TAB.
  EXPECT_EQ(BEWERTUNGSTEXT,
            " body text Anna <a@b.example> Hello World us-ascii  7bit  text/plain  Hello \tWorld one ");
  EXPECT_TRUE(CHARSET.empty());
}

TEST_F(MailTest, SpamStatusOnlyForSpamassassinAndRepeatedFieldReplaces) {
  // Without the foreign filter set, the status line and its continuation are ignored. The second
  // "To:" has no value and still replaces the first, so the recipient ends up empty.
  lesen(crlf({"X-Spam-Status: Yes", " more", "To: a", "To:", "", ""}));
  EXPECT_EQ(MAIL_SPAM_STATUS, "");
  EXPECT_EQ(MAIL_TO, "");
}

// A value of 400 letters is cut to 300 in MAIL_FROM, but the cut applies to that variable alone.
TEST_F(MailTest, LongHeaderLineCutAndFoldedToFits) {
  BEWERTETE_KOPFZEILEN = {"from"};
  std::string lang(400, 'f');
  lesen(crlf({"From: " + lang, "", ""}));
  EXPECT_EQ(MAIL_FROM, lang.substr(0, 300));
  // The rating text takes the whole value, not only 300 characters.
  EXPECT_TRUE(bewertet(lang));
}

TEST_F(MailTest, BlankOnlyContinuationAddsNothingButIsRated) {
  BEWERTETE_KOPFZEILEN = {"subject"};
  lesen(crlf({"Subject: A", " \t: ", "", ""}));
  EXPECT_EQ(MAIL_SUBJECT, "A");
  EXPECT_TRUE(BEWERTUNGSTEXT.ends_with(" A \t: ")) << BEWERTUNGSTEXT;
}

// The lower-case copy holds only a line's first 300 characters. A name that
// runs past them leaves the mail header's field without a value, as the
// value follows the copy's ":"; a part header's value follows the first ":"
// of the line as received.
TEST_F(MailTest, NamePastTheCopyHasAValueOnlyInAPartHeader) {
  const std::string name(310, 'n');
  // The field name is cut to LAENGE_FELDNAME before it is compared with this list, so the entry
  // has to have the cut length. Both the mail header and the part header then match it, and the
  // missing "mailwert" is due to its value alone.
  BEWERTETE_KOPFZEILEN = {std::string(LAENGE_FELDNAME, 'n')};
  lesen(crlf({"Content-Type: multipart/mixed; boundary=o", name + ": mailwert", "", "--o",
              name + ": teilwert", "", "text", "--o--"}));
  EXPECT_EQ(FELDNAME, std::string(LAENGE_FELDNAME, 'n'));
  EXPECT_EQ(TEILFELDNAME, std::string(LAENGE_FELDNAME, 'n'));
  EXPECT_FALSE(bewertet("mailwert")) << BEWERTUNGSTEXT;
  EXPECT_TRUE(bewertet("teilwert")) << BEWERTUNGSTEXT;
}

// The lines end before an empty line closes the header. The result is the end of the mail, yet the
// boundary is returned with its leading "--" and lies on the stack.
TEST_F(MailTest, HeaderWithoutEmptyLineEndsWithThreeAndStillPushesBoundary) {
  mail(crlf({"Content-Type: multipart/mixed; boundary=b"}));
  std::string boundary;
  int32_t rc = -1;
  LESEN_MAILKOPF(1, boundary, rc);
  EXPECT_EQ(rc, ERGEBNIS_ENDE);
  EXPECT_EQ(boundary, "--b");
  EXPECT_EQ(boundary_tiefe(), 1);
}

TEST_F(MailTest, ResetKeepsCycleValuesAndFieldName) {
  lesen(crlf({"Subject: s", "Content-Type: multipart/mixed; boundary=b", ""}));
  // Two extra levels are opened so that the reset has to remove more than one.
  anlegen_kopfebene();
  anlegen_kopfebene();
  TREFFER_PLUS = true;
  // The count covers the whole cycle, not one mail, so the reset must not touch it.
  int32_t bytes = EMPFANGENE_BYTES;
  int32_t rc = -1;
  ZURUECKSETZEN(rc);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(CHARSET.empty() && CONTENT_TYPE.empty() &&
              CONTENT_TRANSFER_ENCODING.empty());
  EXPECT_TRUE(BEWERTUNGSTEXT.empty() && MAIL_SUBJECT.empty() && CHARSET_LISTE.empty());
  EXPECT_FALSE(TREFFER_PLUS);
  EXPECT_EQ(boundary_tiefe(), 0);
  EXPECT_EQ(EMPFANGENE_BYTES, bytes);
  EXPECT_EQ(FELDNAME, "content-type");
}

// Each pair is a field name and a text looked for in that field. Case is ignored, for the ISO
// umlaut too, and a continuation belongs to the field above it: "world" and the umlaut word both
// stand on the second line of the Subject. This mail declares no boundary, so "X-Part" lies in the
// body.
TEST_F(MailTest, PairListsSeeEveryTopLevelHeaderLineOnly) {
  PLUSLISTE.paare = {{"subject", "world"}};
  MINUSLISTE.paare = {{"received", "spam"}};
  BONUSLISTE.paare = {{"x-part", "x"}};
  MALUSLISTE.paare = {{"subject", "\xe4rger"}};  // lower-case A-umlaut
  lesen(crlf({"Subject: hello", "\tWORLD \xC4RGER", "To: spam", "",
              "--b", "X-Part: x", "", "t"}));
  EXPECT_TRUE(TREFFER_PLUS);
  EXPECT_TRUE(TREFFER_MALUS);
  EXPECT_FALSE(TREFFER_MINUS);  // "spam" only on a line of another field
  EXPECT_FALSE(TREFFER_BONUS);  // body lines are no header lines
}

// ---- content values ----------------------------------------------------------

TEST_F(MailTest, ContentValuesTable) {
  struct Fall {
    std::vector<std::string> zeilen;
    std::string typ, charset, boundary, kodierung;
  };
  // When text follows the ";" of the type line, the charset starts empty and a continuation may
  // fill it. A type line that ends at ";" keeps us-ascii, and a charset on the next line changes
  // nothing. The first boundary found stays, so "second" is ignored. A boundary is taken for
  // multipart types only; a TAB before the type stays part of it, and "\tmultipart/mixed" is
  // therefore not one.
  const std::vector<Fall> faelle = {
      {{"Content-Type: text/plain", " charset=x"}, "text/plain", "us-ascii", "", "7bit"},
      {{"Content-Type: text/plain;", " charset=\"iso\""}, "text/plain", "us-ascii", "", "7bit"},
      {{"Content-Type: Text/Plain; format=flowed", " charset=\"ISO-8859-1\""},
       "text/plain", "iso-8859-1", "", "7bit"},
      {{"Content-Type: multipart/mixed; boundary=\"AbC d\""}, "multipart/mixed", "",
       "--AbC d", "7bit"},
      {{"Content-Type: multipart/mixed; boundary=Ab;x"}, "multipart/mixed", "", "--Ab", "7bit"},
      {{"Content-Type: multipart/mixed;", " boundary=first; x", " boundary=second"},
       "multipart/mixed", "us-ascii", "--first", "7bit"},
      {{"Content-Type:\tmultipart/mixed; boundary=x"}, "\tmultipart/mixed", "", "", "7bit"},
      {{"Content-Type: text/plain; charset=iso-8859-1 format=flowed"}, "text/plain",
       "iso-8859-1 format=flowed", "", "7bit"},
      {{"Content-Type: text/plain; boundary=x"}, "text/plain", "", "", "7bit"},
      {{"Content-Type: multipart/mixed; x-boundary=inner"}, "multipart/mixed", "",
       "--inner", "7bit"},
      {{"Content-Transfer-Encoding: Base64; comment", " ignored"}, "text/plain",
       "us-ascii", "", "base64"},
      {{"Content-Type"}, "", "us-ascii", "", "7bit"},
  };
  for (const auto& f : faelle) {
    int32_t rc = 0;
    ZURUECKSETZEN(rc);
    // The reset has removed all levels. The line readers write to the newest level and the checks
    // below use back(), which needs at least one element.
    anlegen_kopfebene();
    std::string boundary;
    for (const auto& z : f.zeilen) UNTERSUCHEN_MAILKOPFZEILE(z, boundary, rc);
    EXPECT_EQ(CONTENT_TYPE.back(), f.typ) << f.zeilen[0];
    EXPECT_EQ(CHARSET.back(), f.charset) << f.zeilen[0];
    EXPECT_EQ(boundary, f.boundary) << f.zeilen[0];
    EXPECT_EQ(CONTENT_TRANSFER_ENCODING.back(), f.kodierung) << f.zeilen[0];
  }
}

// Without a closing quote the boundary runs to the end of the line, kept
// with blanks so that it is one character shorter than the line.
TEST_F(MailTest, UnclosedQuotedBoundary) {
  anlegen_kopfebene();
  // The line is 45 characters long. The boundary is "ab" and 42 blanks, 44 characters, before the
  // "--" is put in front.
  std::string zeile = "Content-Type: multipart/mixed; boundary=\"ab  ";
  std::string boundary;
  int32_t rc = 0;
  UNTERSUCHEN_MAILKOPFZEILE(zeile, boundary, rc);
  EXPECT_EQ(boundary, "--ab" + std::string(zeile.size() - 1 - 2, ' '));
}

// ---- saved-mail lines ----------------------------------------------------------

TEST_F(MailTest, SavedMailLinesAnyLineEndCutAndCounted) {
  // A line ends at LF, and one CR before it is removed; a CR inside a line and a NUL byte are
  // kept. At most 1001 characters survive: 1500 are cut, and the rest of that line does not turn
  // up as a line of its own. The last line counts without any line end.
  std::string lang(1500, 'L');
  mail("\nLF\nCRLF\r\nmid\rcr\r\n" + lang + "\r\nnext\r\n" +
       std::string(1001, 'x') + "\r\n" + std::string("nul\0byte", 8) + "\nlast");
  // The file starts with an empty line, so the header reader opens it, finds the header finished
  // and leaves all other lines to the loop.
  std::string boundary;
  int32_t rc = -1;
  LESEN_MAILKOPF(1, boundary, rc);
  ASSERT_EQ(rc, 0);
  std::vector<std::string> zeilen;
  for (;;) {
    // The old content shows that the variable is emptied at the end of the file, not left as it
    // was.
    std::string zeile = "alt";
    SIMU_HOLEN_ZEILE(zeile, rc);
    if (rc == ERGEBNIS_ENDE) {
      EXPECT_EQ(zeile, "");
      break;
    }
    ASSERT_EQ(rc, 0);
    zeilen.push_back(zeile);
  }
  const std::vector<std::string> erwartet = {
      "LF", "CRLF", "mid\rcr", lang.substr(0, 1001), "next",
      std::string(1001, 'x'), std::string("nul\0byte", 8), "last"};
  EXPECT_EQ(zeilen, erwartet);
  // Asking again after the end must give the end once more.
  SIMU_HOLEN_ZEILE(boundary, rc);
  EXPECT_EQ(rc, ERGEBNIS_ENDE);
  // Only the empty first line went through the counting fetch.
  EXPECT_EQ(EMPFANGENE_BYTES, 0);
}

// Lines of every length, with and without CR, many over-long, spread over
// several read blocks, so that line ends, CRs and cut lines fall on every
// side of a block edge.
TEST_F(MailTest, SavedMailLinesAcrossReadBlocks) {
  std::string inhalt = "\n";
  std::vector<std::string> erwartet;
  // A fixed start value gives the same lines in each run, so a failure can be repeated. The
  // unsigned multiplication wraps round by definition, and the shift drops the low bits, which
  // vary least.
  uint32_t zufall = 12345;
  auto naechste = [&](uint32_t grenze) {
    zufall = zufall * 1103515245u + 12345u;
    return (zufall >> 8) % grenze;
  };
  // Four times 65536 bytes, far longer than one line, let line ends fall at many different places.
  while (inhalt.size() < 4 * 65536) {
    std::string zeile(naechste(1200), 'a');
    for (auto& z : zeile)
      if (naechste(50) == 0) z = '\r';
    const bool crlf = naechste(2) == 0;
    inhalt += zeile + (crlf ? "\r\n" : "\n");
    // Repeats the rule for the expected line. The CR before LF is still part of it when the length
    // is checked: 1001 letters with CR are 1002 characters and are cut to 1001, which removes the
    // CR. Shorter lines lose one CR at the end, even one that was put in by chance.
    std::string gesehen = zeile + (crlf ? "\r" : "");
    if (gesehen.size() > 1001)
      gesehen.resize(1001);
    else if (!gesehen.empty() && gesehen.back() == '\r')
      gesehen.pop_back();
    erwartet.push_back(gesehen);
  }
  mail(inhalt);
  std::string boundary;
  int32_t rc = -1;
  LESEN_MAILKOPF(1, boundary, rc);
  ASSERT_EQ(rc, 0);
  std::vector<std::string> zeilen;
  for (;;) {
    std::string zeile;
    SIMU_HOLEN_ZEILE(zeile, rc);
    if (rc == ERGEBNIS_ENDE) break;
    ASSERT_EQ(rc, 0);
    zeilen.push_back(zeile);
  }
  // Stops here if the numbers differ, as the loop below uses one index for both lists.
  ASSERT_EQ(zeilen.size(), erwartet.size());
  for (std::size_t i = 0; i < zeilen.size(); ++i) ASSERT_EQ(zeilen[i], erwartet[i]) << i;
}

TEST_F(MailTest, MissingFileOrListingIsAnErrorOfTheMail) {
  // The file that cannot be opened and the number outside the listing are
  // reported with the reader's location; an empty listing is not.
  // Each way out writes the reader's exit line as its last trace line.
  SPUR = true;
  const std::string ausgang = spurzeilen({"<<< Lesen_mailkopf:1"});
  SIMULATIONSDATEIEN = {"gone.txt"};
  int32_t rc = -1;
  lesen_mail(1, rc);
  EXPECT_EQ(rc, ERGEBNIS_FEHLER);
  // The search text joins the end of the error line to the exit line, so nothing may be written
  // between the two.
  EXPECT_NE(bildschirm.find(" (2862)" + std::string(FARBE_RESET) + "\r\n" + ausgang),
            std::string::npos);
  bildschirm.clear();
  mail("Subject: x\r\n\r\n");
  lesen_mail(2, rc);
  EXPECT_EQ(rc, ERGEBNIS_FEHLER);
  EXPECT_NE(bildschirm.find(" (2862)" + std::string(FARBE_RESET) + "\r\n" + ausgang),
            std::string::npos);
  bildschirm.clear();
  // With no files listed the result is the same error, but no message with a location is written.
  // The exit line follows directly on the line that reports the new header level.
  SIMULATIONSDATEIEN.clear();
  lesen_mail(1, rc);
  EXPECT_EQ(rc, ERGEBNIS_FEHLER);
  EXPECT_EQ(bildschirm.find(" (2862)"), std::string::npos);
  EXPECT_NE(bildschirm.find(spurzeilen({"CCC Mailkopf 1 angelegt."}) + ausgang),
            std::string::npos);
  // A mail that failed must not leave a boundary behind for the next one.
  EXPECT_EQ(boundary_tiefe(), 0);
  SPUR = false;
}

// The mode "-" reads from the folder spam instead of mail. The file exists only there, so its
// subject proves which folder was opened.
TEST_F(MailTest, FolderFollowsTheMode) {
  schreiben("spam/s", "Subject: from spam\r\n\r\n");
  SIMULATIONSDATEIEN = {"s"};
  MODUSZEICHEN = '-';
  int32_t rc = -1;
  lesen_mail(1, rc);
  EXPECT_EQ(MAIL_SUBJECT, "from spam");
}

// ---- multipart walk --------------------------------------------------------------

TEST_F(MailTest, WalkTable) {
  // A mail with the texts that must and must not reach the rating text. An empty typen means that
  // the type list is not compared. For a saved mail each row ends with 3, whether or not its end
  // lines are present.
  struct Fall {
    const char* name;
    std::vector<std::string> zeilen;
    int32_t rc;
    std::vector<std::string> bewertet, nicht_bewertet;
    std::string typen;  // CONTENT_TYPE_LISTE, newest level first
  };
  const std::string kopf = "Content-Type: multipart/mixed; boundary=\"out\"";
  // A delimiter of an outer level also ends the levels inside it. In the row with three levels
  // "--mid--" stands in the innermost body and closes both "in" and "mid"; what follows is skipped
  // until "--out" opens the next part. Text before the first delimiter and after an end line is
  // never rated. Types are listed newest first, so the second of two parts comes before the first
  // and the mail header's type comes last.
  const std::vector<Fall> faelle = {
      {"single part",
       {"Subject: s", "", "just text"}, 3, {"just text"}, {}, "text/plain "},
      {"two parts, preamble and epilogue",
       {kopf, "", "PREAMBLE", "--out", "", "first", "--out",
        "Content-Type: text/html", "", "<b>second</b>", "--out--", "EPILOGUE"},
       3, {"first", "second"}, {"PREAMBLE", "EPILOGUE"},
       "text/html text/plain multipart/mixed "},
      {"nested, inner end line missing: the outer level reads on",
       {kopf, "", "--out", "Content-Type: multipart/alternative; boundary=in", "",
        "--in", "", "inner", "--out", "", "AFTER", "--out--"},
       3, {"inner", "AFTER"}, {}, "text/plain text/plain multipart/alternative multipart/mixed "},
      {"nested with epilogue of the inner level",
       {kopf, "", "--out", "Content-Type: multipart/alternative; boundary=in", "",
        "inner preamble", "--in", "", "one", "--in--", "INNER EPILOGUE", "--out", "",
        "two", "--out--"},
       3, {"one", "two"}, {"inner preamble", "INNER EPILOGUE"}, ""},
      {"three levels, middle end line in the innermost body",
       {kopf, "", "--out", "Content-Type: multipart/related; boundary=mid", "",
        "--mid", "Content-Type: multipart/alternative; boundary=in", "", "--in", "",
        "deep", "--mid--", "SKIPPED", "--out", "", "last", "--out--"},
       3, {"deep", "last"}, {"SKIPPED"}, ""},
      {"part header with continuation lines declares the nested boundary",
       {kopf, "", "--out", "Content-Type: multipart/alternative;", " boundary=\"in\"",
        "X-Note: a", "\tb", "", "--in", "", "folded", "--in--", "--out--"},
       3, {"folded", "a \tb"}, {}, ""},
      {"nested level never opens: its preamble meets the outer delimiter",
       {kopf, "", "--out", "Content-Type: multipart/alternative; boundary=in", "",
        "nested preamble", "--out", "", "NEXT", "--out--"},
       3, {"NEXT"}, {"nested preamble"}, "text/plain multipart/alternative multipart/mixed "},
      {"first delimiter never comes",
       {kopf, "", "no delimiter here", "--other"}, 3, {}, {"no delimiter"}, ""},
      {"end line right after the preamble",
       {kopf, "", "pre", "--out--", "after"}, 3, {}, {"pre", "after"}, "multipart/mixed "},
      {"non-text part is not rated",
       {kopf, "", "--out", "Content-Type: image/png", "", "BINARY", "--out",
        "Content-Type : text/plain", "", "shown", "--out--"},
       3, {"shown"}, {"BINARY"}, ""},
      {"part header ended by the end of the lines",
       {kopf, "", "--out", "Content-Type: multipart/x; boundary=z"}, 3, {}, {}, ""},
  };
  // Rated fields are taken from part headers too, which puts "a \tb" into the rating text of one
  // row.
  BEWERTETE_KOPFZEILEN = {"x-note"};
  for (const auto& f : faelle) {
    EXPECT_EQ(lesen(crlf(f.zeilen)), f.rc) << f.name;
    for (const auto& t : f.bewertet) EXPECT_TRUE(bewertet(t)) << f.name << ": " << t;
    for (const auto& t : f.nicht_bewertet)
      EXPECT_FALSE(bewertet(t)) << f.name << ": " << t;
    if (!f.typen.empty()) {
      EXPECT_EQ(CONTENT_TYPE_LISTE, f.typen) << f.name;
    }
  }
}

// The walk gives 0 with the outer end line; the pass then drops the rest.
TEST_F(MailTest, WalkEndsAtOuterEndLine) {
  mail(crlf({"Content-Type: multipart/mixed; boundary=o", "", "--o", "", "t", "--o--",
             "epilogue"}));
  std::string boundary;
  int32_t rc = -1;
  LESEN_MAILKOPF(1, boundary, rc);
  ASSERT_EQ(rc, 0);
  // Starts with a different state, so the end line must have been reported by the walk.
  Z z = Z::KEINE_BOUNDARY_GEFUNDEN;
  LESEN_ALLE_TEILE(boundary, z, rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(z, Z::ENDBOUNDARY_GEFUNDEN);
  // The level of the mail header and that of the one part are both still there after the walk; a
  // part does not remove its level when it ends.
  EXPECT_EQ(CHARSET.size(), 2u);
  ZUENDE_LESEN(rc);
  EXPECT_EQ(rc, ERGEBNIS_ENDE);
}

// Thousands of nested multiparts neither crash nor recurse without bound:
// past 64 open levels a part is read as a part of its own (non-text) type.
TEST_F(MailTest, DeepNestingIsCapped) {
  std::vector<std::string> zeilen = {"Content-Type: multipart/mixed; boundary=b0", ""};
  const int tiefe = 3000;
  // Each part declares the boundary of the next, so part i opens with "--b" and i and announces i
  // + 1.
  for (int i = 0; i < tiefe; ++i) {
    zeilen.push_back("--b" + std::to_string(i));
    zeilen.push_back("Content-Type: multipart/mixed; boundary=b" + std::to_string(i + 1));
    zeilen.push_back("");
  }
  zeilen.push_back("--b" + std::to_string(tiefe));
  zeilen.push_back("");
  zeilen.push_back("DEEPEST");
  // The delimiter of an early level, well below the limit of 64, ends the levels above it. The
  // part after it is read normally again, which shows that the capped levels did not upset the
  // stack.
  zeilen.push_back("--b10");
  zeilen.push_back("");
  zeilen.push_back("SHALLOW");
  EXPECT_EQ(lesen(crlf(zeilen)), ERGEBNIS_ENDE);
  EXPECT_FALSE(bewertet("DEEPEST"));
  EXPECT_TRUE(bewertet("SHALLOW"));
  // The list is cut as well: 64 entries of "multipart/mixed " alone would take 1024 characters.
  EXPECT_LE(CONTENT_TYPE_LISTE.size(), 300u);
}

// ---- server paths (a server on the other end of a socket) -------------------

TEST_F(MailTest, ServerLinesKeptCountedAndPiecesReported) {
  // Lines from the server are kept only with this switch on; they are what rohzeilen() returns.
  PARAMETER.SCHALTER.MAILS_ABLEGEN = true;
  std::string stueck(1001, 'p');
  // The From line is 1017 bytes long: its first 1001 come as a piece.
  server({TOP_ANTWORT({"Subject: first", "From: " + stueck.substr(6) + "rest of the line", "",
                       "body"})});
  int32_t rc = -1;
  lesen_mail(1, rc);
  EXPECT_EQ(rc, ERGEBNIS_ENDE);
  EXPECT_EQ(zeilenserver->BEFEHLE(), (std::vector<std::string>{"TOP 1 50"}));
  // The subject, the two pieces of the From line, the empty line, the body and the end mark make
  // six.
  EXPECT_EQ(rohzeilen().size(), 6u);
  EXPECT_EQ(rohzeilen().back(), ".");
  // Counted are the characters without line ends: 14 for the subject, 1001 and 16 for the pieces
  // of the From line, 0 for the empty line, 4 for the body and 1 for the final dot.
  EXPECT_EQ(EMPFANGENE_BYTES, 14 + 1001 + 16 + 0 + 4 + 1);
  EXPECT_EQ(MAIL_FROM, stueck.substr(6, 300));
  EXPECT_EQ(FELDNAME, "rest of the line");  // the rest is a header line of its own
  EXPECT_NE(bildschirm.find(" (2947)"), std::string::npos);
  EXPECT_TRUE(bewertet("body"));
}

TEST_F(MailTest, ServerWithoutSavingKeepsNoLines) {
  server({TOP_ANTWORT({"Subject: x"})});
  int32_t rc = -1;
  lesen_mail(1, rc);
  EXPECT_EQ(rc, ERGEBNIS_ENDE);
  EXPECT_TRUE(rohzeilen().empty());
  // Ten characters of the subject and the end mark are counted although the lines are not kept.
  EXPECT_EQ(EMPFANGENE_BYTES, 11);
}

// What the server answers or fails to answer, and what the reader makes of
// it. A silent server is met with the time-outs of a test build, divided so
// that each wait takes a few milliseconds.
TEST_F(MailTest, ServerTopFailuresAndTimeOuts) {
  // HALTEN leaves the connection open and silent, so the reader can only give up by time-out;
  // SCHLIESSEN closes it and gives an error at once. An empty ort means that no location is looked
  // for.
  struct Fall {
    std::vector<std::string> antworten;
    DANACH danach;
    int32_t rc;
    std::string ort;
    bool wartet;  // needs a time-out to pass
    // The exit lines of the readers that gave up, innermost first.
    std::vector<std::string> ausgaenge;
  };
  const std::string kopf = "Content-Type: multipart/mixed; boundary=o";
  // The false leaves out the end mark, so the reader waits for more lines after "--i" and its
  // empty line, two levels deep.
  const std::string multipart = TOP_ANTWORT(
      {kopf, "", "--o", "Content-Type: multipart/mixed; boundary=i", "", "--i", ""}, false);
  // The result travels outwards unchanged. A time-out in the inner body makes the body reader end
  // with 7, then the inner walk and then the outer one, while a closed connection gives 1 at each
  // stage.
  const std::vector<Fall> faelle = {
      {{"-ERR no such message\r\n"}, DANACH::HALTEN, ERGEBNIS_FEHLER, "", false,
       {"<<< Lesen_mailkopf:1"}},
      {{}, DANACH::HALTEN, ERGEBNIS_ZEITABLAUF, " (2911)", true, {"<<< Lesen_mailkopf:7"}},
      {{"+OK " + std::string(1100, 'x') + "\r\n.\r\n"}, DANACH::HALTEN, ERGEBNIS_FEHLER,
       " (2918)", false, {"<<< Lesen_mailkopf:1"}},
      {{TOP_ANTWORT({"Subject: x"}, false)}, DANACH::HALTEN, ERGEBNIS_ZEITABLAUF, " (2954)",
       true, {"<<< Lesen_mailkopf:7"}},
      {{TOP_ANTWORT({"Subject: x"}, false)}, DANACH::SCHLIESSEN, ERGEBNIS_FEHLER, "", false,
       {"<<< Lesen_mailkopf:1"}},
      {{TOP_ANTWORT({kopf, "", "--o", "Content-Type: text/plain"}, false)}, DANACH::SCHLIESSEN,
       ERGEBNIS_FEHLER, "", false, {"<<< Lesen_teilkopf:1", "<<< Lesen_alle_teile:1"}},
      {{TOP_ANTWORT({kopf, "", "--o", "", "text"}, false)}, DANACH::SCHLIESSEN,
       ERGEBNIS_FEHLER, "", false, {"<<< Lesen_rumpf: 1", "<<< Lesen_alle_teile:1"}},
      {{multipart}, DANACH::HALTEN, ERGEBNIS_ZEITABLAUF, " (4008)", true,
       {"<<< Lesen_rumpf: 7", "<<< Lesen_alle_teile:7", "<<< Lesen_alle_teile:7"}},
  };
  kolvenix_test::ZeitTeiler teiler(1000);
  kolvenix_test::WarteZeilen wartende;
  // The exit lines are trace output, so the trace has to be on for them to appear.
  SPUR = true;
  RESTZEILEN = 0;  // no page prompts between the lines
  for (const auto& f : faelle) {
    if (wartende.AUSLASSEN(f.wartet)) continue;
    bildschirm.clear();
    server(f.antworten, f.danach);
    int32_t rc = -1;
    lesen_mail(1, rc);
    EXPECT_EQ(rc, f.rc) << f.ort;
    // One command for each row: a failed TOP is not sent again.
    EXPECT_EQ(zeilenserver->BEFEHLE(), (std::vector<std::string>{"TOP 1 50"})) << f.ort;
    if (!f.ort.empty()) {
      EXPECT_NE(bildschirm.find(f.ort), std::string::npos) << f.ort;
    }
    EXPECT_EQ(fehlende_spurzeile(bildschirm, f.ausgaenge), "") << f.ort;
  }
  SPUR = false;
  // The screen still holds the output of the last row, which waits for a time-out, so these checks
  // make sense only with the shortened times in force.
  if (teiler.WIRKT()) {
    // A time-out in a nested plain part (the last row) is reported by each
    // walk level.
    EXPECT_NE(bildschirm.find(" (3558)"), std::string::npos);
    EXPECT_NE(bildschirm.find(" (3485)"), std::string::npos);
  }
  KOLVENIX_AUSGELASSENE_ZEILEN(wartende);
}

// ESC and the bell byte 0x07 are traced as blanks, so a header cannot send a control sequence to
// the terminal.
TEST_F(MailTest, TraceShowsMailBytesAsBlanks) {
  SPUR = true;
  lesen(crlf({"Subject: a\x1b]0;evil\x07", "", ""}));
  EXPECT_EQ(bildschirm.find("\x1b]0;"), std::string::npos);
  EXPECT_NE(bildschirm.find("MAILKOPF<Subject: a ]0;evil >"), std::string::npos);
}

// Every reader's entry and exit lines, and the lines between them, for a
// nested multipart read to its end.
TEST_F(MailTest, TraceOfAWholeMailLineForLine) {
  // The mail is small but reaches every kind of step: a folded header, a quoted-printable part, a
  // nested multipart with a base64 part, both end lines and an epilogue.
  SPUR = true;
  RESTZEILEN = 0;  // no page prompts between the lines
  EXPECT_EQ(lesen(crlf({"Subject: s", "Content-Type: multipart/mixed;", " boundary=o", "",
                        "--o", "Content-Transfer-Encoding: quoted-printable", " x", "",
                        "a=3Db", "--o", "Content-Type: multipart/alternative; boundary=i", "",
                        "--i", "Content-Transfer-Encoding: base64", "", "QUJD", "--i--",
                        "--o--", "epilogue"})),
            ERGEBNIS_ENDE);
  SPUR = false;
  // One boundary comparison and its four lines.
  auto vergleich = [](const std::string& zeile, const std::string& oben,
                      const std::string& fund) {
    return std::vector<std::string>{">>> Vergleichen_boundary:" + zeile + "!", "===" + oben + "!",
                                    "Ergebnis:0!, Fund: " + fund, "<<< Vergleichen_boundary: 0"};
  };
  // The text is split after \x81 because the following c would be read as another hex digit.
  std::vector<std::string> erwartet = {
      ">>> Zur\x81" "cksetzen:",
      "<<< Zur\x81" "cksetzen:0",
      "\x10\x10\x10 Lesen_mailkopf:",
      "CCC Mailkopf 1 angelegt.",
      ">>> Untersuchen_mailkopfzeile:",
      "MAILKOPF<Subject: s>",
      "<<< Untersuchen_mailkopfzeile:0",
      ">>> Untersuchen_mailkopfzeile:",
      "MAILKOPF<Content-Type: multipart/mixed;>",
      ">>> Untersuchen_content_type_start:",
      "\x10\x10\x10 Content-Type 1: <multipart/mixed>",
      "<<< Untersuchen_content_type_start",
      "<<< Untersuchen_mailkopfzeile:0",
      ">>> Untersuchen_mailkopfzeile:",
      "MAILKOPF< boundary=o>",
      ">>> Untersuchen_content_type_fort:",
      "<<< Untersuchen_content_type_fort",
      "<<< Untersuchen_mailkopfzeile:0",
      ">>> Merken_boundary:--o!",
      "<<< Merken_boundary",
      "<<< Lesen_mailkopf:0",
      "\x10\x10\x10 Lesen_alle_teile:--o!",
      ">>> Lesen_boundary:",
      "# gefunden: <--o>"};
  auto dazu = [&](const std::vector<std::string>& zeilen) {
    erwartet.insert(erwartet.end(), zeilen.begin(), zeilen.end());
  };
  // This delimiter is found by the search for the first part. The comparison for the second "--o"
  // is written by the body reader, as that line ends a body.
  dazu(vergleich("--o", "--o", "BOUNDARY_GEFUNDEN"));
  dazu({"<<< Lesen_boundary:0",
        "\x10\x10\x10 Lesen_teilkopf:",
        "CCC Teilkopf 2 angelegt.",
        ">>> Untersuchen_teilkopfzeile:",
        "TEILKOPF<Content-Transfer-Encoding: quoted-printable>",
        ">>> Untersuchen_content_transfer_start:",
        "\x10\x10\x10 Content-transfer-encoding 2: <quoted-printable>",
        "<<< Untersuchen_content_transfer_start",
        "<<< Untersuchen_teilkopfzeile:0",
        ">>> Untersuchen_teilkopfzeile:",
        "TEILKOPF< x>",
        ">>> Untersuchen_content_transfer_fort:",
        "<<< Untersuchen_content_transfer_fort",
        "<<< Untersuchen_teilkopfzeile:0",
        "<<< Lesen_teilkopf:0",
        "\x10\x10\x10 Lesen_rumpf:",
        ">>> Umwandeln_quoted_printable:",
        "<<< Umwandeln_quoted_printable: 0",
        "~~~ QP: <a=b>"});
  dazu(vergleich("--o", "--o", "BOUNDARY_GEFUNDEN"));
  // The body reader has already used up the delimiter, so the walk goes straight on to the next
  // part header. Levels are numbered on in order: this sibling gets 3, and the part nested in it
  // gets 4.
  dazu({"<<< Lesen_rumpf: 0",
        "\x10\x10\x10 Lesen_teilkopf:",
        "CCC Teilkopf 3 angelegt.",
        ">>> Untersuchen_teilkopfzeile:",
        "TEILKOPF<Content-Type: multipart/alternative; boundary=i>",
        ">>> Untersuchen_content_type_start:",
        "\x10\x10\x10 Content-Type 3: <multipart/alternative>",
        "<<< Untersuchen_content_type_start",
        "<<< Untersuchen_teilkopfzeile:0",
        ">>> Merken_boundary:--i!",
        "<<< Merken_boundary",
        "<<< Lesen_teilkopf:0",
        "\x10\x10\x10 Lesen_alle_teile:--i!",
        ">>> Lesen_boundary:",
        "# gefunden: <--i>"});
  dazu(vergleich("--i", "--i", "BOUNDARY_GEFUNDEN"));
  dazu({"<<< Lesen_boundary:0",
        "\x10\x10\x10 Lesen_teilkopf:",
        "CCC Teilkopf 4 angelegt.",
        ">>> Untersuchen_teilkopfzeile:",
        "TEILKOPF<Content-Transfer-Encoding: base64>",
        ">>> Untersuchen_content_transfer_start:",
        "\x10\x10\x10 Content-transfer-encoding 4: <base64>",
        "<<< Untersuchen_content_transfer_start",
        "<<< Untersuchen_teilkopfzeile:0",
        "<<< Lesen_teilkopf:0",
        "\x10\x10\x10 Lesen_rumpf:",
        ">>> Umwandeln_base64:",
        "<<< Umwandeln_base64: 0",
        "~~~ 64: <ABC>"});
  // The end line of the inner boundary ends the body and the inner walk together. The outer walk
  // then has to search for its own next delimiter, which here is "--o--".
  dazu(vergleich("--i--", "--i", "ENDBOUNDARY_GEFUNDEN"));
  dazu({"<<< Lesen_rumpf: 0",
        "<<< Lesen_alle_teile:0",
        ">>> Lesen_boundary:",
        "# gefunden: <--o-->"});
  dazu(vergleich("--o--", "--o", "ENDBOUNDARY_GEFUNDEN"));
  dazu({"<<< Lesen_boundary:0",
        "<<< Lesen_alle_teile:0",
        "\x10\x10\x10 Zuende_lesen:",
        "<<< Zuende_lesen:3"});
  // Compares the whole screen, so an additional line or a changed order fails too.
  EXPECT_EQ(bildschirm, spurzeilen(erwartet));
}

// ---- whole mails ---------------------------------------------------------------

// Realistic saved mails against the exact rating text that the reader and
// the per-mail loop build: the y= fields, the decoded text parts in order,
// then From and Subject in plain text and the charsets, encodings and media
// types of every level, newest first.
TEST_F(MailTest, SavedMailsGiveTheirExactRatingText) {
  struct Fall {
    const char* name;
    std::vector<std::string> zeilen;
    std::string erwartet;
  };
  const std::vector<Fall> faelle = {
      {"alternative: quoted-printable text and HTML",
       {"From: \"Shop\" <news@shop.example>",
        "To: me@example.org",
        "Subject: =?ISO-8859-1?Q?Big_?= =?ISO-8859-1?Q?sale?=",
        "MIME-Version: 1.0",
        "Content-Type: multipart/alternative;",
        "\tboundary=\"----=_Part_1\"",
        "",
        "This is a multi-part message in MIME format.",
        "------=_Part_1",
        "Content-Type: text/plain; charset=\"iso-8859-1\"",
        "Content-Transfer-Encoding: quoted-printable",
        "",
        "Gro=DFe Preise f=FCr =",
        "alle.",
        "------=_Part_1",
        "Content-Type: text/html; charset=\"iso-8859-1\"",
        "Content-Transfer-Encoding: quoted-printable",
        "",
        "<html><body><p>Gro=DFe&nbsp;Preise</p>",
        "<a href=3D\"http://www.shop.example/sale\">hier</a><br>",
        "<style>p {color:red}</style>Ende</body></html>",
        "------=_Part_1--",
        ""},
       "Gro\xDF" "e Preise f\xFCr alle. "
       "Gro\xDF" "e      Preise  WWW.SHOP.EXAMPLE hier  Ende "
       " \"Shop\" <news@shop.example> Big sale"
       " iso-8859-1 iso-8859-1 us-ascii "
       " quoted-printable quoted-printable 7bit "
       " text/html text/plain multipart/alternative  "},
      {"nested mixed: base64 text, an attachment and a plain part",
       {"From: Bob <bob@example.net>",
        "Subject: Report",
        "Content-Type: multipart/mixed; boundary=outer",
        "",
        "--outer",
        "Content-Type: multipart/alternative; boundary=\"inner\"",
        "",
        "--inner",
        "Content-Type: text/plain; charset=utf-8",
        "Content-Transfer-Encoding: base64",
        "",
        "SGVsbG8gV29y",
        "bGQh",
        "--inner--",
        "--outer",
        "Content-Type: application/pdf; name=\"r.pdf\"",
        "Content-Transfer-Encoding: base64",
        "Content-Disposition: attachment; filename=\"r.pdf\"",
        "",
        "JVBERi0xLjQK",
        "--outer",
        "Content-Type: text/plain",
        "",
        "Regards",
        "--outer--"},
       "Hello World! Regards Bob <bob@example.net> Report"
       " us-ascii  utf-8   "
       " 7bit base64 base64 7bit 7bit "
       " text/plain application/pdf text/plain multipart/alternative multipart/mixed  "},
      {"encoded words in From and Subject, rated fields",
       {"Received: from mx.example by host",
        "From: =?ISO-8859-1?Q?J=FCrgen_M=FCller?= <jm@example.de>",
        "Subject: =?iso-8859-1?B?R3L232U=?= aus",
        " =?UTF-8?Q?K=C3=B6ln?=",
        "X-Mailer: Foo 1.0",
        "Keywords: cheap",
        "\tpills",
        "Content-Type: text/plain; charset=ISO-8859-1",
        "Content-Transfer-Encoding: 8bit",
        "",
        "Guten Tag,",
        "anbei."},
       " Guten Tag, anbei."
       " J\xFCrgen M\xFCller <jm@example.de> Gr\xF6\xDF" "e aus =?UTF-8?Q?K=C3=B6ln?="
       " iso-8859-1  8bit  text/plain  Foo 1.0 cheap \tpills "},
  };
  BEWERTETE_KOPFZEILEN = {"x-mailer", "keywords"};
  for (const auto& f : faelle) {
    EXPECT_EQ(lesen(crlf(f.zeilen)), ERGEBNIS_ENDE) << f.name;
    EXPECT_EQ(BEWERTUNGSTEXT, f.erwartet) << f.name;
  }
}

// Every reader of a multipart mail fetches through the same counting line
// fetch: with n=1 the raw lines are the whole reply in order, the end mark
// included, and the byte count is the sum of their lengths.
TEST_F(MailTest, ServerMultipartKeepsAndCountsEveryLine) {
  // The raw lines are kept only with this switch on.
  PARAMETER.SCHALTER.MAILS_ABLEGEN = true;
  // The lines cover each place a line can come from: header, preamble, part headers, bodies, a
  // part that is not text, the delimiters and the epilogue. Text that is never rated is still kept
  // and counted.
  const std::vector<std::string> zeilen = {
      "Content-Type: multipart/mixed; boundary=o", "", "preamble", "--o",
      "Content-Type: multipart/alternative; boundary=i", "", "--i", "", "inner",
      "--o", "Content-Type: image/gif", "", "R0lGOD", "--o--", "epilogue"};
  int32_t summe = 1;  // the end mark "."
  for (const auto& z : zeilen) summe += static_cast<int32_t>(z.size());
  server({TOP_ANTWORT(zeilen)});
  int32_t rc = -1;
  lesen_mail(1, rc);
  EXPECT_EQ(rc, ERGEBNIS_ENDE);
  std::vector<std::string> erwartet = zeilen;
  erwartet.push_back(".");
  EXPECT_EQ(rohzeilen(), erwartet);
  EXPECT_EQ(EMPFANGENE_BYTES, summe);
  // The rating text begins with the inner body, so neither the preamble nor a header line got in
  // before it.
  EXPECT_EQ(BEWERTUNGSTEXT.rfind(" inner ", 0), 0u) << BEWERTUNGSTEXT;
  EXPECT_FALSE(bewertet("R0lGOD"));
}

// The appends after reading are cut where the rating text reaches 32767
// characters, the separator blanks included.
TEST_F(MailTest, RatingTextCutAt32767AfterTheBody) {
  // The body fills the text up to 32764 characters. A separator and "Bo" take the last three
  // places; the final letter of "Bob", the subject and the three lists find no room.
  std::vector<std::string> zeilen = {"From: Bob", "Subject: Hi", ""};
  for (int i = 0; i < 32; ++i) zeilen.push_back(std::string(1000, 'x'));
  zeilen.push_back(std::string(731, 'y'));  // the body text ends at 32764
  EXPECT_EQ(lesen(crlf(zeilen)), ERGEBNIS_ENDE);
  // The length has to be right first, as substr would throw if the text ended before position
  // 32760.
  ASSERT_EQ(BEWERTUNGSTEXT.size(), LAENGE_BEWERTUNGSTEXT);
  EXPECT_EQ(BEWERTUNGSTEXT.substr(32760), "yyyy Bo");
}

// The y= values join the rating text after the mail's own text: the own
// text reads the same with any y=, so a withdrawal that takes it back takes
// back what the mail gave a training whatever y= held then. No value glues
// to a body that begins without a blank (quoted-printable, base64), and a
// long mail keeps its From, Subject and lists inside the cut whatever the
// values' length.
TEST_F(MailTest, RatedFieldsLeaveTheMailsOwnWordsAsTheyAre) {
  auto woerter = [](std::string_view text) {
    std::set<std::string> w;
    ZERLEGEN_TEXT(text, [&](std::string_view s) { w.insert(std::string(s)); });
    return w;
  };
  std::vector<std::string> lang = {"From: anna@example.org", "X-Mailer: " + std::string(500, 'm'),
                                   "Subject: Quarterly", ""};
  for (int i = 0; i < 32; ++i) lang.push_back(std::string(1000, 'w'));
  lang.push_back(std::string(500, 'v'));  // the body ends at 32532
  const struct {
    const char* fall;
    std::vector<std::string> zeilen;
    std::vector<std::string> eigene;  // words of the mail's own text
  } faelle[] = {
      {"quoted-printable",
       {"From: anna@example.org", "X-Mailer: foomailer", "Content-Transfer-Encoding: quoted-printable",
        "", "zither=20music"},
       {"zither", "music", "anna", "example.org"}},
      {"base64",
       {"From: anna@example.org", "X-Mailer: foomailer", "Content-Transfer-Encoding: base64", "",
        "eml0aGVyIG11c2lj"},
       {"zither", "music", "anna", "example.org"}},
      {"a mail that reaches the cut", lang, {"anna", "quarterly", "text/plain"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    BEWERTETE_KOPFZEILEN.clear();
    int32_t rc = 0;
    ZURUECKSETZEN(rc);
    lesen(crlf(f.zeilen));
    const std::string ohne = BEWERTUNGSTEXT;
    EXPECT_EQ(laenge_eigener_text, ohne.size());
    BEWERTETE_KOPFZEILEN = {"x-mailer"};
    ZURUECKSETZEN(rc);
    lesen(crlf(f.zeilen));
    const std::string_view eigener = std::string_view(BEWERTUNGSTEXT).substr(0, laenge_eigener_text);
    EXPECT_EQ(eigener, ohne);
    const std::set<std::string> mit = woerter(BEWERTUNGSTEXT);
    for (const std::string& w : f.eigene) {
      EXPECT_TRUE(mit.count(w)) << w << " in " << BEWERTUNGSTEXT.substr(0, 200);
      EXPECT_TRUE(woerter(eigener).count(w)) << w;
    }
    EXPECT_FALSE(mit.count("foomailerzither"));
  }
  // After the long mail's own text, the value fills the rest of the cut.
  ASSERT_EQ(BEWERTUNGSTEXT.size(), LAENGE_BEWERTUNGSTEXT);
  EXPECT_EQ(BEWERTUNGSTEXT.substr(laenge_eigener_text),
            std::string(LAENGE_BEWERTUNGSTEXT - laenge_eigener_text, 'm'));
  // A value that fits counts like the mail's own words.
  BEWERTETE_KOPFZEILEN = {"x-mailer"};
  int32_t rc = 0;
  ZURUECKSETZEN(rc);
  lesen(crlf({"X-Mailer: foomailer", "", "zither"}));
  EXPECT_TRUE(woerter(BEWERTUNGSTEXT).count("foomailer")) << BEWERTUNGSTEXT;
}
