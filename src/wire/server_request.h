#pragma once
// One exchange with the game server and the outcome a request flow sees.

#include <cstdint>
#include <string>
#include <string_view>

#include "wire/form.h"

namespace homerig {

// The three error-line prefixes of request flows.
inline constexpr std::string_view kErrorPrefix = "Error: ";
inline constexpr std::string_view kRussianErrorPrefix = "Произошла ошибка: ";
inline constexpr std::string_view kFixedErrorPrefix = "Server request failed: ";

// The header that carries the per-install secret with every request.
inline constexpr std::string_view kInstallHeader = "X-Homerig-Install";

struct ServerRequest {
  std::string path;  // begins with '/', appended to server_base_url
  HttpMethod method = HttpMethod::Post;
  Form fields;  // wire order
};

// The POST to `path` whose one field is "code", the player's code.
ServerRequest code_request(std::string_view path, std::int32_t code);

// Exactly one outcome: a non-empty error text, or the reply text.
struct Reply {
  std::string error;
  std::string text;
  int status = 0;  // the HTTP status when an answer arrived, 0 when the transfer failed
  bool ok() const { return error.empty(); }
};

// The standard reason phrase of a status ("Not Found"), or "Error" for one we do not know.
std::string_view reason_phrase(int status);

}  // namespace homerig
