// Amounts as the player reads them: grouped below a million, short from there, and everything
// that is not an amount left as the game wrote it.
#include "common/readable_amounts.h"

#include <gtest/gtest.h>

#include <string>

namespace homerig {
namespace {

// The game's grouping space, narrow and unbreakable, spelt "_" in the table for reading.
std::string spelt(std::string text) {
  for (std::size_t at; (at = text.find(kDigitGroupSeparator)) != std::string::npos;)
    text.replace(at, kDigitGroupSeparator.size(), "_");
  return text;
}

struct Case {
  const char* game;
  const char* read;
};

TEST(ReadableAmounts, GroupedBelowAMillionShortFromThere) {
  const Case cases[] = {
      {"0 $", "0 $"},
      {"999 $", "999 $"},
      {"9100 $", "9_100 $"},
      {"123456 $", "123_456 $"},
      {"999999 $", "999_999 $"},
      {"1000000 $", "1 M $"},
      {"4102750 $", "4.1 M $"},
      // Cut, never rounded up: a player one dollar short of a 2 M $ price must not read 2 M $.
      {"1999999 $", "1.9 M $"},
      {"999999999 $", "999.9 M $"},
      {"2147483647 $", "2.1 B $"},
      {"-2147483648 $", "-2.1 B $"},
      {"1000002048 ₿", "1 B ₿"},
      {"1000000000000000 ₿", "1_000 T ₿"},
      // Bitcoin keeps the four decimals the game rounds it to, in the separator it was written in.
      {"93.7002 ₿", "93.7002 ₿"},
      {"1234.5678 ₿", "1_234.5678 ₿"},
      {"1234,5678 ₿", "1_234,5678 ₿"},
      {"1234567.8901 ₿", "1.2 M ₿"},
      {"1234567,8901 ₿", "1,2 M ₿"},
      {"0.0002 ₿/sec", "0.0002 ₿/sec"},
      {"12000 ₿/sec", "12_000 ₿/sec"},
      {"1500 Đ/tap", "1_500 Đ/tap"},
      {"+10000 $", "+10_000 $"},
      {"-2400 $", "-2_400 $"},
      {"0012000 $", "12_000 $"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(spelt(readable_amounts(c.game, '.', kEnglishScale)), c.read) << c.game;
}

TEST(ReadableAmounts, BitcoinIsReadAtTheGamesOnePrecision) {
  const Case cases[] = {
      // A rate as the server sends it: rounded half to even at four decimals, as the displays do.
      {"0.00024 ₿/sec", "0.0002 ₿/sec"},
      {"0.00025 ₿", "0.0002 ₿"},
      {"0.00035 ₿", "0.0004 ₿"},
      {"0.000251 ₿", "0.0003 ₿"},
      {"0.00015 ₿", "0.0002 ₿"},
      {"1.99996 ₿", "2 ₿"},
      {"999.99995 ₿", "1_000 ₿"},
      {"0.10004 ₿", "0.1 ₿"},
      {"0,12345 ₿", "0,1234 ₿"},
      // Four decimals or fewer stay as written, the running balance's padding too.
      {"1.2000 ₿", "1.2000 ₿"},
      {"0.5 ₿", "0.5 ₿"},
      // Dollars are whole; a fraction the game never writes is left alone.
      {"0.00024 $", "0.00024 $"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(spelt(readable_amounts(c.game, '.', kEnglishScale)), c.read) << c.game;
}

TEST(ReadableAmounts, OnlyNumbersWithAUnitAreAmounts) {
  const Case cases[] = {
      {"Your code: 1686774", "Your code: 1686774"},
      {"# 2890", "# 2890"},
      {"Level 2 of 5", "Level 2 of 5"},
      {"2026-03-01 10000", "2026-03-01 10000"},
      {"1 ₿ = 25000 $", "1 ₿ = 25_000 $"},
      {"Next PC: 9100 $, about 2 h", "Next PC: 9_100 $, about 2 h"},
      {"You get 100 $. Come again later", "You get 100 $. Come again later"},
      {"Paid 4102750 $ and 12000 ₿", "Paid 4.1 M $ and 12_000 ₿"},
      // Part of a word or of another number: not an amount of its own.
      {"x10000 $", "x10000 $"},
      {"v1.10000 $", "v1.10000 $"},
      {"1e+20 ₿", "1e+20 ₿"},
      {"ПК10000 $", "ПК10000 $"},
      // A unit needs its space, as the game writes it.
      {"10000$", "10000$"},
      {"10000 ", "10000 "},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(spelt(readable_amounts(c.game, '.', kEnglishScale)), c.read) << c.game;
}

TEST(ReadableAmounts, TheShortFormSpeaksTheLanguageAndItsSeparator) {
  EXPECT_EQ(readable_amounts("4102750 $", ',', short_scale("ru")), "4,1 млн $");
  EXPECT_EQ(readable_amounts("2147483647 $", ',', short_scale("ru")), "2,1 млрд $");
  EXPECT_EQ(readable_amounts("4102750 $", '.', short_scale("en")), "4.1 M $");
  EXPECT_EQ(readable_amounts("4102750 $", '.', short_scale("")), "4.1 M $");
}

TEST(ReadableAmounts, ABareAmountTakesItsUnit) {
  const Case cases[] = {
      {"100", "100 ₿"},
      {"93.7002", "93.7002 ₿"},
      {"93,7002", "93,7002 ₿"},
      {"-3", "-3 ₿"},
      {"", ""},
      {"…", "…"},
      {"100 ₿", "100 ₿"},
      {"1.", "1."},
      {"Fetching", "Fetching"},
      {"1e+20", "1e+20"},
  };
  for (const Case& c : cases) EXPECT_EQ(with_unit(c.game, "₿"), c.read) << c.game;
}

}  // namespace
}  // namespace homerig
