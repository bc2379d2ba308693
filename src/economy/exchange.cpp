#include "economy/exchange.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "economy/amounts.h"
#include "net/account_lines.h"
#include "net/value_text.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace homerig {

namespace {

constexpr std::string_view kCoursePath = "/OpenCourse.php";

bool is_digit(char c) { return c >= '0' && c <= '9'; }

std::string_view trim_blanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// The typed amount in the device's number format, as a double: the same grammar as a float reply
// (blanks around, a sign, group separators, the locale's decimal separator, an exponent), read at
// double precision because the amount debited is the typed one, not its 32-bit neighbour.
std::optional<double> read_amount(std::string_view text, char decimal) {
  const char group = decimal == ',' ? '.' : ',';
  text = trim_blanks(text);
  std::string plain;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') plain.push_back('-');
    ++i;
  }
  std::string digits;
  std::string fraction;
  for (; i < text.size(); ++i) {
    if (is_digit(text[i])) {
      digits.push_back(text[i]);
    } else if (text[i] != group || digits.empty()) {
      break;
    }
  }
  if (i < text.size() && text[i] == decimal) {
    for (++i; i < text.size() && is_digit(text[i]); ++i) fraction.push_back(text[i]);
  }
  if (digits.empty() && fraction.empty()) return std::nullopt;
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool negative_exponent = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative_exponent = text[i++] == '-';
    if (i == text.size() || !is_digit(text[i])) return std::nullopt;
    // Saturated: an exponent this large is far outside the double range either way.
    for (; i < text.size() && is_digit(text[i]); ++i)
      exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000L);
    if (negative_exponent) exponent = -exponent;
  }
  if (i != text.size()) return std::nullopt;

  plain += digits.empty() ? "0" : digits;
  if (!fraction.empty()) plain += "." + fraction;
  if (exponent != 0) plain += "e" + std::to_string(exponent);
  double value = 0.0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  if (error == std::errc{} && end == plain.data() + plain.size()) return value;
  if (error != std::errc::result_out_of_range) return std::nullopt;
  // Out of range: too small to tell from zero reads as zero, too large is no number at all.
  const std::string all = digits + fraction;
  const auto first = all.find_first_not_of('0');
  if (first == std::string::npos) return 0.0;
  const long magnitude = static_cast<long>(digits.size()) - static_cast<long>(first) - 1 + exponent;
  if (magnitude >= 0) return std::nullopt;
  return plain.front() == '-' ? -0.0 : 0.0;
}

// Half to even, or nullopt when the result does not fit a 32-bit integer.
std::optional<std::int32_t> round_to_int(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

bool fits_int32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void Have::describe(Schema<Have>& s) {
  s.field("Field", &Have::Field)
      .field("CourseText", &Have::CourseText)
      .field("DollarsText", &Have::DollarsText)
      .field("scene", &Have::scene);
  s.op("Exchange", &Have::Exchange).op("Change", &Have::Change);
}

void Have::on_open() { start(PostCourse()); }

void Have::frame(float) { preview(); }

void Have::preview() {
  // The preview wraps as the 32-bit product it shows; Change() refuses what does not fit.
  money_dollars =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(store().ReadInt(keys::kCourse)) *
                                static_cast<std::uint32_t>(money_exchange));
  scratch_ = int_text(money_dollars);
  scratch_ += kDollarUnit;
  DollarsText.set_text(scratch_);
}

void Have::Exchange() {
  money = Field.text();
  const auto amount = read_amount(money, decimal());
  if (!amount) return;
  Coin_Exchange = *amount;
  if (const auto rounded = round_to_int(Coin_Exchange)) money_exchange = *rounded;
}

void Have::Change() {
  PrefStore& st = store();
  balance_coin = st.ReadFloat(keys::kBalance);
  balance_dollars = st.ReadInt(keys::kBalanceDollars);
  // Taken afresh so the dollars credited always belong to the amount debited, even when the
  // amount was typed after the last frame.
  preview();

  const std::int32_t course = st.ReadInt(keys::kCourse);
  const auto coins = static_cast<float>(Coin_Exchange);
  const std::int64_t dollars = static_cast<std::int64_t>(course) * money_exchange;
  const bool allowed =
      // No rate ever received: the bitcoin would go for nothing.
      course > 0 &&
      // A negative amount rounding to 0 (-0.4) would add bitcoin for free.
      Coin_Exchange >= 0.0 &&
      // An amount too large for the rounding leaves a stale rounded amount behind.
      round_to_int(Coin_Exchange) == money_exchange && balance_coin >= coins &&
      money_exchange >= 0 && money_dollars >= 0 &&
      // A product or a balance past the 32-bit range would wrap into a wrong credit.
      fits_int32(dollars) && fits_int32(dollars + balance_dollars);
  if (!allowed) {
    open_screen(scene);
    return;
  }
  st.WriteFloat(keys::kBalance, balance_coin - coins);
  st.WriteInt(keys::kBalanceDollars, money_dollars + balance_dollars);
}

Flow Have::PostCourse() {
  ServerRequest request{std::string(kCoursePath), HttpMethod::Post, {{"Course", "Course"}}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  const auto course = read_int(reply.text);
  if (!course) {
    log(unreadable_line(kCoursePath, reply.text));
    co_return;
  }
  PrefStore& st = store();
  st.WriteInt(keys::kCourse, *course);
  course_int = st.ReadInt(keys::kCourse);
  std::string line = "1 ₿ = ";
  line += int_text(course_int);
  line += kDollarUnit;
  CourseText.set_text(line);
}

}  // namespace homerig
