/*
 * Plays the server's part by matching requests with outcomes by path, whichever comes first. A
 * request without an outcome waits in open_, and an outcome without a request waits in future_.
 * Once the two meet, the request's index goes into ready_, and poll() runs the callbacks in that
 * order. sent_ keeps every request for later checks and is never shortened, so its indices stay
 * valid.
 */
#include "platform/headless/scripted_http.h"

#include <algorithm>

#include "wire/form_codec.h"

namespace homerig {

void ScriptedHttp::send(HttpRequest request, Done done) {
  Sent s;
  s.path = request.path;
  s.method = request.method;
  s.body = request.body;
  // A body that does not decode gives an empty form; the raw text stays in s.body.
  s.fields = decode_form(request.body, FormLimits{100000, 1 << 20}).value_or(Form{});
  s.headers = request.headers;
  sent_.push_back(std::move(s));
  Entry e{sent_.size() - 1, std::move(done), std::nullopt};
  auto it = std::find_if(future_.begin(), future_.end(),
                         [&](const auto& f) { return f.first == request.path; });
  if (it != future_.end()) {
    e.outcome = std::move(it->second);
    future_.erase(it);
    ready_.push_back(e.sent_index);
  }
  open_.push_back(std::move(e));
}

void ScriptedHttp::assign(std::string_view path, HttpResult outcome) {
  for (Entry& e : open_) {
    // Entries that already have an outcome are passed over, so two replies before a poll go to two
    // different requests.
    if (!e.outcome && sent_[e.sent_index].path == path) {
      e.outcome = std::move(outcome);
      ready_.push_back(e.sent_index);
      return;
    }
  }
  future_.emplace_back(std::string(path), std::move(outcome));
}

void ScriptedHttp::reply(std::string_view path, std::string body, int status) {
  HttpResult r;
  r.status = status;
  r.body = std::move(body);
  assign(path, std::move(r));
}

void ScriptedHttp::fail(std::string_view path, std::string error) {
  HttpResult r;
  r.transport_error = std::move(error);
  assign(path, std::move(r));
}

void ScriptedHttp::poll() {
  // Take the due completions out first: a callback may send new requests.
  std::vector<std::pair<Done, HttpResult>> due;
  for (std::size_t index : ready_) {
    auto it = std::find_if(open_.begin(), open_.end(),
                           [&](const Entry& e) { return e.sent_index == index; });
    if (it == open_.end()) continue;
    due.emplace_back(std::move(it->done), std::move(*it->outcome));
    open_.erase(it);
  }
  // Cleared before the callbacks run: a request sent from one of them may find its outcome in
  // future_ and must stay queued for the next poll.
  ready_.clear();
  for (auto& [done, result] : due) done(std::move(result));
}

// The pointer refers into sent_, so it holds only until the next send().
const ScriptedHttp::Sent* ScriptedHttp::take_unchecked(std::string_view path) {
  for (Sent& s : sent_) {
    if (!s.checked && s.path == path) {
      s.checked = true;
      return &s;
    }
  }
  return nullptr;
}

std::size_t ScriptedHttp::pending() const { return open_.size(); }

}  // namespace homerig
