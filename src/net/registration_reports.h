#pragma once
// Reports of the player's state to the server: the state report on every opening once the code is
// acknowledged, and the information report until the server says it has it.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

class Inf : public Component {
 public:
  static void describe(Schema<Inf>& s);
  void on_open() override;

  // The report strings, rebuilt at every opening.
  std::string PC;
  std::string CPU;
  std::string motherboard;
  std::string powersupply;
  std::string graphiccard;
  std::string upgrades;

  std::int32_t code = 0;
  std::int32_t balance = 0;
  float balancebit = 0.0f;
  float profit = 0.0f;
  std::string answer;

 private:
  void build_strings();
  Flow report();
};

class GetInformationOnce : public Component {
 public:
  static void describe(Schema<GetInformationOnce>& s);
  void on_open() override;

  std::string name;
  std::int32_t code = 0;
  float profit = 0.0f;
  float bit = 0.0f;
  std::int32_t balance = 0;
  std::int32_t pc = 0;
  std::int32_t house = 0;
  std::int32_t cpu = 0;
  std::int32_t power = 0;
  std::int32_t motherboard = 0;
  std::int32_t graphic = 0;

 private:
  Flow check_then_report();
};

}  // namespace homerig
