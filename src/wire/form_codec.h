#pragma once
// application/x-www-form-urlencoded bodies: ordered fields in, ordered fields out.

#include <optional>
#include <string>
#include <string_view>

#include "wire/form.h"

namespace homerig {

// name=value pairs joined by '&' in list order; names and values UTF-8, percent-encoded except
// for unreserved characters (A-Z a-z 0-9 - _ . ~). An empty form gives an empty body.
std::string encode_form(const Form& fields);

// Percent-decoding of one component; '+' decodes to a blank. nullopt on a broken escape.
std::optional<std::string> decode_component(std::string_view text);

struct FormLimits {
  std::size_t max_fields = 64;
  std::size_t max_field_bytes = 4096;  // name or value, after decoding
};

// Parses a body into ordered fields. nullopt when a field is malformed or a limit is exceeded.
// "a=1&b" gives a="1", b=""; an empty body gives no fields.
std::optional<Form> decode_form(std::string_view body, const FormLimits& limits = {});

}  // namespace homerig
