#pragma once
// A request as the HTTP front hands it to a service, and the answer it writes back. Plain values:
// the services are tested with them, no socket involved.

#include <string>

namespace homerig {

struct HttpIn {
  std::string method;   // "POST", "GET", ...
  std::string target;   // path, maybe with a query
  std::string install;  // the install-secret header
  std::string body;
  std::string peer;           // remote address
  std::string authorization;  // the Authorization header, read by the admin listener only
  std::string forwarded_for;  // every X-Forwarded-For header, joined by commas in their order
};

struct HttpOut {
  int status = 200;
  std::string body;
  std::string content_type = "text/plain; charset=utf-8";
};

}  // namespace homerig
