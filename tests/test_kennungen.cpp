// The per-mail table from the unique-id list, the merge of the known-mail
// file into it, and the file's rewrite.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "tests/pop3_fixture.h"
#include "tests/zeilenserver.h"

using namespace kolvenix;
using kolvenix_test::DATEI_LESEN;
using kolvenix_test::FARBZEILE;
using kolvenix_test::TOP_ANTWORT;
using kolvenix_test::ZeilenServer;
namespace fs = std::filesystem;

namespace {

class Kennungen : public kolvenix_test::Pop3Test {
 protected:
  void tabelle(const std::vector<std::string>& ids) {
    KENNUNGEN.assign(ids.size(), kennung_eintrag{});
    for (std::size_t i = 0; i < ids.size(); ++i) KENNUNGEN[i].KENNUNG = ids[i];
  }
  void datei(const std::string& inhalt) {
    std::ofstream(ordner / "kolvenix.srv", std::ios::binary) << inhalt;
  }
  std::string datei() { return DATEI_LESEN((ordner / "kolvenix.srv").string()); }
};

// Four lines a group, CR LF each.
std::string gruppe(const std::string& kopf, const std::string& von, const std::string& an,
                   const std::string& betreff) {
  return kopf + "\r\n" + von + "\r\n" + an + "\r\n" + betreff + "\r\n";
}

// "mark:From:To:Subject" of each entry.
std::vector<std::string> ergebnis() {
  std::vector<std::string> e;
  for (const auto& k : KENNUNGEN)
    e.push_back(std::to_string(k.MARKE) + ":" + k.SRVZEILE2 + ":" + k.SRVZEILE3 + ":" +
                k.SRVZEILE4);
  return e;
}

}  // namespace

TEST_F(Kennungen, MergeTable) {
  struct FALL {
    const char* name;
    std::vector<std::string> ids;
    std::string datei;
    bool kuerzen;
    std::vector<std::string> erwartet;
  };
  const std::string dovecot1 = "00000001499602d2", dovecot2 = "00000002499602d2";
  const FALL faelle[] = {
      {"known and unknown",
       {"id1", "id2", "id3"},
       gruppe("+id2", "F2", "T2", "S2") + gruppe("-gone", "x", "y", "z") +
           gruppe("-id3", "F3", "T3", "S3"),
       false,
       {"0:::", "1:F2:T2:S2", "2:F3:T3:S3"}},
      {"every other mark is undecided",
       {"a", "b", "c"},
       gruppe("=a", "", "", "") + gruppe("xb", "1", "2", "3") + gruppe(" c", "", "", ""),
       false,
       {"3:::", "3:1:2:3", "3:::"}},
      // An id with a blank is one the file cannot hold; a group's trailing
      // blanks (an edited file) do not count.
      {"an id with blanks matches nothing, a group's trailing blanks do not count",
       {"  abc  ", "abc", "q"},
       gruppe("+  abc", "lead", "", "") + gruppe("-q   ", "tail", "", ""),
       false,
       {"0:::", "0:::", "2:tail::"}},
      {"comparison is case-sensitive", {"AbC"}, gruppe("+abc", "F", "", ""), false, {"0:::"}},
      {"an empty id matches nothing",
       {"", "x"},
       gruppe("+", "empty", "", "") + gruppe("-   ", "blank", "", ""),
       false,
       {"0:::", "0:::"}},
      {"a shared id matches nothing",
       {"same", "other", "same"},
       gruppe("-same", "S", "", "") + gruppe("+other", "O", "", ""),
       false,
       {"0:::", "1:O::", "0:::"}},
      {"the later group wins",
       {"a"},
       gruppe("-a", "first", "", "") + gruppe("+a", "second", "", ""),
       false,
       {"1:second::"}},
      {"g=1: the first eight characters do not count",
       {"AAAAAAAAkey", "short"},
       gruppe("+BBBBBBBBkey", "cut", "", "") + gruppe("-short", "s", "", ""),
       true,
       {"1:cut::", "0:::"}},
      {"without g=1 they do",
       {"AAAAAAAAkey"},
       gruppe("+BBBBBBBBkey", "cut", "", ""),
       false,
       {"0:::"}},
      {"g=1 on ids that share their rest: all new",
       {dovecot1, dovecot2},
       gruppe("-" + dovecot1, "one", "", "") + gruppe("+" + dovecot2, "two", "", ""),
       true,
       {"0:::", "0:::"}},
      {"the same ids without g=1",
       {dovecot1, dovecot2},
       gruppe("-" + dovecot1, "one", "", "") + gruppe("+" + dovecot2, "two", "", ""),
       false,
       {"2:one::", "1:two::"}},
      {"a short last group is dropped",
       {"a", "b"},
       gruppe("+a", "F", "T", "S") + "-b\r\nF\r\n",
       false,
       {"1:F:T:S", "0:::"}},
      {"no line end at the end, LF-only lines",
       {"a", "b"},
       "+a\nF\nT\nS\n-b\r\nG\r\nU\r\nV",
       false,
       {"1:F:T:S", "2:G:U:V"}},
      {"over-long lines are cut to their fields",
       {"a", std::string(70, 'k')},
       gruppe("+a", std::string(200, 'f'), std::string(81, 't'), "s") +
           gruppe("-" + std::string(70, 'k') + std::string(2000, ' '), "long", "", ""),
       false,
       {"1:" + std::string(80, 'f') + ":" + std::string(80, 't') + ":s", "2:long::"}},
      {"ids with a NUL or a lone CR match nothing",
       {std::string("a\0b", 3), "c\rd"},
       gruppe(std::string("+a\0b", 4), std::string("\x01\xff", 2), "", "") +
           gruppe("-c\rd", "\r", "", ""),
       false,
       {"0:::", "0:::"}},
      {"binary bytes and lone CRs of the other lines are text",
       {"a", "c"},
       gruppe("+a", std::string("\x01\xff", 2), "", "") + gruppe("-c", "\r", "", ""),
       false,
       {std::string("1:\x01\xff::", 6), "2:\r::"}},
      {"an empty file", {"a"}, "", false, {"0:::"}},
  };
  for (const FALL& f : faelle) {
    tabelle(f.ids);
    PARAMETER.SCHALTER.KENNUNG_KUERZEN = f.kuerzen;
    mischen_kennungen(f.datei);
    EXPECT_EQ(ergebnis(), f.erwartet) << f.name;
    for (const auto& k : KENNUNGEN) EXPECT_EQ(k.MERKER, 0) << f.name;
  }
}

// The whole way in: UIDL from a server, then the file of the last session.
TEST_F(Kennungen, FetchedIdsAreMergedWithTheFile) {
  datei(gruppe("-uid-2", "Spammer", "me", "Buy") + gruppe("+uid-1", "Friend", "me", "Hi"));
  ZeilenServer server({TOP_ANTWORT({"1 uid-1", "2 uid-2", "3 uid-3"})});
  int32_t rc = -1;
  HOLEN_KENNUNGEN(3, rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(server.BEFEHLE(), (std::vector<std::string>{"UIDL"}));
  EXPECT_EQ(ergebnis(), (std::vector<std::string>{"1:Friend:me:Hi", "2:Spammer:me:Buy", "0:::"}));
  EXPECT_TRUE(SRVDATEI_ERLAUBT);
  EXPECT_EQ(bildschirm, "");
}

// A piece of an over-long id line is taken as a line, and so is its rest:
// which is no number.
TEST_F(Kennungen, OverLongIdLineIsTakenInPieces) {
  ZeilenServer server({TOP_ANTWORT({"1 " + std::string(1100, 'i'), "2 b"})});
  int32_t rc = -1;
  HOLEN_KENNUNGEN(2, rc);
  EXPECT_EQ(rc, 1);
  // No id of the list is kept: the pass reads every mail as new.
  EXPECT_TRUE(KENNUNGEN.empty());
  EXPECT_EQ(bildschirm, meldung(147, 1875) + meldung(54, 1860));
  EXPECT_FALSE(SRVDATEI_ERLAUBT);
  // The rest of the list was read: the connection is ready for the next
  // command.
  EXPECT_EQ(VERBINDUNG.offen, antwortrest::KEINER);
  EXPECT_FALSE(VERBINDUNG.unbrauchbar);
}

TEST_F(Kennungen, NoMergeInSimulationOrFromAnUnreadableFile) {
  SIMULATION = true;
  int32_t rc = -1;
  HOLEN_KENNUNGEN(4, rc);
  EXPECT_EQ(rc, 1);
  // The entries come as the pass reaches the mails.
  EXPECT_TRUE(KENNUNGEN.empty());
  EXPECT_FALSE(SRVDATEI_ERLAUBT);
  SIMULATION = false;

  // A missing file: nothing known yet, the file may be written later.
  SRVDATEI_ERLAUBT = true;
  {
    ZeilenServer server({TOP_ANTWORT({"1 a"})});
    HOLEN_KENNUNGEN(1, rc);
    EXPECT_EQ(rc, 0);
    EXPECT_TRUE(SRVDATEI_ERLAUBT);
  }
  // One that exists but cannot be read must not be replaced by a file
  // without its mails.
  fs::create_directory(ordner / "kolvenix.srv");
  {
    ZeilenServer server({TOP_ANTWORT({"1 a"})});
    HOLEN_KENNUNGEN(1, rc);
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(KENNUNGEN.empty());
    EXPECT_FALSE(SRVDATEI_ERLAUBT);
  }
  ERZEUGEN_SRVDATEI(rc);
  EXPECT_TRUE(fs::is_directory(ordner / "kolvenix.srv"));
}

// Each way out of the fetch writes the exit line with its code, after the
// step's messages. The log holds the step's own lines, the transport's
// trace stays on the screen.
TEST_F(Kennungen, FetchIsTracedOnEveryWayOut) {
  const struct {
    const char* name;
    bool simulation;
    std::vector<std::string> antworten;  // none: no server
    ZeilenServer::DANACH danach;
    bool datei_unlesbar;
    int32_t rc;
    std::string zwischen;  // logged between the entry and the exit line
  } faelle[] = {
      {"simulation", true, {}, ZeilenServer::DANACH::HALTEN, false, 1, ""},
      {"refused", false, {"-ERR no list\r\n"}, ZeilenServer::DANACH::HALTEN, false, 1, ""},
      {"cut off", false, {TOP_ANTWORT({"1 a"}, false)}, ZeilenServer::DANACH::SCHLIESSEN, false,
       1, ""},
      {"a line that names no mail", false, {TOP_ANTWORT({"x a"})},
       ZeilenServer::DANACH::HALTEN, false, 1, "M54 (1860)\r\n"},
      {"unreadable file", false, {TOP_ANTWORT({"1 a"})}, ZeilenServer::DANACH::HALTEN, true, 1,
       ""},
      {"merged", false, {TOP_ANTWORT({"1 a"})}, ZeilenServer::DANACH::HALTEN, false, 0, ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    fs::remove_all(ordner / "kolvenix.srv");
    fs::remove(ordner / "20240301.log");
    if (f.datei_unlesbar)
      fs::create_directory(ordner / "kolvenix.srv");
    else
      datei(gruppe("+a", "F", "T", "S"));
    SIMULATION = f.simulation;
    SRVDATEI_ERLAUBT = true;
    protokoll_oeffnen();
    int32_t rc = -1;
    {
      std::optional<ZeilenServer> server;
      if (!f.antworten.empty()) server.emplace(f.antworten, f.danach);
      SPUR = true;
      HOLEN_KENNUNGEN(1, rc);
      SPUR = false;
    }
    SIMULATION = false;
    EXPECT_EQ(rc, f.rc);
    EXPECT_EQ(SRVDATEI_ERLAUBT, f.rc == 0);
    EXPECT_EQ(protokoll(), ">>> Holen_kennungen:\r\n" + f.zwischen + "<<< Holen_kennungen:" +
                               std::to_string(f.rc) + "\r\n");
  }
}

// The rewrite's exit line comes after its failure message and carries the
// code: the caller's when the file was written, 1 when it failed.
TEST_F(Kennungen, RewriteIsTracedAfterItsMessage) {
  tabelle({"a"});
  KENNUNGEN[0].MARKE = MARKE_GUT;
  for (bool gelingt : {true, false}) {
    SCOPED_TRACE(gelingt ? "written" : "failed");
    fs::remove(ordner / "20240301.log");
    protokoll_oeffnen();
    if (!gelingt) PARAMETER.DATENVERZEICHNIS = (ordner / "missing").string() + "/";
    int32_t rc = 42;
    SPUR = true;
    ERZEUGEN_SRVDATEI(rc);
    SPUR = false;
    PARAMETER.DATENVERZEICHNIS = ordner.string() + "/";
    EXPECT_EQ(rc, gelingt ? 42 : 1);
    const std::string meldungen = gelingt ? "" : "M78 \"kolvenix.srv\"! (2665)\r\nM79\r\n";
    EXPECT_EQ(protokoll(), ">>> Erzeugen_srvdatei:\r\n" + meldungen + "<<< Erzeugen_srvdatei:" +
                               std::to_string(rc) + "\r\n");
  }
}

TEST_F(Kennungen, RewriteHoldsTheJudgedMailsAndReadsBackTheSame) {
  datei(std::string(5000, 'o'));  // the old file, replaced as a whole
  tabelle({"good", "spam", "undecided", "new", "deleted", "lines", "line\r\nbreak"});
  const uint8_t marken[] = {1, 2, 3, 0, 4, 1, 1};
  for (std::size_t i = 0; i < KENNUNGEN.size(); ++i) {
    KENNUNGEN[i].MARKE = marken[i];
    if (marken[i] != MARKE_UNENTSCHIEDEN) KENNUNGEN[i].gelernt = lernstand::IN_SITZUNG;
    KENNUNGEN[i].SRVZEILE2 = "F" + std::to_string(i + 1);
    KENNUNGEN[i].SRVZEILE3 = "T" + std::to_string(i + 1);
    KENNUNGEN[i].SRVZEILE4 = "S " + std::to_string(i + 1);
  }
  KENNUNGEN[5].SRVZEILE4 = "two\nlines";
  int32_t rc = 42;
  ERZEUGEN_SRVDATEI(rc);
  EXPECT_EQ(rc, 42);
  // A line break inside a text would shift every later group by a line; it
  // is written as a blank. An id with one is not written at all: the file
  // could not give it back.
  // A mail whose DELE went out stays spam until the deletion has taken
  // effect.
  EXPECT_EQ(datei(), gruppe("+good", "F1", "T1", "S 1") + gruppe("-spam", "F2", "T2", "S 2") +
                         gruppe("=undecided", "F3", "T3", "S 3") +
                         gruppe("-deleted", "F5", "T5", "S 5") +
                         gruppe("+lines", "F6", "T6", "two lines"));
  ERZEUGEN_SRVDATEI(rc, geloeschte_mails::WEGLASSEN);
  EXPECT_EQ(rc, 42);
  for (const auto& e : fs::directory_iterator(ordner))
    EXPECT_EQ(e.path().filename().string().rfind("kolvenix.srv.", 0), std::string::npos)
        << "temporary file left: " << e.path();

  const std::string geschrieben = datei();
  tabelle({"x", "undecided", "good", "spam"});
  mischen_kennungen(geschrieben);
  EXPECT_EQ(ergebnis(), (std::vector<std::string>{"0:::", "3:F3:T3:S 3", "1:F1:T1:S 1",
                                                   "2:F2:T2:S 2"}));
  EXPECT_EQ(bildschirm, "");
}

TEST_F(Kennungen, NothingWrittenWhenForbiddenAndAMessageWhenItFails) {
  tabelle({"a"});
  KENNUNGEN[0].MARKE = MARKE_GUT;
  SRVDATEI_ERLAUBT = false;
  int32_t rc = 0;
  ERZEUGEN_SRVDATEI(rc);
  EXPECT_FALSE(fs::exists(ordner / "kolvenix.srv"));
  SRVDATEI_ERLAUBT = true;
  SIMULATION = true;
  ERZEUGEN_SRVDATEI(rc);
  EXPECT_FALSE(fs::exists(ordner / "kolvenix.srv"));
  SIMULATION = false;
  EXPECT_EQ(bildschirm, "");

  protokoll_oeffnen();
  PARAMETER.DATENVERZEICHNIS = (ordner / "missing").string() + "/";
  ERZEUGEN_SRVDATEI(rc);
  EXPECT_EQ(rc, 1);
  const std::string zeile78 = "M78 \"kolvenix.srv\"! (2665)";
  EXPECT_EQ(bildschirm, FARBZEILE(FARBE_MELDUNG, zeile78) + FARBZEILE(FARBE_MELDUNG, "M79"));
  PARAMETER.DATENVERZEICHNIS = ordner.string() + "/";
  EXPECT_EQ(protokoll(), zeile78 + "\r\nM79\r\n");
}

// Mails that share their id (with g=1: the id after its first eight
// characters) are new in every session, so their groups are not written: once
// all but one of them have left the server, that one would take the mark of
// whichever of them stood last in the file.
TEST_F(Kennungen, MailsThatShareTheirIdLeaveNoGroupForALaterSession) {
  const struct {
    const char* fall;
    bool kuerzen;
    std::vector<std::string> ids;  // mails 1 and 3 share their id
  } faelle[] = {
      {"the same id", false, {"same", "other", "same"}},
      {"g=1", true, {"AAAAAAAAkey", "CCCCCCCCother", "BBBBBBBBkey"}},
  };
  for (const auto& f : faelle) {
    PARAMETER.SCHALTER.KENNUNG_KUERZEN = f.kuerzen;
    tabelle(f.ids);
    const uint8_t marken[] = {MARKE_GUT, MARKE_GUT, MARKE_SPAM};
    for (std::size_t i = 0; i < KENNUNGEN.size(); ++i) {
      KENNUNGEN[i].MARKE = marken[i];
      KENNUNGEN[i].gelernt = lernstand::IN_SITZUNG;
      KENNUNGEN[i].SRVZEILE2 = "F" + std::to_string(i + 1);
    }
    int32_t rc = 0;
    ERZEUGEN_SRVDATEI(rc);
    EXPECT_EQ(datei(), gruppe("+" + f.ids[1], "F2", "", "")) << f.fall;

    // Later only mail 1 and the other one are left on the server.
    tabelle({f.ids[0], f.ids[1]});
    mischen_kennungen(datei());
    EXPECT_EQ(ergebnis(), (std::vector<std::string>{"0:::", "1:F2::"})) << f.fall;
  }
}

// An id is compared whole. One longer than the 70 characters that the file
// keeps could only be kept cut, and a later mail whose id begins the same
// would take its group: such a mail is new in every session and leaves no
// group. With g=1 the file still holds the id with its first eight
// characters, so the limit is the same.
TEST_F(Kennungen, AnIdLongerThanTheFileKeepsIsNewAndLeavesNoGroup) {
  const std::string lang(70, 'l'), passt(70, 'p');
  for (bool kuerzen : {false, true}) {
    SCOPED_TRACE(kuerzen ? "g=1" : "g=0");
    PARAMETER.SCHALTER.KENNUNG_KUERZEN = kuerzen;
    // The group of a spam whose id had 70 characters and more, cut to 70.
    datei(gruppe("-" + lang, "Spammer", "", "") + gruppe("+" + passt, "Friend", "", ""));
    {
      ZeilenServer server({TOP_ANTWORT({"1 " + lang + "-good", "2 " + passt, "3 " + std::string(71, 'q')})});
      int32_t rc = -1;
      HOLEN_KENNUNGEN(3, rc);
      EXPECT_EQ(rc, 0);
    }
    EXPECT_EQ(ergebnis(), (std::vector<std::string>{"0:::", "1:Friend::", "0:::"}));
    EXPECT_EQ(KENNUNGEN.at(0).KENNUNG, lang + "-good");

    // All three judged: only the one whose id fits is remembered.
    for (auto& e : KENNUNGEN) e.MARKE = MARKE_SPAM;
    int32_t rc = 0;
    ERZEUGEN_SRVDATEI(rc);
    EXPECT_EQ(bildschirm, "");
    EXPECT_EQ(datei(), gruppe("-" + passt, "Friend", "", ""));
  }
}

// A judgement that trained nothing (a pair list, a read cut short) keeps a
// letter of its own in the file, so that a later session judging the mail
// again withdraws nothing; read back, it is the same mark, still untrained.
// Files of the marks "+", "-" and "=" read as before.
TEST_F(Kennungen, AJudgementThatTrainedNothingIsRememberedAsSuch) {
  const struct {
    const char* fall;
    uint8_t marke;
    lernstand gelernt;
    const char* kopf;
  } faelle[] = {
      {"good, trained in this session", MARKE_GUT, lernstand::IN_SITZUNG, "+"},
      {"spam, trained in this session", MARKE_SPAM, lernstand::IN_SITZUNG, "-"},
      {"good, trained earlier", MARKE_GUT, lernstand::FRUEHER, "+"},
      {"spam, trained earlier", MARKE_SPAM, lernstand::FRUEHER, "-"},
      {"good, untrained (a list, a cut read)", MARKE_GUT, lernstand::NICHTS, "g"},
      {"spam, untrained", MARKE_SPAM, lernstand::NICHTS, "s"},
      {"deleted, trained", MARKE_GELOESCHT, lernstand::IN_SITZUNG, "-"},
      {"deleted, untrained", MARKE_GELOESCHT, lernstand::NICHTS, "s"},
      {"undecided", MARKE_UNENTSCHIEDEN, lernstand::NICHTS, "="},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    tabelle({"id"});
    KENNUNGEN[0].MARKE = f.marke;
    KENNUNGEN[0].gelernt = f.gelernt;
    int32_t rc = 0;
    ERZEUGEN_SRVDATEI(rc);
    EXPECT_EQ(datei(), gruppe(std::string(f.kopf) + "id", "", "", ""));
    tabelle({"id"});
    mischen_kennungen(datei());
    const uint8_t gelesen = f.marke == MARKE_GELOESCHT ? MARKE_SPAM : f.marke;
    EXPECT_EQ(KENNUNGEN[0].MARKE, gelesen);
    // Read back, a training is one of an earlier session.
    EXPECT_EQ(KENNUNGEN[0].gelernt,
              f.gelernt == lernstand::NICHTS ? lernstand::NICHTS : lernstand::FRUEHER);
  }
}

// Only a mail the file can name again is trained, and only such a mail gets
// a group. The list marks the others: an empty id, one longer than 70
// characters, one listed twice, ids that several mails share (with g=1
// after their first eight characters), and a mail the list leaves out.
TEST_F(Kennungen, TheListMarksTheMailsTheFileCannotName) {
  const struct {
    const char* fall;
    bool kuerzen;
    std::vector<std::string> zeilen;
    std::vector<bool> namenlos;
  } faelle[] = {
      {"plain ids", false, {"1 a", "2 b"}, {false, false}},
      {"empty id", false, {"1 a", "2"}, {false, true}},
      {"empty id after the blank", false, {"1 a", "2 "}, {false, true}},
      {"a mail the list leaves out", false, {"1 a", "3 c"}, {false, true, false}},
      {"70 and 71 characters", false, {"1 " + std::string(70, 'p'), "2 " + std::string(71, 'q')},
       {false, true}},
      {"shared id", false, {"1 same", "2 other", "3 same"}, {true, false, true}},
      {"listed twice", false, {"1 a", "2 b", "2 c"}, {false, true}},
      {"shared after the cut", true, {"1 AAAAAAAAkey", "2 BBBBBBBBkey", "3 CCCCCCCCnot"},
       {true, true, false}},
      {"bytes outside 0x21 to 0x7E", false,
       {"1 !~", "2 a b", "3 x\x7f", "4 \x80y", "5 a\tb", "6 id\nlf", "7 trail\r", "8 a\x1b"},
       {false, true, true, true, true, true, true, true}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    fs::remove(ordner / "kolvenix.srv");
    PARAMETER.SCHALTER.KENNUNG_KUERZEN = f.kuerzen;
    ZeilenServer server({TOP_ANTWORT(f.zeilen)});
    int32_t rc = -1;
    HOLEN_KENNUNGEN(static_cast<int32_t>(f.namenlos.size()), rc);
    ASSERT_EQ(rc, 0);
    std::vector<bool> namenlos;
    for (const auto& e : KENNUNGEN) namenlos.push_back(e.namenlos);
    EXPECT_EQ(namenlos, f.namenlos);
    // A mail the pass reaches beyond the list has no id either.
    EXPECT_TRUE(eintrag_der_mail(static_cast<int32_t>(KENNUNGEN.size()) + 1).namenlos);
    // All judged: a group for each mail the file can name, none without an
    // id.
    std::string erwartet;
    for (std::size_t i = 0; i < KENNUNGEN.size(); ++i) {
      KENNUNGEN[i].MARKE = MARKE_SPAM;
      if (!KENNUNGEN[i].namenlos) erwartet += gruppe("s" + KENNUNGEN[i].KENNUNG, "", "", "");
    }
    int32_t schreib_rc = 0;
    ERZEUGEN_SRVDATEI(schreib_rc);
    EXPECT_EQ(schreib_rc, 0);
    EXPECT_EQ(datei(), erwartet);
  }
  PARAMETER.SCHALTER.KENNUNG_KUERZEN = false;
}

// The table is sized by the lines of the list, not by the count: a count of
// a million with two ids listed gives two entries. A list that names mails
// far beyond those it lists is refused like one beyond the count.
TEST_F(Kennungen, TheTableFollowsTheListNotTheCount) {
  {
    ZeilenServer server({TOP_ANTWORT({"2 b", "1 a"})});
    int32_t rc = -1;
    HOLEN_KENNUNGEN(1000000, rc);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(KENNUNGEN.size(), 2u);
    EXPECT_LE(KENNUNGEN.capacity(), 2u);
    EXPECT_EQ(ergebnis(), (std::vector<std::string>{"0:::", "0:::"}));
    EXPECT_EQ(KENNUNGEN.at(0).KENNUNG, "a");
  }
  // "Far beyond" is more than 100 numbers past the count of lines: a
  // mailbox whose list has gaps (mails deleted meanwhile) is served up to
  // that, a list reaching one further is refused.
  const struct {
    std::vector<std::string> zeilen;
    bool genommen;
  } faelle[] = {
      {{"1 a", "1000000 b"}, false},
      {{"1 a", "102 b"}, true},
      {{"1 a", "103 b"}, false},
      {{"101 b"}, true},
      {{"102 b"}, false},
      {{"103 b", "1 a", "2 c"}, true},
      {{"104 b", "1 a", "2 c"}, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::PrintToString(f.zeilen));
    bildschirm.clear();
    SRVDATEI_ERLAUBT = true;
    ZeilenServer server({TOP_ANTWORT(f.zeilen)});
    int32_t rc = -1;
    HOLEN_KENNUNGEN(1000000, rc);
    if (f.genommen) {
      EXPECT_EQ(rc, 0);
      EXPECT_EQ(bildschirm, "");
      // The highest number, "b" in each case, came with its id.
      std::size_t hoechste = 0;
      for (const std::string& z : f.zeilen) hoechste = std::max(hoechste, std::stoul(z));
      EXPECT_EQ(KENNUNGEN.size() >= hoechste ? KENNUNGEN[hoechste - 1].KENNUNG : "", "b");
      continue;
    }
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(KENNUNGEN.empty());
    EXPECT_FALSE(SRVDATEI_ERLAUBT);
    EXPECT_EQ(bildschirm, meldung(54, 1830));
  }
  // The pass adds the entry of a mail it reaches beyond the list.
  EXPECT_EQ(eintrag_der_mail(3).MARKE, MARKE_NEU);
  EXPECT_EQ(KENNUNGEN.size(), 3u);
}

// A group that names no mail of the list is that of a mail gone from the
// server, and the rewrite drops it, but only when the list named every mail
// of the count by an id: a list shorter than the count, or one with an
// empty id, may have left the mail out, and dropping its group would have
// the next list that names it again train it a second time.
TEST_F(Kennungen, AListThatMayHaveLeftAMailOutKeepsItsGroup) {
  const std::string alt = gruppe("-gone", "From", "To", "Subject") + gruppe("+a", "F", "T", "S");
  const struct {
    const char* fall;
    std::vector<std::string> zeilen;
    int32_t anzahl;
    bool behalten;
  } faelle[] = {
      {"every mail named", {"1 a"}, 1, false},
      {"a list shorter than the count", {"1 a"}, 2, true},
      {"an empty id", {"1 a", "2 "}, 2, true},
      {"a gap", {"2 a"}, 2, true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.fall);
    datei(alt);
    ZeilenServer server({TOP_ANTWORT(f.zeilen)});
    int32_t rc = -1;
    HOLEN_KENNUNGEN(f.anzahl, rc);
    ASSERT_EQ(rc, 0);
    ERZEUGEN_SRVDATEI(rc);
    EXPECT_EQ(rc, 0);
    const std::string bekannt = gruppe("+a", "F", "T", "S");
    EXPECT_EQ(datei(), f.behalten ? bekannt + gruppe("-gone", "From", "To", "Subject") : bekannt);
  }
}

