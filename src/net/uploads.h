#pragma once
// Periodic uploads: each member posts a few local values every few seconds while its screen is
// open, without waiting for earlier replies (which are never read). One component type serves
// every member; the table below tells them apart.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/mirror_request.h"
#include "engine/component.h"
#include "engine/schema.h"
#include "wire/endpoints.h"
#include "wire/keys.h"

namespace homerig {

struct UploadRow {
  std::string_view name;  // the member's game name
  std::string_view path;  // its fields are the endpoint's
  float first;            // seconds from the opening to the first message; also the initial `timer`
  float period;           // seconds between later messages
};

inline constexpr std::array<UploadRow, 7> kUploads{{
    {"Get_bit", paths::kGetMoneyBit, 1.0f, 1.0f},
    {"Get_Money_Bit", paths::kGetBit, 3.0f, 3.0f},
    {"Get_HouseDebit_time_int", paths::kGetHouseDebit, 3.0f, 3.0f},
    {"Get_Pcdebit_time_int", paths::kGetPcDebit, 2.0f, 3.0f},
    {"Get_Score", paths::kGetScore, 3.0f, 3.0f},
    {"Get_Work", paths::kGetWork, 1.0f, 3.0f},
    {"Get_Profit_ProfitNew_Collert_CollerUp", paths::kGetCooler, 3.0f, 3.0f},
}};

// What every table member does; `row` is one of kUploads and outlives every component.
class UploadMember : public Component {
 public:
  void frame(float dt) override { Click(dt); }
  // The countdown step: lowers `timer` by the frame time; at 0 or less it is set back to the
  // period and a message goes out.
  void Click(float dt);

  float timer;

 protected:
  explicit UploadMember(const UploadRow& row) : timer(row.first), row_(row) {}
  // Posts the row's values as they are now.
  void send();

 private:
  Flow upload();
  const UploadRow& row_;
};

// The periodic member of row `Row`, registered under that row's name.
template <std::size_t Row>
class Upload final : public UploadMember {
 public:
  Upload() : UploadMember(kUploads[Row]) {}
  static void describe(Schema<Upload>& s) { s.field("timer", &Upload::timer); }
};

// The cooler upload also sends when its screen opens and on every tap of `Click`, apart from
// its countdown (whose per-frame step the game calls `Timen`).
class Get_Profit_ProfitNew_Collert_CollerUp final : public UploadMember {
 public:
  Get_Profit_ProfitNew_Collert_CollerUp();
  static void describe(Schema<Get_Profit_ProfitNew_Collert_CollerUp>& s);
  void on_open() override;
  void frame(float dt) override { Timen(dt); }

  void Timen(float dt) { UploadMember::Click(dt); }
  void Click();
};

// Registers every table member under its game name.
void register_uploads(Registry& registry);

}  // namespace homerig
