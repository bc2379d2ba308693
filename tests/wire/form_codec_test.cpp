/*
 * Pins how name=value fields become one body joined by & and back: the exact bytes encoding gives,
 * the round trip, and the bodies decoding refuses. Refusal is an empty optional for the whole
 * body, not a partial list. Limits are tested with small explicit values, then the defaults.
 */
#include "wire/form_codec.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace homerig {
namespace {

TEST(EncodeForm, FieldsInListOrderWithReservedBytesEscaped) {
  EXPECT_EQ(encode_form({}), "");
  EXPECT_EQ(encode_form({{"code", "1234567"}, {"check", "6"}}), "code=1234567&check=6");
  EXPECT_EQ(encode_form({{"check", "6"}, {"code", "1234567"}}), "check=6&code=1234567");
  // A space is written %20 and a literal + as %2B, so the decoder, which reads a bare + as a
  // space, still restores both.
  EXPECT_EQ(encode_form({{"Text", "a&b=c+d%e f"}}), "Text=a%26b%3Dc%2Bd%25e%20f");
  EXPECT_EQ(encode_form({{"name", "\xE2\x82\xBF"}}), "name=%E2%82%BF");  // ₿
  EXPECT_EQ(encode_form({{"x", "AZaz09-_.~"}}), "x=AZaz09-_.~");
  EXPECT_EQ(encode_form({{"em", ""}}), "em=");
  EXPECT_EQ(encode_form({{"a b", "1"}}), "a%20b=1");
}

TEST(FormCodec, RoundTripKeepsNamesValuesAndOrder) {
  const Form forms[] = {
      {{"code", "1234567"}},
      {{"name", "Иван Петров"}, {"code", "-5"}},
      {{"company_name", "₿ mining & co"}, {"logo", "3"}},
      {{"Text", "a&b=c+d%e"}, {"P_1", "%%"}, {"P_2", "+"}, {"P_3", "="}},
      {{"money", "1,234568E+07"}, {"profit", "0.0312"}},
      {{"empty", ""}, {"blank", " "}, {"tab", "\t\r\n"}},
      {{"same", "1"}, {"same", "2"}},
  };
  for (const Form& form : forms) {
    const std::string body = encode_form(form);
    const auto decoded = decode_form(body);
    ASSERT_TRUE(decoded.has_value()) << body;
    EXPECT_EQ(*decoded, form) << body;
  }
}

TEST(DecodeComponent, PercentEscapesAndPlus) {
  EXPECT_EQ(decode_component("%41%42c"), "ABc");
  EXPECT_EQ(decode_component("%e2%82%bf"), "\xE2\x82\xBF");
  EXPECT_EQ(decode_component("a+b"), "a b");
  EXPECT_EQ(decode_component("%2B"), "+");
  EXPECT_EQ(decode_component(""), "");
  // Built by length, because a plain "\0" literal would convert to an empty string.
  EXPECT_EQ(decode_component("%00"), std::string(1, '\0'));
  EXPECT_EQ(decode_component("%"), std::nullopt);
  EXPECT_EQ(decode_component("%4"), std::nullopt);
  EXPECT_EQ(decode_component("a%zz"), std::nullopt);
  // A sign is no hex digit, though a general number parser would accept -1.
  EXPECT_EQ(decode_component("%-1"), std::nullopt);
}

TEST(DecodeForm, ShapesOfBodies) {
  struct Case {
    const char* body;
    std::optional<Form> expected;
  };
  // A missing = gives an empty value and only the first = splits. An empty name or an empty piece
  // beside an & refuses the body, yet a wholly empty body is a form with no fields.
  const Case cases[] = {
      {"", Form{}},
      {"a=1&b", Form{{"a", "1"}, {"b", ""}}},
      {"a=", Form{{"a", ""}}},
      {"a=b=c", Form{{"a", "b=c"}}},
      {"name=a+b%20c", Form{{"name", "a b c"}}},
      {"Course=Course", Form{{"Course", "Course"}}},
      {"=1", std::nullopt},
      {"a=1&&b=2", std::nullopt},
      {"a=1&", std::nullopt},
      {"&a=1", std::nullopt},
      {"a=%G1", std::nullopt},
      {"a%=1", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_form(c.body), c.expected) << "body \"" << c.body << "\"";
  }
}

TEST(DecodeForm, LimitsOnFieldsAndDecodedBytes) {
  const FormLimits limits{.max_fields = 3, .max_field_bytes = 4};
  EXPECT_TRUE(decode_form("a=1&b=2&c=3", limits).has_value());
  EXPECT_FALSE(decode_form("a=1&b=2&c=3&d=4", limits).has_value());

  // The limit holds for name and value separately: eight bytes pass here as four and four, while
  // five on either side fail.
  EXPECT_TRUE(decode_form("abcd=wxyz", limits).has_value());
  EXPECT_FALSE(decode_form("abcde=1", limits).has_value());
  EXPECT_FALSE(decode_form("a=vwxyz", limits).has_value());
  // The limit counts decoded bytes: twelve characters of escapes are four bytes.
  EXPECT_EQ(decode_form("a=%41%42%43%44", limits), (Form{{"a", "ABCD"}}));
}

TEST(DecodeForm, DefaultLimits) {
  Form many;
  // Names and values stay short, so only the count can cause the refusal at the 65th field.
  for (int i = 0; i < 64; ++i) many.push_back({"f" + std::to_string(i), "1"});
  EXPECT_TRUE(decode_form(encode_form(many)).has_value());
  many.push_back({"one_more", "1"});
  EXPECT_FALSE(decode_form(encode_form(many)).has_value());

  EXPECT_TRUE(decode_form("v=" + std::string(4096, 'x')).has_value());
  EXPECT_FALSE(decode_form("v=" + std::string(4097, 'x')).has_value());
}

}  // namespace
}  // namespace homerig
