/*
 * Hands requests to the page's JavaScript and brings the answers back to the frame loop. `send`
 * files the callback under a fresh id, `homerig_fetch_done` queues the result under that id, and
 * `poll` pairs the two and runs the callback. The exported function finds the client through one
 * global pointer, so the client constructed last receives the answers.
 */
#include "web/fetch_http_client.h"

#include <emscripten/emscripten.h>

#include "web/browser_calls.h"

namespace homerig {
namespace {

FetchHttpClient* g_client = nullptr;

// The headers as a JSON object of texts, the form fetch() takes them in.
std::string headers_json(const std::vector<std::pair<std::string, std::string>>& headers) {
  std::string out = "{";
  const auto quoted = [&out](const std::string& text) {
    out += '"';
    for (const char c : text) {
      if (c == '"' || c == '\\') {
        out += '\\';
        out += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        static const char* kHex = "0123456789abcdef";
        out += "\\u00";
        out += kHex[(c >> 4) & 0xf];
        out += kHex[c & 0xf];
      } else {
        out += c;
      }
    }
    out += '"';
  };
  bool first = true;
  for (const auto& [name, value] : headers) {
    if (!first) out += ',';
    first = false;
    quoted(name);
    out += ':';
    quoted(value);
  }
  return out + "}";
}

}  // namespace

FetchHttpClient::FetchHttpClient() { g_client = this; }

FetchHttpClient::~FetchHttpClient() {
  // A newer client may have taken the pointer over and must keep it.
  if (g_client == this) g_client = nullptr;
}

void FetchHttpClient::send(HttpRequest request, Done done) {
  const int id = next_id_++;
  waiting_.emplace(id, std::move(done));
  auto headers = request.headers;
  if (request.method == HttpMethod::Post) {
    headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  }
  homerig_fetch(id, request.method == HttpMethod::Get ? "GET" : "POST", request.url.c_str(),
                request.body.c_str(), headers_json(headers).c_str());
}

void FetchHttpClient::finished(int id, HttpResult result) {
  finished_.emplace_back(id, std::move(result));
}

void FetchHttpClient::poll() {
  if (finished_.empty()) return;
  // Callbacks run over a separate list, so results queued meanwhile wait for the next poll.
  auto ready = std::move(finished_);
  finished_.clear();
  for (auto& [id, result] : ready) {
    const auto it = waiting_.find(id);
    if (it == waiting_.end()) continue;
    Done done = std::move(it->second);
    // Erased before the call: the callback may send again, and an insertion can invalidate `it`.
    waiting_.erase(it);
    done(std::move(result));
  }
}

}  // namespace homerig

extern "C" EMSCRIPTEN_KEEPALIVE void homerig_fetch_done(int id, int status, const char* reason,
                                                        const char* body, const char* error) {
  if (homerig::g_client == nullptr) return;
  homerig::HttpResult result;
  result.status = status;
  result.reason = reason;
  result.body = body;
  result.transport_error = error;
  // Status 0 without a reason still has to read as a failure.
  if (status == 0 && result.transport_error.empty()) result.transport_error = "no answer";
  homerig::g_client->finished(id, std::move(result));
}
