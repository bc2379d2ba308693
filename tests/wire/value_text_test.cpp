#include "wire/value_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace homerig {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct TextCase {
  float value;
  char decimal;
  const char* expected;
};

TEST(IntText, DigitsWithSignOnlyWhenNegative) {
  EXPECT_EQ(int_text(0), "0");
  EXPECT_EQ(int_text(1234567), "1234567");
  EXPECT_EQ(int_text(-5), "-5");
  EXPECT_EQ(int_text(std::numeric_limits<std::int32_t>::min()), "-2147483648");
  EXPECT_EQ(int_text(std::numeric_limits<std::int32_t>::max()), "2147483647");
}

TEST(FloatText, SevenSignificantDigitsInGeneralFormat) {
  const TextCase cases[] = {
      {0.5f, '.', "0.5"},
      {0.5f, ',', "0,5"},
      {-2.25f, ',', "-2,25"},
      {1.0f, '.', "1"},
      {100.0f, '.', "100"},
      {0.1f, '.', "0.1"},  // 0.100000001490116... cut to 7 digits
      {0.1f + 0.2f, '.', "0.3"},
      {123456.7f, '.', "123456.7"},
      {1234567.0f, '.', "1234567"},
      {9999999.0f, '.', "9999999"},  // exponent 6: the last fixed one
      {12345678.0f, '.', "1.234568E+07"},
      {12345678.0f, ',', "1,234568E+07"},
      {16777217.0f, '.', "1.677722E+07"},
      {100000000.0f, '.', "1E+08"},
      {3.4028235e38f, '.', "3.402823E+38"},
      {-12345678.0f, '.', "-1.234568E+07"},
      {0.0001f, '.', "0.0001"},  // exponent -4: still fixed
      {0.00012345f, '.', "0.00012345"},
      {0.00001f, '.', "1E-05"},
      {0.000015f, ',', "1,5E-05"},
      {1e-10f, '.', "1E-10"},
      {1.4e-45f, '.', "1.401298E-45"},  // the smallest subnormal
      // 9.9999996e-5 rounds to 1.000000e-4 at seven digits, so its exponent is -4: fixed form.
      {0.000099999996f, '.', "0.0001"},
      {0.0f, '.', "0"},
      {-0.0f, '.', "0"},
      {kNaN, '.', "NaN"},
      {kInf, '.', "Infinity"},
      {-kInf, '.', "-Infinity"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(float_text(c.value, c.decimal), c.expected) << "value " << c.value;
  }
}

TEST(RoundedFloatText, HalfEvenAtFourDecimalsOnTheExactValue) {
  const TextCase cases[] = {
      {0.123456f, '.', "0.1235"},
      {1.23456f, '.', "1.2346"},
      {3.5f, '.', "3.5"},
      {12.0f, '.', "12"},
      {0.5f, ',', "0,5"},
      // Exact ties (odd multiples of 1/32) go to the even fourth digit, down or up.
      {1.03125f, '.', "1.0312"},
      {0.03125f, '.', "0.0312"},
      {1.09375f, '.', "1.0938"},
      {-1.03125f, '.', "-1.0312"},
      // 5e-5 as a float lies just below the tie, so it rounds to zero.
      {0.00005f, '.', "0"},
      {0.000025f, '.', "0"},
      {0.00015f, ',', "0,0002"},  // 1.5000000712e-4
      {-0.00001f, '.', "0"},      // rounds to a negative zero, written "0"
      {100.00005f, '.', "100.0001"},
      {12345678.0f, '.', "12345678"},
      {1e15f, '.', "999999986991104"},  // 15 digits: fixed
      {1e16f, '.', "1.00000002725642E+16"},
      {0.0f, '.', "0"},
      {kNaN, '.', "NaN"},
      {-kInf, '.', "-Infinity"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(rounded_float_text(c.value, c.decimal), c.expected) << "value " << c.value;
  }
}

TEST(Round4HalfEven, DecidesOnTheExactBinaryValueNotAScaledCopy) {
  // Decimal ties as doubles sit just above or below the tie; for most of these, scaling by 10000
  // in double arithmetic lands on the tie itself and then rounds the wrong way.
  struct Case {
    double value;
    double expected;
  };
  const Case cases[] = {
      {0.00005, 0.0001},  // 5.0000000000000002e-05: just above the tie
      {0.00025, 0.0003},  // just above
      {0.00035, 0.0003},  // 3.4999999999999999e-04: just below
      {0.00095, 0.0009},
      {0.00125, 0.0013},
      {0.00275, 0.0027},
      {-0.00035, -0.0003},
      {2.00005, 2.0},               // 2.0000499999999999
      {123456.78905, 123456.7891},  // 123456.78905000000668
      {0.03125, 0.0312},            // exact tie, to even
      {0.09375, 0.0938},            // exact tie, to even
      {1e300, 1e300},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(round4_half_even(c.value), c.expected) << "value " << c.value;
  }
  EXPECT_TRUE(std::isnan(round4_half_even(std::nan(""))));
}

TEST(ReadInt, WholeTextAsThirtyTwoBitDecimal) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  const Case cases[] = {
      {"5", 5},
      {"5\n", 5},
      {" -12 ", -12},
      {"\t42\r\n", 42},
      {"+7", 7},
      {"007", 7},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {" \n", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"+-5", std::nullopt},
      {"- 5", std::nullopt},
      {"5 5", std::nullopt},
      {"1.0", std::nullopt},
      {"1,000", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"True", std::nullopt},
      {"\xEF\xBC\x95", std::nullopt},  // a full-width five
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_int(c.text), c.expected) << "text \"" << c.text << "\"";
  }
}

// What the server reads in a request: only what int_text writes, so every integer has one text.
TEST(ReadIntText, OnlyTheCanonicalText) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> expected;
  };
  const Case cases[] = {
      {"0", 0},
      {"10", 10},
      {"-7", -7},
      {"2147483647", 2147483647},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"10000000000", std::nullopt},
      {" 10", std::nullopt},
      {"10 ", std::nullopt},
      {"10\n", std::nullopt},
      {"+10", std::nullopt},
      {"010", std::nullopt},
      {"00", std::nullopt},
      {"-0", std::nullopt},
      {"-010", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {"1-", std::nullopt},
      {"1.0", std::nullopt},
      {"1e3", std::nullopt},
      {"\xEF\xBC\x95", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_int_text(c.text), c.expected) << "text \"" << c.text << "\"";
  }
  for (const std::int32_t v : {0, 1, -1, 99, -100, std::numeric_limits<std::int32_t>::max()}) {
    EXPECT_EQ(read_int_text(int_text(v)), v);
  }
}

// The same grammar over 64 bits: the range is what differs.
TEST(ReadIntText, SixtyFourBits) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  const Case cases[] = {
      {"0", 0},
      {"2147483648", 2147483648},
      {"1700000000000001", 1700000000000001},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", std::nullopt},
      {"+10", std::nullopt},
      {"010", std::nullopt},
      {"-0", std::nullopt},
      {"-", std::nullopt},
      {"", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_int64_text(c.text), c.expected) << "text \"" << c.text << "\"";
  }
  for (const std::int64_t v :
       {std::int64_t{-1}, std::int64_t{1} << 40, std::numeric_limits<std::int64_t>::min()}) {
    EXPECT_EQ(read_int64_text(int64_text(v)), v);
  }
}

struct FloatCase {
  const char* text;
  char decimal;
  std::optional<float> expected;
};

TEST(ReadFloat, LocaleNumberFormat) {
  // Exact comparisons on purpose: the reading must give the nearest float to the decimal text.
  const FloatCase cases[] = {
      {"0.5", '.', 0.5f},
      {"0,5", ',', 0.5f},
      {"1.234,5", ',', 1234.5f},
      {"1,234.5", '.', 1234.5f},
      {"1,234,567", '.', 1234567.0f},
      {"-1,5e2", ',', -150.0f},
      {"1e3", '.', 1000.0f},
      {"2.5E-2", '.', 0.025f},
      {"1e+3", '.', 1000.0f},
      {" 3.5\n", '.', 3.5f},
      {"+1", '.', 1.0f},
      {"-0.1", '.', -0.1f},
      {".5", '.', 0.5f},
      {"5.", '.', 5.0f},
      {"12", '.', 12.0f},
      {"1.23456", '.', 1.23456f},
      {"3.4028235e38", '.', FLT_MAX},
      {"1e-50", '.', 0.0f},  // too small to tell from zero
      {"1,500", '.', 1500.0f},
      {"1.500", ',', 1500.0f},
      {"123,456.25", '.', 123456.25f},
      {"-12,345", '.', -12345.0f},
      {"1,500e-2", '.', 15.0f},
      // A group separator stands only between groups of three: the other separator typed for
      // the decimal one is not a number, rather than a number ten or a hundred times larger.
      {"1,5", '.', std::nullopt},
      {"1.5", ',', std::nullopt},
      {"0,5", '.', std::nullopt},
      {"1,50", '.', std::nullopt},
      {"1,5000", '.', std::nullopt},
      {"1234,567", '.', std::nullopt},  // a first group of more than three
      {"1,234,56", '.', std::nullopt},
      {"1,,234", '.', std::nullopt},
      {"1,", '.', std::nullopt},
      {"1,.5", '.', std::nullopt},
      {"", '.', std::nullopt},
      {"  ", '.', std::nullopt},
      {".", '.', std::nullopt},
      {"abc", '.', std::nullopt},
      {",5", '.', std::nullopt},     // a group separator needs a digit before it
      {"1.5,0", '.', std::nullopt},  // and none after the decimal separator
      {"1.2.3", '.', std::nullopt},
      {"1e", '.', std::nullopt},
      {"1e+", '.', std::nullopt},
      {"1 000", '.', std::nullopt},
      {"- 1", '.', std::nullopt},
      {"1-", '.', std::nullopt},
      {"NaN", '.', std::nullopt},
      {"Infinity", '.', std::nullopt},
      {"inf", '.', std::nullopt},
      {"0x1p3", '.', std::nullopt},
      {"1e39", '.', std::nullopt},
      {"-1e39", '.', std::nullopt},
      {"1e99999999999999", '.', std::nullopt},
  };
  for (const FloatCase& c : cases) {
    EXPECT_EQ(read_float(c.text, c.decimal), c.expected)
        << "text \"" << c.text << "\" decimal '" << c.decimal << "'";
  }
}

TEST(ReadFloat, TinyNegativeKeepsItsSign) {
  const auto value = read_float("-1e-50");
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(*value, 0.0f);
  EXPECT_TRUE(std::signbit(*value));
}

TEST(Replies, EmptyTextIsAParseFailureForNumbers) {
  EXPECT_FALSE(read_int("").has_value());
  EXPECT_FALSE(read_float("").has_value());
  EXPECT_FALSE(read_float("", ',').has_value());
}

TEST(TokenIs, ExactAndCaseSensitive) {
  EXPECT_TRUE(token_is("True", "True"));
  EXPECT_FALSE(token_is("True\n", "True"));
  EXPECT_FALSE(token_is(" True", "True"));
  EXPECT_FALSE(token_is("true", "True"));
  EXPECT_FALSE(token_is("", "1"));
}

TEST(SplitList, EveryUnderscoreCutsAndEmptyFieldsStay) {
  using List = std::vector<std::string>;
  EXPECT_EQ(split_list("a_b_c"), (List{"a", "b", "c"}));
  EXPECT_EQ(split_list("a__b"), (List{"a", "", "b"}));
  EXPECT_EQ(split_list(""), (List{""}));
  EXPECT_EQ(split_list("_"), (List{"", ""}));
  EXPECT_EQ(split_list("x_"), (List{"x", ""}));
  EXPECT_EQ(split_list("1,5_ok"), (List{"1,5", "ok"}));
  EXPECT_EQ(split_list(std::string(23, '_')).size(), 24u);
}

}  // namespace
}  // namespace homerig
