// The company's request flows. Every one logs a failed request as "Произошла ошибка: " and the
// error and does nothing else; none of them reads or writes the dollar balance.

#include "common/fetch_int.h"
#include "common/request_lines.h"
#include "company/business.h"
#include "engine/pref_store.h"
#include "wire/endpoints.h"
#include "wire/index.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

// The server's answer to a name check when another company holds the name, exactly.
constexpr std::string_view kNameTaken = "True";

// Requests are made outside the coroutines: GCC 12 cannot keep a braced list of literal field
// names in a coroutine frame.
ServerRequest company_request(std::string_view path, std::int32_t code, const RequestField& field,
                              std::int32_t value) {
  ServerRequest request = code_request(path, code);
  request.fields.push_back(field.with(int_text(value)));
  return request;
}

ServerRequest name_check(const std::string& name) {
  return {std::string(paths::kCompanyTaken), HttpMethod::Post, {fields::kName.with(name)}};
}

ServerRequest registration(std::int32_t code, std::int32_t logo, const std::string& name) {
  ServerRequest request = company_request(paths::kGetHouseBalance, code, fields::kLogo, logo);
  request.fields.push_back(fields::kCompanyName.with(name));
  return request;
}

}  // namespace

std::int32_t Business::read_code() {
  code = store().ReadInt(keys::kCode);
  return code;
}

Flow Business::Status_get() {
  const auto value = co_await fetch_int(ctx(), code_request(paths::kCompanyStatus, read_code()),
                                        kRussianErrorPrefix);
  if (!value) co_return;
  status = *value;
  store().WriteInt(keys::kStatus, status);
  route(status);
}

Flow Business::Checks() {
  Reply reply = co_await post(name_check(store().ReadString(keys::kCompanyName)));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  if (token_is(reply.text, kNameTaken)) {
    text.set_text("This name is already exsisted");
    co_return;
  }
  start(Send());
}

Flow Business::Send() {
  const PrefStore& st = store();
  Reply reply = co_await post(
      registration(read_code(), st.ReadInt(keys::kLogo), st.ReadString(keys::kCompanyName)));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  // Any answer below 400 is the registration: the router leads home from now on.
  store().WriteInt(keys::kStatus, 1);
  open_screen(scene_1);
}

Flow Business::Capital_get() {
  Reply reply = co_await post(company_request(paths::kCompanyCapital, read_code(), fields::kCapital,
                                              store().ReadInt(keys::kCapital)));
  if (!reply.ok()) log(error_line(kRussianErrorPrefix, reply.error));
}

Flow Business::Place_get(int place) {
  Reply reply = co_await post(
      company_request(paths::kCompanyPlace, read_code(), fields::kCompanyPlace, place));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  store().WriteString(keys::kCompanyPlaces[place - 1], reply.text);
  places[index_of(place - 1)].set_text(reply.text);
}

// Not inside the coroutine: GCC 12 destroys a temporary of a ?: operand in a co_await twice.
ServerRequest Business::int_request(std::string_view path, bool with_worker) {
  if (with_worker) return company_request(path, read_code(), fields::kWorker, worker);
  return code_request(path, read_code());
}

Flow Business::Int_get(std::string_view path, std::string_view key, const TextRef* label,
                       bool with_worker) {
  const auto value = co_await fetch_int(ctx(), int_request(path, with_worker), kRussianErrorPrefix);
  if (!value) co_return;
  store().WriteInt(key, *value);
  if (label) label->set_text(int_text(*value));
}

}  // namespace homerig
