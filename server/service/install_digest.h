#pragma once
// The server keeps only a digest of each install secret: a copy of the database does not hand out
// the secrets that let anyone write as those players.

#include <string>
#include <string_view>

namespace homerig {

// Lower-case hex SHA-256 of the secret; the empty text stays empty (no secret sent).
std::string install_digest(std::string_view secret);

}  // namespace homerig
