#pragma once
// The downloads that concern the computer tier and the houses: the four component levels (keyed
// by the tier last downloaded), the tier itself and the house, which both repair the chain of
// ownership flags.

#include <cstdint>
#include <string_view>

#include "engine/component.h"
#include "engine/pref_store.h"
#include "engine/schema.h"
#include "wire/endpoints.h"
#include "wire/keys.h"

namespace homerig {

// A component level of the tier in "pc"; the tier is read when the reply arrives, so a level
// lands on whatever tier `Pc` has written by then.
class LevelDownload : public Component {
 public:
  void on_open() override;

  std::int32_t code = 0;
  std::int32_t pc = 0;

 protected:
  LevelDownload(keys::Part part, std::string_view path) : part_(part), path_(path) {}

 private:
  Flow fetch();
  keys::Part part_;
  std::string_view path_;
};

class Cpu final : public LevelDownload {
 public:
  Cpu() : LevelDownload(keys::Part::CPU, paths::kCpu) {}
  static void describe(Schema<Cpu>& s);
};
class MotherBoard final : public LevelDownload {
 public:
  MotherBoard() : LevelDownload(keys::Part::MotherBoard, paths::kMotherBoard) {}
  static void describe(Schema<MotherBoard>& s);
};
class Power final : public LevelDownload {
 public:
  Power() : LevelDownload(keys::Part::PowerSupply, paths::kPower) {}
  static void describe(Schema<Power>& s);
};
class GraphicCard final : public LevelDownload {
 public:
  GraphicCard() : LevelDownload(keys::Part::GraphicCard, paths::kGraphicCard) {}
  static void describe(Schema<GraphicCard>& s);
};

// The computer tier: writes "pc", flags the answered tier and every tier below a flagged one.
class Pc final : public Component {
 public:
  static void describe(Schema<Pc>& s);
  void on_open() override;

  std::int32_t code = 0;

 private:
  Flow fetch();
};

// The house: flags the answered house (its text taken as it came) and makes the three house flags
// a chain up to the highest one set.
class House final : public Component {
 public:
  static void describe(Schema<House>& s);
  void on_open() override;

  std::int32_t code = 0;

 private:
  Flow fetch();
};

// The chain repairs, also used by tests: every tier below a flagged tier becomes flagged; the
// house flags up to the highest one set become 1 and those above it 0.
void repair_pc_chain(PrefStore& store);
void repair_house_chain(PrefStore& store);

}  // namespace homerig
