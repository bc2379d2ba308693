#pragma once
// The balance and rate displays of the home and PC screens.

#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// The bitcoin balance. checker 0: a running display that counts up by a tenth of the rate ten
// times a second and is corrected from the store every ten seconds; 2: the stored balance every
// frame; any other value: the balance read when the screen opened.
class Balance : public Component {
 public:
  static void describe(Schema<Balance>& s);
  void on_open() override;
  void frame(float dt) override;

  float money = 0.0f;
  float time = 0.0001f;
  float time_sec = 1.0f;
  std::int32_t checker = 0;
  TextRef Text;

 private:
  std::string scratch_;
};

class Balance_Dollars : public Component {
 public:
  static void describe(Schema<Balance_Dollars>& s);
  void frame(float dt) override;
  TextRef Text;

 private:
  std::string scratch_;
};

class ProfitSecShow : public Component {
 public:
  static void describe(Schema<ProfitSecShow>& s);
  void frame(float dt) override;
  TextRef Text;

 private:
  std::string scratch_;
};

class ProfitShow : public Component {
 public:
  static void describe(Schema<ProfitShow>& s);
  void frame(float dt) override;
  TextRef Text;

 private:
  std::string scratch_;
};

}  // namespace homerig
