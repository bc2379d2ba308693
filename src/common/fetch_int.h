#pragma once
// The request flows that ask the server for one number:
//
//   const auto value = co_await fetch_int(ctx(), code_request(path, code), kErrorPrefix);
//   if (!value) co_return;
//
// A failed request leaves the prefix and the error in the debug log, a reply that is not an
// integer (read_int) the unreadable line of its path; both give nullopt, and the flow writes
// nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/context.h"
#include "wire/server_request.h"

namespace homerig {
namespace detail {

class FetchIntAwaiter {
 public:
  FetchIntAwaiter(const Context& context, ServerRequest request, std::string_view error_prefix);
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle) { post_.await_suspend(handle); }
  std::optional<std::int32_t> await_resume();

 private:
  DebugLog* log_;
  std::string path_;
  std::string_view error_prefix_;
  PostAwaiter post_;
};

}  // namespace detail

// `error_prefix` must outlive the flow (the prefixes of server_request.h do).
inline detail::FetchIntAwaiter fetch_int(const Context& context, ServerRequest request,
                                         std::string_view error_prefix) {
  return detail::FetchIntAwaiter(context, std::move(request), error_prefix);
}

}  // namespace homerig
