/*
 * Turns ordered fields into a form body and back. Encoding escapes bytes one at a time, so UTF-8
 * text passes through without being parsed as characters. Decoding splits the raw body first and
 * unescapes each piece afterwards, and one bad field rejects the whole body, so a caller never
 * gets a partial form.
 */
#include "wire/form_codec.h"

#include <utility>

namespace homerig {
namespace {

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~';
}

void append_encoded(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xC3 is negative, and its shifted value would index
    // before kHex.
    const auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::string encode_form(const Form& fields) {
  std::string body;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FormField& field = fields[i];
    if (i > 0) body.push_back('&');
    append_encoded(body, field.name);
    body.push_back('=');
    append_encoded(body, field.value);
  }
  return body;
}

std::optional<std::string> decode_component(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out.push_back(' ');
    } else if (c == '%') {
      // Both digits must exist: "%4" at the end fails here, while in "a%41" i is 1 and 3 < 4
      // passes.
      if (i + 2 >= text.size()) return std::nullopt;
      const int high = hex_value(text[i + 1]);
      const int low = hex_value(text[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      out.push_back(static_cast<char>(high * 16 + low));
      i += 2;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::optional<Form> decode_form(std::string_view body, const FormLimits& limits) {
  Form fields;
  if (body.empty()) return fields;
  while (true) {
    // Checked before parsing, so with the default limit a body of 64 fields passes and a 65th
    // fails.
    if (fields.size() == limits.max_fields) return std::nullopt;
    const auto cut = body.find('&');
    const std::string_view pair = body.substr(0, cut);
    // A field needs a name; "&&" or a leading '=' is not something our encoder writes.
    const auto equals = pair.find('=');
    // Without '=', equals is npos and the whole pair becomes the name.
    const std::string_view name = pair.substr(0, equals);
    if (name.empty()) return std::nullopt;
    auto decoded_name = decode_component(name);
    auto decoded_value = decode_component(
        equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1));
    if (!decoded_name || !decoded_value) return std::nullopt;
    if (decoded_name->size() > limits.max_field_bytes ||
        decoded_value->size() > limits.max_field_bytes) {
      return std::nullopt;
    }
    fields.push_back({std::move(*decoded_name), std::move(*decoded_value)});
    if (cut == std::string_view::npos) break;
    // After a trailing '&' the body is empty, and the next round refuses it for its empty name.
    body.remove_prefix(cut + 1);
  }
  return fields;
}

}  // namespace homerig
