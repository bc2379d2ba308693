/*
 * Tokens are hashed to SHA-256 digests before the lock is taken, so the mutex covers just the
 * comparison or swap of the digest and its generation.
 */
#include "admin/admin_token.h"

#include <openssl/crypto.h>
#include <openssl/sha.h>

namespace homerig {

AdminToken::Digest AdminToken::digest_of(std::string_view text) {
  Digest digest{};
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest.data());
  return digest;
}

bool AdminToken::matches(std::string_view text) const {
  const Digest given = digest_of(text);
  std::lock_guard lock(mutex_);
  return CRYPTO_memcmp(given.data(), digest_.data(), given.size()) == 0;
}

void AdminToken::set(std::string_view token) {
  const Digest digest = digest_of(token);
  std::lock_guard lock(mutex_);
  // Generation 0 means no token yet: the constructor's call stores and gives 1, repeating that
  // token keeps 1, another gives 2.
  if (generation_ > 0 && CRYPTO_memcmp(digest.data(), digest_.data(), digest.size()) == 0) return;
  digest_ = digest;
  ++generation_;
}

std::uint64_t AdminToken::generation() const {
  std::lock_guard lock(mutex_);
  return generation_;
}

}  // namespace homerig
