#include "admin/admin_service.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include "admin/admin_verbs.h"
#include "wire/form_codec.h"

namespace homerig {

namespace {

using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

Digest digest_of(std::string_view text) {
  Digest digest{};
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
  return digest;
}

}  // namespace

AdminService::AdminService(Storage& storage, const Metrics& metrics, const std::string& token,
                           LogSink log)
    : storage_(storage), health_(storage), metrics_(metrics), log_(std::move(log)) {
  set_token(token);
}

void AdminService::set_token(const std::string& token) {
  std::lock_guard lock(mutex_);
  expected_ = digest_of("Bearer " + token);
}

// The digests of the two texts are compared in constant time, so neither the answer time nor the
// length of what was sent tells anything about the token.
bool AdminService::authorised(const HttpIn& request) const {
  const Digest given = digest_of(request.authorization);
  std::lock_guard lock(mutex_);
  return CRYPTO_memcmp(given.data(), expected_.data(), given.size()) == 0;
}

HttpOut AdminService::handle(const HttpIn& request) {
  const std::string path = request.target.substr(0, request.target.find('?'));
  HttpOut out;
  if (!authorised(request)) {
    out = {401, "admin token required\n"};
  } else if (path == "/healthz" && request.method == "GET") {
    const auto error = health_.status();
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
      // A backup would be written where this process runs, at a path named over the network, and
      // would hold every request up for its duration.
      if (!words.empty() && words[0] == "backup") {
        out = {400,
               "backup runs from the command line on the database's machine: "
               "homerig-server admin --db URL backup FILE\n"};
      } else {
        const auto result = run_admin_verb(storage_, words);
        out = {result.ok ? 200 : 400, result.text};
      }
    }
  } else {
    out = {404, "unknown admin path\n"};
  }
  if (log_) {
    log_(out.status >= 500 ? LogLevel::Error : LogLevel::Info,
         "listener=admin method=" + printable(request.method, 8) + " path=" + printable(path, 64) +
             " status=" + std::to_string(out.status));
  }
  return out;
}

}  // namespace homerig
