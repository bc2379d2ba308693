// The urlencoded form codec: the server decodes every body from the network with it, and the game
// encodes every request with it.
//
// The input is used twice: as a body to decode, and as a form to encode (one field per line,
// name and value split at the first tab).

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "wire/form_codec.h"

namespace homerig {
namespace {

constexpr FormLimits kUnlimited{1u << 20, 1u << 20};

bool is_wire_char(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '.' || c == '~' || c == '%' || c == '&' || c == '=';
}

void check_decoded(std::string_view body) {
  const FormLimits limits;
  const auto form = decode_form(body, limits);
  if (!form) return;
  FUZZ_CHECK(body.empty() == form->empty(), fuzz::quoted(body));
  FUZZ_CHECK(form->size() <= limits.max_fields, fuzz::quoted(body));
  for (const FormField& f : *form) {
    FUZZ_CHECK(!f.name.empty(), fuzz::quoted(body));
    FUZZ_CHECK(f.name.size() <= limits.max_field_bytes && f.value.size() <= limits.max_field_bytes,
               fuzz::quoted(body));
  }
  // Whatever the server accepted, written back out and read again, is the same ordered form.
  const std::string again = encode_form(*form);
  const auto reread = decode_form(again, limits);
  FUZZ_CHECK(reread && *reread == *form, fuzz::quoted(body) + " -> " + fuzz::quoted(again));
  // Limits only refuse; they never change what a field holds.
  const auto unlimited = decode_form(body, kUnlimited);
  FUZZ_CHECK(unlimited && *unlimited == *form, fuzz::quoted(body));
}

Form form_from_lines(std::string_view text) {
  Form form;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const auto tab = line.find('\t');
    FormField field{std::string(line.substr(0, tab)), tab == std::string_view::npos
                                                          ? std::string()
                                                          : std::string(line.substr(tab + 1))};
    // The game never sends a nameless field, and the decoder refuses one on purpose.
    if (!field.name.empty()) form.push_back(std::move(field));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return form;
}

void check_encoded(std::string_view text) {
  const Form form = form_from_lines(text);
  const std::string body = encode_form(form);
  for (const char c : body) FUZZ_CHECK(is_wire_char(c), fuzz::quoted(body));
  const auto decoded = decode_form(body, kUnlimited);
  FUZZ_CHECK(decoded && *decoded == form, fuzz::quoted(text) + " -> " + fuzz::quoted(body));
  // Each component alone decodes back too ("<name>=" is a one-field form with an empty value).
  for (const FormField& f : form) {
    const std::string encoded = encode_form({{f.name, ""}});
    const auto name = decode_component(std::string_view(encoded).substr(0, encoded.size() - 1));
    FUZZ_CHECK(name && *name == f.name, fuzz::quoted(f.name));
  }
}

}  // namespace
}  // namespace homerig

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  homerig::check_decoded(input);
  homerig::check_encoded(input);
  return 0;
}
