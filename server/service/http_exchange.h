#pragma once
// A request as the HTTP front hands it to a service, and the answer it writes back. Plain values:
// the services are tested with them, no socket involved.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace homerig {

struct HttpIn {
  std::string method;   // "POST", "GET", ...
  std::string target;   // path, maybe with a query
  std::string install;  // the install-secret header
  std::string body;
  std::string peer;             // remote address
  std::string authorization;    // the Authorization header, read by the admin listener only
  std::string forwarded_for;    // every X-Forwarded-For header, joined by commas in their order
  std::string accept_encoding;  // the Accept-Encoding header, read by the web root
  std::string if_none_match;    // the If-None-Match header, read by the web root and the console
  // Read by the operator's console only:
  std::string cookie;      // every Cookie header, joined by "; " in their order
  std::string csrf_token;  // the X-CSRF-Token header
};

struct HttpOut {
  int status = 200;
  std::string body;
  std::string content_type = "text/plain; charset=utf-8";
  // Further headers, written as they are (the web root's caching and encoding headers, the
  // console's cookie and page headers).
  std::vector<std::pair<std::string, std::string>> headers;
};

// Takes the answer to one request. A service calls it exactly once per request, from any thread:
// at once, or later from the thread that finished the request's work (a committed write). The
// connection stays open, and the request counts as in flight, until it is called.
using Respond = std::function<void(HttpOut)>;

// Where a parsed request becomes its answer: the one seam between the HTTP front and a service.
using RequestHandler = std::function<void(HttpIn, Respond)>;

// A handler whose every answer is ready at once.
inline RequestHandler answer_at_once(std::function<HttpOut(const HttpIn&)> answer) {
  return [answer = std::move(answer)](const HttpIn& in, const Respond& respond) {
    respond(answer(in));
  };
}

}  // namespace homerig
