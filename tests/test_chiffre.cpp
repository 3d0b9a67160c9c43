// The password cipher: fixed cipher texts, round trips, the key's effect.
#include <gtest/gtest.h>

#include <string>

#include "startup/chiffre.h"

using namespace kolvenix;

namespace {

constexpr int64_t ZEIT(int64_t h, int64_t m, int64_t s, int64_t ms) {
  return ((h * 60 + m) * 60 + s) * 1000 + ms;
}

std::string alphabet() {
  std::string a;
  for (int c = 0x21; c <= 0xFF; ++c) a += static_cast<char>(c);
  return a;
}

}  // namespace

TEST(Chiffre, KeyComesFromTheBuildSetting) {
  EXPECT_EQ(SCHLUESSEL, KOLVENIX_SCHLUESSEL);
  EXPECT_EQ(SCHLUESSEL.size(), 9u);
}

// Cipher texts worked out by hand from the generator and the running
// substitution; a file written by an earlier version must still read.
TEST(Chiffre, KnownCipherTexts) {
  const struct {
    std::string klar;
    int64_t zeit;
    std::string geheim;
  } faelle[] = {
      {"Geheim!", ZEIT(12, 34, 56, 789), "/\xA5\xD3qa#\x82\xAC"},
      {"", 1, "\xB6"},
      {"a b", ZEIT(23, 59, 59, 999), "8\xC8k\xE2"},
  };
  for (const auto& f : faelle) {
    EXPECT_EQ(ENCRYPT(f.klar, "Tq4Wmz8Kc", f.zeit), f.geheim) << f.klar;
    // A blank is no alphabet character: it comes back as 0xFF.
    std::string zurueck = f.klar;
    for (char& z : zurueck)
      if (z == ' ') z = '\xFF';
    EXPECT_EQ(DECRYPT(f.geheim, "Tq4Wmz8Kc"), zurueck) << f.klar;
  }
}

TEST(Chiffre, EveryAlphabetCharacterSurvivesAtEveryTimeOfDay) {
  const std::string a = alphabet();
  const int64_t zeiten[] = {0,          1,          ZEIT(0, 0, 0, 999),
                            ZEIT(8, 15, 0, 0), ZEIT(12, 34, 56, 789),
                            ZEIT(23, 59, 59, 999)};
  for (int64_t zeit : zeiten) {
    for (std::size_t anfang = 0; anfang < a.size(); anfang += 99) {
      std::string klar = a.substr(anfang, 99);
      std::string geheim = ENCRYPT(klar, SCHLUESSEL, zeit);
      ASSERT_EQ(geheim.size(), klar.size() + 1);
      for (char z : geheim) EXPECT_GE(static_cast<unsigned char>(z), 0x21);
      EXPECT_EQ(DECRYPT(geheim, SCHLUESSEL), klar) << zeit << " " << anfang;
    }
  }
}

TEST(Chiffre, TheTimeOfDayChangesTheCipherTextButNotThePlainText) {
  std::string frueh = ENCRYPT("Passwort", SCHLUESSEL, ZEIT(7, 0, 0, 1));
  std::string spaet = ENCRYPT("Passwort", SCHLUESSEL, ZEIT(19, 30, 12, 345));
  EXPECT_NE(frueh[0], spaet[0]);
  EXPECT_NE(frueh, spaet);
  EXPECT_EQ(DECRYPT(frueh, SCHLUESSEL), "Passwort");
  EXPECT_EQ(DECRYPT(spaet, SCHLUESSEL), "Passwort");
  // The clock-driven form gives a cipher text of the same text as well.
  EXPECT_EQ(DECRYPT(ENCRYPT("Passwort", SCHLUESSEL), SCHLUESSEL), "Passwort");
}

TEST(Chiffre, AnotherKeyReadsAnotherTextOfTheSameLength) {
  for (const char* klar : {"geheim", "Tq4Wmz8Kc", "x"}) {
    std::string geheim = ENCRYPT(klar, "Tq4Wmz8Kc", ZEIT(10, 0, 0, 0));
    std::string anders = DECRYPT(geheim, "Ab3Xyz9Qq");
    EXPECT_EQ(anders.size(), std::string(klar).size());
    EXPECT_NE(anders, klar);
  }
}

TEST(Chiffre, EdgesOfLengthAndAlphabet) {
  // An empty text gives one character, which reads back as nothing.
  std::string leer = ENCRYPT("", SCHLUESSEL, 4711);
  EXPECT_EQ(leer.size(), 1u);
  EXPECT_EQ(DECRYPT(leer, SCHLUESSEL), "");
  // 100 characters do not fit: the cipher text is cut, the last one lost.
  std::string hundert(100, 'q');
  hundert[99] = 'Z';
  std::string geheim = ENCRYPT(hundert, SCHLUESSEL, 4711);
  EXPECT_EQ(geheim.size(), 100u);
  EXPECT_EQ(DECRYPT(geheim, SCHLUESSEL), hundert.substr(0, 99));
  // Control characters come back as 0xFF, like the blank.
  EXPECT_EQ(DECRYPT(ENCRYPT("a\tb\x01", SCHLUESSEL, 5), SCHLUESSEL), "a\xFF" "b\xFF");
  // A hand-edited cipher character outside the alphabet gives some text of
  // the same length, never a crash.
  EXPECT_EQ(DECRYPT("ab c\x05", SCHLUESSEL).size(), 4u);
  // However long the cipher text, the plain text holds at most 99.
  EXPECT_EQ(DECRYPT(std::string(300, 'k'), SCHLUESSEL).size(), 99u);
}

TEST(Chiffre, WhatCanBeStoredSoThatItReadsBackTheSame) {
  EXPECT_TRUE(speicherbar(""));
  EXPECT_TRUE(speicherbar(std::string(97, '\xFF')));
  EXPECT_FALSE(speicherbar(std::string(98, 'a')));
  EXPECT_FALSE(speicherbar("mit blank"));
  EXPECT_FALSE(speicherbar(std::string("nul\0", 4)));
  EXPECT_TRUE(speicherbar("!~\x80\xE4"));
}
