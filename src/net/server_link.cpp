/*
 * Turns a game request into an HTTP request carrying the install secret in a header, and hands the
 * converted result to the caller's callback. Fields travel only with a POST.
 */
#include "net/server_link.h"

#include "net/form_codec.h"
#include "platform/settings.h"

namespace homerig {

ServerLink::ServerLink(HttpClient& http, const Settings& settings, std::string install_secret)
    : http_(http), settings_(settings), secret_(std::move(install_secret)) {}

void ServerLink::send(const ServerRequest& request, std::function<void(Reply)> done) {
  HttpRequest http;
  // All trailing slashes go: "base//" with the path "/x" gives "base/x".
  std::string base = settings_.get("server_base_url");
  while (!base.empty() && base.back() == '/') base.pop_back();
  http.url = base + request.path;
  http.path = request.path;
  http.method = request.method;
  if (request.method == HttpMethod::Post) http.body = encode_form(request.fields);
  http.headers.emplace_back(std::string(kInstallHeader), secret_);
  ++sent_;
  http_.send(std::move(http), [done = std::move(done)](HttpResult result) {
    done(reply_from_http(result));
  });
}

}  // namespace homerig
