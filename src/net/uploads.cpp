/*
 * Counts frame time down and, when a row's timer runs out and a player code exists, starts a flow
 * that posts the current store values. Nothing waits for that flow, so a slow reply does not hold
 * back the next message. Registration walks the table at compile time and gives the cooler row its
 * own class.
 */
#include "net/uploads.h"

#include <string>
#include <utility>

#include "engine/pref_store.h"
#include "net/account_lines.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr std::size_t kCoolerRow = 6;
static_assert(kUploads[kCoolerRow].name == "Get_Profit_ProfitNew_Collert_CollerUp");

template <std::size_t Row>
void register_row(Registry& registry) {
  // The cooler row has a component of its own, with its extra sends.
  if constexpr (Row != kCoolerRow) registry.add<Upload<Row>>(std::string(kUploads[Row].name));
}

template <std::size_t... Rows>
void register_rows(Registry& registry, std::index_sequence<Rows...>) {
  (register_row<Rows>(registry), ...);
}

}  // namespace

void UploadMember::Click(float dt) {
  timer -= dt;
  if (timer > 0.0f) return;
  // Restarts from the full period and drops the overshoot: with a period of 3, a timer at 0.2 less
  // a frame of 0.5 becomes 3, not 2.7.
  timer = row_.period;
  send();
}

void UploadMember::send() {
  if (has_player_code(store())) start(upload());
}

Flow UploadMember::upload() {
  Reply reply = co_await post(upload_request(endpoint(row_.path), store(), decimal()));
  if (!reply.ok()) log(error_line(kRussianErrorPrefix, reply.error));
}

Get_Profit_ProfitNew_Collert_CollerUp::Get_Profit_ProfitNew_Collert_CollerUp()
    : UploadMember(kUploads[kCoolerRow]) {}

void Get_Profit_ProfitNew_Collert_CollerUp::describe(
    Schema<Get_Profit_ProfitNew_Collert_CollerUp>& s) {
  s.field("timer", &Get_Profit_ProfitNew_Collert_CollerUp::timer);
  s.op("Click", &Get_Profit_ProfitNew_Collert_CollerUp::Click);
}

void Get_Profit_ProfitNew_Collert_CollerUp::on_open() { send(); }

// Leaves `timer` alone, so a tap does not postpone the next periodic message.
void Get_Profit_ProfitNew_Collert_CollerUp::Click() { send(); }

void register_uploads(Registry& registry) {
  register_rows(registry, std::make_index_sequence<kUploads.size()>{});
  registry.add<Get_Profit_ProfitNew_Collert_CollerUp>(std::string(kUploads[kCoolerRow].name));
}

}  // namespace homerig
