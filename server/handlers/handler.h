#pragma once
// What an endpoint handler gets and gives. Handlers are plain functions of the parsed form, the
// request's context and one storage transaction, so they are tested without sockets.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "storage/storage.h"
#include "wire/form.h"

namespace homerig {

struct RequestContext {
  std::string install;      // the install-secret header; empty when the request had none
  std::string peer;         // remote address, for logs and limits
  std::int64_t now = 0;     // unix seconds, handed in so tests choose the time
  std::int64_t micros = 0;  // the microseconds past `now` (0 to 999 999): transfer numbers
};

// status below 400 commits the transaction; 400 or more rolls it back, so a refused request
// changes nothing. The body of a refusal is a short reason for people reading logs; the game
// does not read it.
struct HandlerReply {
  int status = 200;
  std::string body;
  std::error_code storage_error;  // set with status 500 when the database failed
  std::string storage_detail;     // then the database's own message, for the log only
};

inline HandlerReply reply_text(std::string body) { return {200, std::move(body), {}, {}}; }
inline HandlerReply refuse(int status, std::string reason) {
  return {status, std::move(reason), {}, {}};
}

using Handler = std::function<HandlerReply(const Form&, const RequestContext&, StorageTx&)>;

// The first field of that name, or nullopt.
std::optional<std::string_view> field(const Form& form, std::string_view name);

}  // namespace homerig
