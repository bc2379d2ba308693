/*
 * Runs the downloads described by the table: when a member opens, it reads the stored player code,
 * posts its row's request and writes the number in the reply to one preference key. The endpoint's
 * first field supplies both that key and the choice between reading an integer and reading a
 * float. A failed request or an unreadable reply is logged and leaves the stored value as it was.
 */
#include "net/downloads.h"

#include <string>
#include <utility>

#include "engine/pref_store.h"
#include "net/account_lines.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

// The fold expands to one add call per index, so the table's size alone decides how many members
// are registered.
template <std::size_t... Rows>
void register_rows(Registry& registry, std::index_sequence<Rows...>) {
  (registry.add<Download<Rows>>(std::string(kDownloads[Rows].name)), ...);
}

}  // namespace

ServerRequest download_request(std::string_view path, std::string_view check, std::int32_t code) {
  ServerRequest request = code_request(path, code);
  if (!check.empty()) request.fields.push_back(fields::kCheck.with(std::string(check)));
  return request;
}

void DownloadMember::on_open() { start(fetch()); }

Flow DownloadMember::fetch() {
  code = store().ReadInt(keys::kCode);
  Reply reply = co_await post(download_request(row_.path, row_.check, code));
  if (!reply.ok()) {
    log(error_line(kErrorPrefix, reply.error));
    co_return;
  }
  if (row_.log_reply) log(reply.text);
  PrefStore& st = store();
  const WireField& value_field = endpoint(row_.path).fields.front();
  if (value_field.kind == ValueKind::Int) {
    if (const auto value = read_int(reply.text)) {
      st.WriteInt(value_field.key, *value);
      co_return;
    }
  } else if (const auto value = read_float(reply.text, decimal())) {
    st.WriteFloat(value_field.key, *value);
    co_return;
  }
  log(unreadable_line(row_.path, reply.text));
}

void register_downloads(Registry& registry) {
  register_rows(registry, std::make_index_sequence<kDownloads.size()>{});
}

}  // namespace homerig
