/*
 * Reads an object's text, or a static empty string when unbound.
 */
#include "engine/object_ref.h"

namespace homerig {

const std::string& ObjectRef::text() const {
  static const std::string empty;
  return object_ ? object_->text() : empty;
}

}  // namespace homerig
