#include "admin/admin_service.h"

#include "admin/admin_verbs.h"
#include "wire/form_codec.h"

namespace homerig {

AdminService::AdminService(Storage& storage, const Metrics& metrics, std::string token, LogSink log)
    : storage_(storage), metrics_(metrics), expected_("Bearer " + token), log_(std::move(log)) {}

// Compares every byte whatever the first mismatch, so the answer time tells nothing.
bool AdminService::authorised(const HttpIn& request) const {
  const std::string& given = request.authorization;
  unsigned diff = given.size() == expected_.size() ? 0 : 1;
  for (std::size_t i = 0; i < expected_.size(); ++i) {
    diff |= static_cast<unsigned char>(expected_[i]) ^
            static_cast<unsigned char>(i < given.size() ? given[i] : 0);
  }
  return diff == 0;
}

HttpOut AdminService::handle(const HttpIn& request) {
  const std::string path = request.target.substr(0, request.target.find('?'));
  HttpOut out;
  if (!authorised(request)) {
    out = {401, "admin token required\n"};
  } else if (path == "/healthz" && request.method == "GET") {
    const auto error = storage_.transact(TxMode::Read, [](StorageTx& tx) {
      tx.setting("health");
      return true;
    });
    out = error ? HttpOut{503, "storage: " + error.message() + "\n"} : HttpOut{200, "ok\n"};
  } else if (path == "/metrics" && request.method == "GET") {
    out = {200, metrics_.prometheus_text(), "text/plain; version=0.0.4"};
  } else if (path == "/admin" && request.method == "POST") {
    const auto form = decode_form(request.body);
    if (!form) {
      out = {400, "malformed form\n"};
    } else {
      std::vector<std::string> words;
      for (const auto& f : *form) {
        if (f.name == "arg") words.push_back(f.value);
      }
      const auto result = run_admin_verb(storage_, words);
      out = {result.ok ? 200 : 400, result.text};
    }
  } else {
    out = {404, "unknown admin path\n"};
  }
  if (log_) {
    log_("admin method=" + request.method.substr(0, 8) + " path=" + path.substr(0, 64) +
         " status=" + std::to_string(out.status));
  }
  return out;
}

}  // namespace homerig
