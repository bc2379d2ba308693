/*
 * Turns one server reply into an optional integer, where nullopt covers both a failed request and
 * a reply that read_int rejects.
 */
#include "common/fetch_int.h"

#include "common/request_lines.h"
#include "platform/services.h"
#include "wire/value_text.h"

namespace homerig::detail {

// path_ is copied before post_ takes the request by move; members initialize in declaration order,
// so declaring post_ first would leave the path moved-from.
FetchIntAwaiter::FetchIntAwaiter(const Context& context, ServerRequest request,
                                 std::string_view error_prefix)
    : log_(context.log),
      path_(request.path),
      error_prefix_(error_prefix),
      post_(context.server, std::move(request)) {}

std::optional<std::int32_t> FetchIntAwaiter::await_resume() {
  const Reply reply = post_.await_resume();
  if (!reply.ok()) {
    if (log_) log_->line(error_line(error_prefix_, reply.error));
    return std::nullopt;
  }
  const auto value = read_int(reply.text);
  if (!value && log_) log_->line(unreadable_line(path_, reply.text));
  return value;
}

}  // namespace homerig::detail
