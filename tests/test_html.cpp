/*
 * Checks how ENTFERNEN_HTMLMURKS turns the HTML of a mail into plain text for the console. The
 * cases are tables of input and expected text that pass through bereinigt(), and the case name is
 * printed when one fails. They cover entities, dropped and hidden parts, the link word that
 * replaces an A tag, and the limits on long input. The last test looks at the trace lines on the
 * screen instead and therefore needs a console fixture.
 */
#include <gtest/gtest.h>

#include <string>

#include "mailread/html.h"
#include "tests/konsole_fixture.h"

using namespace kolvenix;
using kolvenix_test::ZEILE;

namespace {

// The procedure changes its argument in place; taking the text by value leaves the constant table
// entries untouched.
std::string bereinigt(std::string text) {
  ENTFERNEN_HTMLMURKS(text);
  return text;
}

struct Fall {
  const char* name;
  // A std::string rather than a C string, because one case holds a zero byte in the middle and
  // needs its length given.
  std::string eingabe;
  std::string erwartet;
};

}  // namespace

// An entity becomes as many blanks as it has characters, so "&amp;" gives five and the "lt;"
// behind it is no longer an entity. Hiding starts at style, noframes or a white font and ends at
// the first closing tag of whatever name; a br inside still gives its blank.
TEST(Htmlmurks, EntitiesTagsAndHiddenSections) {
  const Fall faelle[] = {
      {"nbsp", "a&nbsp;b", "a      b"},
      {"nbsp upper stays", "&NBSP;", "&NBSP;"},
      {"amp first, then lt", "x&amp;lt;y", "x     lt;y"},
      {"all five", "&quot;&lt;&gt;", "              "},
      {"lt never opens a tag", "a&lt;b&gt;c", "a    b    c"},
      {"plain tags dropped", "foo<b>bar</b>", "foobar"},
      {"br", "one<br>two", "one two"},
      {"br with slash is another name", "one<br/>two", "onetwo"},
      {"br with attributes", "one<BR clear=all>two", "one two"},
      {"br in hidden section", "<style>x<br>y</style>z", " z"},
      {"style", "<style>p {color:red}</style>Hi", "Hi"},
      {"white font", "<font color=#ffffff>hidden</font>shown", "shown"},
      {"coloured font", "<font color=red>red</font>", "red"},
      {"first closing tag ends hiding", "<style>a<style>b</style>c", "c"},
      {"any closing name shows", "<noframes>a</font>b", "b"},
      {"noframes", "x<NoFrames>y</noframes>z", "xz"},
      {"unclosed lt dropped", "a<b", "ab"},
      {"unclosed lt in hidden section", "<style>a<b", ""},
      {"lone gt is text", "a>b", "a>b"},
      {"empty tag", "a<>b", "ab"},
      {"leading blanks before name", "a< br >b", "a b"},
      {"control bytes kept", std::string("a\0<b>\x1b", 6), std::string("a\0\x1b", 3)},
  };
  for (const auto& f : faelle) EXPECT_EQ(bereinigt(f.eingabe), f.erwartet) << f.name;
}

TEST(Htmlmurks, LinkWordsForATags) {
  const Fall faelle[] = {
      {"host and path", "see<a href=http://www.example.com/x/y>here</a>",
       "see WWW.EXAMPLE.COM here"},
      {"quoted", "<a href=\"http://host.de/a b\">x</a>", " HOST.DE x"},
      {"quoted without path", "<A HREF=\"http://host.de\">x</A>", " HOST.DE x"},
      {"long host keeps last 16", "<a href=http://very.long.subdomain.example.org/>",
       " MAIN.EXAMPLE.ORG "},
      {"mailto whole", "<a href=mailto:Bob@Example.com>m</a>", " MAILTO:BOB@EXAMPLE.COM m"},
      {"relative", "<a href=\"/local/page\">", " /LOCAL/PAGE "},
      {"no href", "<a name=top>t", "  t"},
      {"hidden link", "<style><a href=http://spam.biz/></style>ok", "ok"},
      {"white font hides link", "<font color=#FFFFFF><a href=http://a.b/>x</font>", ""},
      {"href after other attributes", "<a class=c target=_blank href=http://h.tv/p>",
       " H.TV "},
  };
  for (const auto& f : faelle) EXPECT_EQ(bereinigt(f.eingabe), f.erwartet) << f.name;

  // The attributes are cut to 100 characters, so an HREF behind them is
  // not seen.
  std::string fern = "<a title=" + std::string(95, 'x') + " href=http://late.com/>";
  // "title=" and 95 letters make 101 characters, so the cut falls before the HREF.
  EXPECT_EQ(bereinigt(fern), "  ");
}

// The link word of an A tag from its attributes, as the tag gives them.
TEST(Htmlmurks, LinkWordTakesTheHrefWord) {
  const Fall faelle[] = {
      {"among other words", "<a CLASS=X HREF=\"HTTP://A.B/C\" TARGET=Y Z>", " A.B "},
      {"quote not closed", "<a HREF=\"HTTP://NOQUOTE.EU>", " NOQUOTE.EU "},
      {"single quotes", "<a HREF='HTTP://SINGLE.EU/'>", " 'HTTP://SINGLE.EU/' "},
      {"no host", "<a HREF=HTTP://>", "  "},
      {"blanks only", "<a    >", "  "},
      // The attributes are cut to 100 characters before the word is taken;
      // the link word stays within 100 characters.
      {"long word", "<a HREF=" + std::string(200, 'Q') + ">", " " + std::string(95, 'Q') + " "},
  };
  for (const auto& f : faelle) EXPECT_EQ(bereinigt(f.eingabe), f.erwartet) << f.name;
}

TEST(Htmlmurks, HugeAndBrokenInputStaysBounded) {
  // A tag longer than 1000 characters is cut, but its ">" is still found.
  std::string lang_tag = "x<a " + std::string(5000, 'y') + ">z";
  EXPECT_EQ(bereinigt(lang_tag), "x  z");

  std::string viel(40000, 'w');
  // Text beyond 32767 characters is cut off.
  EXPECT_EQ(bereinigt(viel).size(), 32767u);

  std::string nur_br;
  // The 32000 characters of input stay below that limit, so all 8000 blanks must arrive.
  for (int i = 0; i < 8000; ++i) nur_br += "<br>";
  // EXPECT_TRUE on the comparison keeps strings of this size out of a failure message.
  EXPECT_TRUE(bereinigt(nur_br) == std::string(8000, ' '));

  // Only the first "<" is lost; no ">" follows, so the rest is text.
  std::string offen(30000, '<');
  EXPECT_TRUE(bereinigt(offen) == std::string(29999, '<'));
  std::string amp(30000, '&');
  EXPECT_TRUE(bereinigt(amp) == amp);
  EXPECT_EQ(bereinigt("&nbsp"), "&nbsp");
}

class HtmlSpur : public kolvenix_test::KonsoleTest {};

TEST_F(HtmlSpur, TraceLinesOfBothProcedures) {
  SPUR = true;
  EXPECT_EQ(bereinigt("<a href=x>"), " X ");
  // The Href pair stands inside the outer pair because the link word is worked out while the text
  // is still being processed.
  EXPECT_EQ(bildschirm,
            ZEILE(FARBE_SPUR, ">>> Entfernen_htmlmurks:") +
            ZEILE(FARBE_SPUR, ">>> Href:") +
            ZEILE(FARBE_SPUR, "<<< Href") +
            ZEILE(FARBE_SPUR, "<<< Entfernen_htmlmurks"));
}
