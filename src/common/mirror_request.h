#pragma once
// The message of a mirror upload built from the store.

#include "engine/pref_store.h"
#include "wire/endpoints.h"
#include "wire/server_request.h"

namespace homerig {

// "code", then each field of the endpoint with its store key's value as it is now, in the field's
// value kind. Only for endpoints whose fields are store keys.
ServerRequest upload_request(const Endpoint& endpoint, const PrefStore& store, char decimal);

// Whether the player has a code the server mirrors under. Until the start screen draws one (on
// the first launch's tour, say) there is no mirror to upload to: the server would refuse every
// message.
bool has_player_code(const PrefStore& store);

}  // namespace homerig
