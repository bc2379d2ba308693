#pragma once
// The message of a mirror upload built from the store.

#include "engine/pref_store.h"
#include "wire/endpoints.h"
#include "wire/server_request.h"

namespace homerig {

// "code", then each field of the endpoint with its store key's value as it is now, in the field's
// value kind. Only for endpoints whose fields are store keys.
ServerRequest upload_request(const Endpoint& endpoint, const PrefStore& store, char decimal);

}  // namespace homerig
