#pragma once
// A request body as both ends see it: ordered name/value fields, and the two methods the game uses.

#include <string>
#include <vector>

namespace homerig {

enum class HttpMethod { Post, Get };

struct FormField {
  std::string name;
  std::string value;
  bool operator==(const FormField&) const = default;
};

// Fields in wire order; a name may repeat.
using Form = std::vector<FormField>;

}  // namespace homerig
