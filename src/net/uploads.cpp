#include "net/uploads.h"

#include <string>
#include <utility>

#include "net/account_lines.h"
#include "net/value_text.h"
#include "state/pref_store.h"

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

std::string value_text(const PrefStore& st, const UploadField& field, char decimal) {
  switch (field.kind) {
    case ValueKind::Int:
      return int_text(st.ReadInt(field.key));
    case ValueKind::Float:
      return float_text(st.ReadFloat(field.key), decimal);
    case ValueKind::RoundedFloat:
      return rounded_float_text(st.ReadFloat(field.key), decimal);
  }
  return {};
}

}  // namespace

void UploadMember::Click(float dt) {
  timer -= dt;
  if (timer > 0.0f) return;
  timer = row_.period;
  send();
}

void UploadMember::send() { start(upload()); }

Flow UploadMember::upload() {
  const PrefStore& st = store();
  ServerRequest request{
      std::string(row_.path), HttpMethod::Post, {{"code", int_text(st.ReadInt(keys::kCode))}}};
  const char sep = decimal();
  for (std::size_t i = 0; i < row_.field_count; ++i)
    request.fields.push_back(
        {std::string(row_.fields[i].name), value_text(st, row_.fields[i], sep)});
  Reply reply = co_await post(std::move(request));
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

void Get_Profit_ProfitNew_Collert_CollerUp::Click() { send(); }

void register_uploads(Registry& registry) {
  register_rows(registry, std::make_index_sequence<kUploads.size()>{});
  registry.add<Get_Profit_ProfitNew_Collert_CollerUp>(std::string(kUploads[kCoolerRow].name));
}

}  // namespace homerig
