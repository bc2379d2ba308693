/*
 * Copies balances and income rates from the store into text fields as frames pass. Only the
 * running bitcoin display keeps a figure of its own: it adds estimated income between store reads
 * and never writes that estimate back, so the stored balance stays the authority.
 */
#include "economy/balance_displays.h"

#include "common/amounts.h"
#include "engine/pref_store.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

void Balance::describe(Schema<Balance>& s) {
  s.field("checker", &Balance::checker).field("Text", &Balance::Text);
}

void Balance::on_open() { money = store().ReadFloat(keys::kBalance); }

void Balance::frame(float dt) {
  const char sep = decimal();
  if (checker == 2) money = store().ReadFloat(keys::kBalance);
  // These modes show the bare number; only the running display below appends the unit.
  if (checker != 0) {
    Text.set_text(bitcoin_text(money, sep));
    return;
  }
  time -= dt;
  time_sec -= dt;
  if (time <= 0.0f) {
    // Measured before `money` grows, because the padding below compares the new text with the old
    // length.
    const std::size_t len = bitcoin_text(money, sep).size();
    const float step = store().ReadFloat(keys::kProfitSec) / 10.0f;
    std::string next = bitcoin_text(money + step, sep);
    money += step;
    // Pads a shortened fraction ("1.2" after "1.19") so the display does not jitter in width.
    for (int pad = 0; pad < 4 && next.size() < len && next.find(sep) != std::string::npos; ++pad)
      next += '0';
    scratch_ = std::move(next);
    scratch_ += kBitcoinUnit;
    Text.set_text(scratch_);
    // Reset rather than carried over, so a frame adds at most one step: after a 0.5 s frame the
    // display gains one tenth of the rate, not five, and lags until the next correction.
    time = 0.1f;
  }
  // Runs after the step, so when both fall due in one frame the stored balance is what stays on
  // screen.
  if (time_sec <= 0.0f) {
    money = store().ReadFloat(keys::kBalance);
    scratch_ = bitcoin_text(money, sep);
    scratch_ += kBitcoinUnit;
    Text.set_text(scratch_);
    time_sec = 10.0f;
  }
}

void Balance_Dollars::describe(Schema<Balance_Dollars>& s) {
  s.field("Text", &Balance_Dollars::Text);
}

void Balance_Dollars::frame(float) {
  scratch_ = int_text(store().ReadInt(keys::kBalanceDollars));
  scratch_ += kDollarUnit;
  Text.set_text(scratch_);
}

void ProfitSecShow::describe(Schema<ProfitSecShow>& s) { s.field("Text", &ProfitSecShow::Text); }

void ProfitSecShow::frame(float) {
  scratch_ = bitcoin_text(store().ReadFloat(keys::kProfitSec), decimal());
  scratch_ += kRateUnit;
  Text.set_text(scratch_);
}

void ProfitShow::describe(Schema<ProfitShow>& s) { s.field("Text", &ProfitShow::Text); }

void ProfitShow::frame(float) {
  scratch_ = bitcoin_text(store().ReadFloat(keys::kProfit), decimal());
  scratch_ += kTapUnit;
  Text.set_text(scratch_);
}

}  // namespace homerig
