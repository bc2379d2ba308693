#pragma once
// The endpoint table: path -> method, transaction mode and handler.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "handlers/handler.h"

namespace homerig {

struct Route {
  const Endpoint* endpoint = nullptr;  // its row of the endpoint table
  std::string path;
  HttpMethod method = HttpMethod::Post;
  TxMode mode = TxMode::Read;  // Write for every route that may change something
  Handler handler;
};

// Built once at start-up and read-only afterwards, so threads may share it.
class Router {
 public:
  Router();
  const Route* find(std::string_view path) const;
  std::span<const Route> routes() const { return routes_; }

 private:
  std::vector<Route> routes_;
  std::unordered_map<std::string_view, std::size_t> index_;
};

// Runs the handler in one transaction: a reply of 400 or more rolls back, a database failure
// gives 500 and changes nothing. Waits for dispatch_async below.
HandlerReply dispatch(const Route& route, const Form& form, const RequestContext& context,
                      Storage& storage);

// The same through Storage::transact_async: done gets the reply once the transaction is
// committed or rolled back, on the thread that finished it.
void dispatch_async(const Route& route, Form form, RequestContext context, Storage& storage,
                    std::function<void(HandlerReply)> done);

}  // namespace homerig
