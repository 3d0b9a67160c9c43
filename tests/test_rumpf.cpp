#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/text.h"
#include "mailread/rumpf.h"

using namespace kolvenix;

namespace {

std::string qp(std::string_view zeile, std::size_t hoechstens = LAENGE_POP3_ZEILE) {
  std::string dekodiert = "alt";
  int32_t RC = -1;
  UMWANDELN_QUOTED_PRINTABLE(zeile, dekodiert, hoechstens, RC);
  EXPECT_EQ(RC, 0) << zeile;
  return dekodiert;
}

// Decodes the lines one after the other, as the body reader does for one
// part, and joins what they give.
std::string b64(const std::vector<std::string>& zeilen,
                std::size_t hoechstens = LAENGE_POP3_ZEILE) {
  BASE64_REST.clear();
  std::string alles;
  for (const auto& z : zeilen) {
    std::string dekodiert = "alt";
    int32_t RC = -1;
    UMWANDELN_BASE64(z, dekodiert, hoechstens, RC);
    EXPECT_EQ(RC, 0);
    EXPECT_LE(dekodiert.size(), hoechstens);
    EXPECT_LE(BASE64_REST.size(), 3u);
    alles += dekodiert;
  }
  return alles;
}

}  // namespace

TEST(QuotedPrintable, LineTable) {
  struct Fall {
    std::string zeile, erwartet;
  };
  const Fall faelle[] = {
      {"plain text", "plain text"},
      {"a=3Db", "a=b"},
      {"=e4=E4", "\xE4\xE4"},
      {"x=4", "x"},
      {"x=", "x"},
      {"=41=42=43", "ABC"},
      {"keeps blanks  ", "keeps blanks  "},
      {"under_score", "under_score"},
      // An "=" without two hex digits after it is text; the scan goes on
      // behind the "=".
      {"a=ZZb", "a=ZZb"},
      {"=4G", "=4G"},
      {"==41", "=A"},
      {"100=% off", "100=% off"},
      {"100=%", "100"},  // fewer than two characters after "=": dropped
      {"=\xE4\xE4", "=\xE4\xE4"},
      {"a=ZZ=4", "a=ZZ"},
      {std::string("n\0l=00", 6), std::string("n\0l\0", 4)},
      {"", ""},
  };
  for (const auto& f : faelle) EXPECT_EQ(qp(f.zeile), f.erwartet) << f.zeile;
}

TEST(QuotedPrintable, NeverWritesBeyondTheField) {
  EXPECT_EQ(qp("abcdef", 3), "abc");
  EXPECT_EQ(qp("=41=42=43=44", 2), "AB");
  EXPECT_EQ(qp("ab=ZZ", 3), "ab=");
  std::string lang(5000, '=');
  EXPECT_EQ(qp(lang).size(), 1001u);
}

TEST(HexPair, Conversion) {
  char byte = 'x';
  int32_t RC = -1;
  U_X2C("3D", byte, RC);
  EXPECT_EQ(RC, 0);
  EXPECT_EQ(byte, '=');
  U_X2C("e4", byte, RC);
  EXPECT_EQ(RC, 0);
  EXPECT_EQ(static_cast<unsigned char>(byte), 0xE4);
  for (std::string_view schlecht : {"G0", "0g", " 1", "1", ""}) {
    byte = 'x';
    U_X2C(schlecht, byte, RC);
    EXPECT_NE(RC, 0) << schlecht;
    EXPECT_EQ(byte, 'x') << schlecht;
  }
}

TEST(Base64, GroupTable) {
  struct Fall {
    std::string gruppe, erwartet;
  };
  const Fall faelle[] = {
      {"QUJD", "ABC"},
      {"QUI=", "AB"},
      {"QQ==", "A"},
      {"QQ=A", "A"},  // c3 "=" gives one byte, c4 is not looked at
      {"QUJ=", "AB"},
      {"==AA", std::string("\xF7\xD0\x00", 3)},  // "=" in front counts 61
      {"////", "\xFF\xFF\xFF"},
      {"++++", "\xFB\xEF\xBE"},
      {"QU D", ""},
      {"QU{D", ""},
      {"QU\xC1" "D", ""},
      {std::string("QU\0D", 4), ""},
      {"QUJ", ""},
  };
  for (const auto& f : faelle) {
    std::string bytes = "alt";
    int32_t RC = -1;
    U_DEBASE64(f.gruppe, bytes, RC);
    EXPECT_EQ(RC, 0);
    EXPECT_EQ(bytes, f.erwartet) << f.gruppe;
  }
}

TEST(Base64, CarryAcrossLines) {
  EXPECT_EQ(b64({"QUJDRE", "VG"}), "ABCDEF");
  EXPECT_EQ(b64({"QUJDREV", "G"}), "ABCDEF");
  EXPECT_EQ(b64({"QUJD", "QQ=="}), "ABCA");
  EXPECT_EQ(b64({"Q", "U", "J", "D"}), "ABC");
  EXPECT_EQ(b64({"QUJD    QUJD"}), "ABCABC");
  EXPECT_EQ(b64({"QUJD{{{{QUJD"}), "ABCABC");
  EXPECT_EQ(b64({"QUJD\xFF\xFF\xFF\xFFQUJD"}), "ABCABC");
  // A blank is not skipped: it takes its place, and the groups behind it
  // are taken by position.
  EXPECT_EQ(b64({"QU JD"}), "");
  EXPECT_EQ(BASE64_REST, "D");
}

// Each row fed whole, split once at every position, and byte by byte: the
// carry must make the seams invisible.
TEST(Base64, EverySplitGivesTheSameBytes) {
  const std::string zeilen[] = {
      "QUJDREVGR0hJSktMTU5PUA==",
      "SGFsbG8gV2VsdCE=",
      "5OT8",
      "QUJD QUJD{QUJDQUI=QQ==QUJD",
      "QUJDRE",
  };
  for (const auto& ganz : zeilen) {
    const std::string erwartet = b64({ganz});
    const std::string rest = BASE64_REST;
    for (std::size_t k = 0; k <= ganz.size(); ++k) {
      EXPECT_EQ(b64({ganz.substr(0, k), ganz.substr(k)}), erwartet) << ganz << " @" << k;
      EXPECT_EQ(BASE64_REST, rest);
    }
    std::vector<std::string> einzeln;
    for (char c : ganz) einzeln.emplace_back(1, c);
    EXPECT_EQ(b64(einzeln), erwartet) << ganz;
  }
  EXPECT_EQ(b64({"SGFsbG8gV2VsdCE="}), "Hallo Welt!");
  EXPECT_EQ(b64({"5OT8"}), "\xE4\xE4\xFC");
}

TEST(Base64, OnlyTheFirst200CharactersOfALineCount) {
  std::string lang;
  while (lang.size() < 248) lang += "QUJD";
  lang += "QU";  // 250 characters
  std::string erwartet;
  for (int i = 0; i < 50; ++i) erwartet += "ABC";
  EXPECT_EQ(b64({lang}), erwartet);
  EXPECT_EQ(BASE64_REST, "");

  // With a carry of two, 198 characters of the line fill the 200.
  EXPECT_EQ(b64({"QU", "JD" + lang}), erwartet);
  EXPECT_EQ(BASE64_REST, "");

  EXPECT_EQ(b64({lang}, 10), "ABCABCABCA");
  EXPECT_EQ(b64({std::string(100000, '\0')}), "");
}
