/*
 * Builds the upload at call time by walking the endpoint's field table and turning each stored
 * value into text.
 */
#include "common/mirror_request.h"

#include "wire/value_text.h"

namespace homerig {

ServerRequest upload_request(const Endpoint& endpoint, const PrefStore& st, char decimal) {
  ServerRequest request{std::string(endpoint.path),
                        endpoint.method,
                        {fields::kCode.with(int_text(st.ReadInt(keys::kCode)))}};
  // Fields follow the code in table order. The field's kind picks both the store read and the text
  // form, so a new ValueKind needs its own case or its text stays empty.
  for (const WireField& field : endpoint.fields) {
    std::string text;
    switch (field.kind) {
      case ValueKind::Int:
        text = int_text(st.ReadInt(field.key));
        break;
      case ValueKind::Float:
        text = float_text(st.ReadFloat(field.key), decimal);
        break;
      case ValueKind::RoundedFloat:
        text = rounded_float_text(st.ReadFloat(field.key), decimal);
        break;
    }
    request.fields.push_back({std::string(field.wire), std::move(text)});
  }
  return request;
}

bool has_player_code(const PrefStore& store) { return store.ReadInt(keys::kCode) != 0; }

}  // namespace homerig
