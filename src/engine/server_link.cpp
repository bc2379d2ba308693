#include "engine/server_link.h"

#include "engine/settings.h"
#include "wire/assert.h"
#include "wire/endpoints.h"
#include "wire/form_codec.h"

namespace homerig {

Reply reply_from_http(const HttpResult& result) {
  if (!result.transport_error.empty()) return {result.transport_error, {}};
  // The phrase comes from our table, not from the server, so the logged text stays the same
  // whatever the server or a proxy in between writes after the code.
  if (result.status >= 400) {
    return {std::to_string(result.status) + " " + std::string(reason_phrase(result.status)),
            {},
            result.status};
  }
  return {{}, result.body, result.status};
}

ServerLink::ServerLink(HttpClient& http, const GameSettings& settings, std::string install_secret)
    : http_(http), settings_(settings), secret_(std::move(install_secret)) {}

void ServerLink::send(const ServerRequest& request, std::function<void(Reply)> done) {
  // The server reads the fields the endpoint table lists; a flow that writes others, or leaves
  // one out, would be answered as if the field were missing.
  if (const Endpoint* endpoint = find_endpoint(request.path)) {
    const auto mismatch = request_mismatch(*endpoint, request.fields);
    HOMERIG_ASSERT(!mismatch, mismatch ? *mismatch : std::string_view());
  }
  HttpRequest http;
  std::string base = settings_.get(SettingId::ServerBaseUrl);
  while (!base.empty() && base.back() == '/') base.pop_back();
  http.url = base + request.path;
  http.path = request.path;
  http.method = request.method;
  if (request.method == HttpMethod::Post) http.body = encode_form(request.fields);
  http.headers.emplace_back(std::string(kInstallHeader), secret_);
  ++sent_;
  http_.send(std::move(http), [done = std::move(done), weak = std::weak_ptr<ServerReach>(reach_)](
                                  const HttpResult& result) {
    if (auto reach = weak.lock()) {
      *reach = result.transport_error.empty() ? ServerReach::Answered : ServerReach::Unreachable;
    }
    done(reply_from_http(result));
  });
}

}  // namespace homerig
