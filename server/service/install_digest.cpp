/*
 * Turns an install secret into its SHA-256 digest in lowercase hex, 64 characters long; an empty
 * secret gives an empty result, which no digest can equal.
 */
#include "service/install_digest.h"

#include <openssl/sha.h>

namespace homerig {

std::string install_digest(std::string_view secret) {
  if (secret.empty()) return {};
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), digest);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(std::size_t{2} * SHA256_DIGEST_LENGTH);
  for (unsigned char b : digest) {
    out += kHex[b >> 4];
    out += kHex[b & 0xF];
  }
  return out;
}

}  // namespace homerig
