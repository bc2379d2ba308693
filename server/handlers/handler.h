#pragma once
// What an endpoint handler gets and gives. Handlers are plain functions of the parsed form, the
// request's context and one storage transaction, so they are tested without sockets.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "storage/storage.h"
#include "wire/endpoints.h"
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

// A request's form as its handler reads it: through the fields its endpoint's row says the game
// sends (wire/endpoints.h). A field the row does not list reads as missing whatever the request
// carries, so no handler comes to depend on a field the game never writes; tests list such reads
// (record_reads) and fail on them. Each read gives the first field of that name.
class RequestForm {
 public:
  // `endpoint` and `form` must outlive the view.
  RequestForm(const Endpoint& endpoint, const Form& form) : endpoint_(endpoint), form_(form) {}

  const Endpoint& endpoint() const { return endpoint_; }

  std::optional<std::string_view> text(const RequestField& field) const;
  // An Int or Code field as an integer in its wire form (read_int_text), or nullopt when missing
  // or not one.
  std::optional<std::int32_t> integer(const RequestField& field) const;
  // An Int64 field as an integer in its wire form (read_int64_text), or nullopt.
  std::optional<std::int64_t> integer64(const RequestField& field) const;
  // A Code field as a player code: nullopt when missing or not a positive integer in its wire
  // form.
  std::optional<std::int32_t> code(const RequestField& field = fields::kCode) const;
  // One of the endpoint's mirrored fields (`fields` of its row).
  std::optional<std::string_view> mirrored(const WireField& field) const;

  // For tests: every field asked for from now on, listed by the row or not, is appended to
  // `reads`, which must outlive the view.
  void record_reads(std::vector<RequestField>* reads) { reads_ = reads; }

 private:
  std::optional<std::string_view> read(const RequestField& field) const;

  const Endpoint& endpoint_;
  const Form& form_;
  std::vector<RequestField>* reads_ = nullptr;
};

using Handler = std::function<HandlerReply(const RequestForm&, const RequestContext&, StorageTx&)>;

}  // namespace homerig
