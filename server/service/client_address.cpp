/*
 * Turns a configured list of proxy addresses and networks into byte prefixes, and uses them to
 * decide which address a request counts as coming from. Parsing and matching read addresses
 * through the same normalising helper, so an IPv4 peer that shows up as mapped IPv6 still meets an
 * IPv4 entry. The client is found by walking the forwarded header leftwards while its entries
 * match the list. Parsing alone fills the list; the lookups only read it.
 */
#include "service/client_address.h"

#include <boost/asio/ip/address.hpp>
#include <charconv>

#include "wire/index.h"

namespace homerig {
namespace {

namespace ip = boost::asio::ip;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// An address as the server compares it: an IPv4 address mapped into IPv6 (a peer on a dual-stack
// listener) is its IPv4 address.
std::optional<ip::address> address_of(std::string_view text) {
  boost::system::error_code ec;
  auto address = ip::make_address(std::string(text), ec);
  if (ec) return std::nullopt;
  if (address.is_v6() && address.to_v6().is_v4_mapped()) {
    address = ip::make_address_v4(ip::v4_mapped, address.to_v6());
  }
  return address;
}

}  // namespace

std::optional<TrustedProxies> TrustedProxies::parse(std::string_view text, std::string& error) {
  TrustedProxies proxies;
  std::size_t start = 0;
  while (start <= text.size()) {
    // A comma and a blank each end an entry, so "a, b" gives an empty piece between them, skipped
    // below. After the last entry start is size + 1, which ends the loop.
    auto end = text.find_first_of(", ", start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view entry = text.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    const auto slash = entry.find('/');
    const auto address = address_of(entry.substr(0, slash));
    if (!address) {
      error = "'" + std::string(entry) + "' is not an IP address or network";
      return std::nullopt;
    }
    Network network;
    network.v6 = address->is_v6();
    // The full width is both the default and the upper bound. A mapped entry is IPv4 by now, so
    // its prefix counts out of 32.
    network.prefix = network.v6 ? 128 : 32;
    if (slash != std::string_view::npos) {
      const auto digits = entry.substr(slash + 1);
      int prefix = -1;
      const auto [at, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), prefix);
      if (ec != std::errc() || at != digits.data() + digits.size() || digits.empty() ||
          prefix < 0 || prefix > network.prefix) {
        error = "'" + std::string(entry) + "' has a bad prefix length";
        return std::nullopt;
      }
      network.prefix = prefix;
    }
    if (network.v6) {
      network.bytes = address->to_v6().to_bytes();
    } else {
      const auto four = address->to_v4().to_bytes();
      std::copy(four.begin(), four.end(), network.bytes.begin());
    }
    proxies.networks_.push_back(network);
  }
  return proxies;
}

bool TrustedProxies::trusts(std::string_view text) const {
  if (networks_.empty()) return false;
  const auto address = address_of(text);
  if (!address) return false;
  std::array<unsigned char, 16> bytes{};
  if (address->is_v6()) {
    bytes = address->to_v6().to_bytes();
  } else {
    const auto four = address->to_v4().to_bytes();
    std::copy(four.begin(), four.end(), bytes.begin());
  }
  for (const Network& n : networks_) {
    if (n.v6 != address->is_v6()) continue;
    bool inside = true;
    for (int bit = 0; bit < n.prefix && inside; bit += 8) {
      const int bits = std::min(8, n.prefix - bit);
      const auto mask = static_cast<unsigned char>(0xFF << (8 - bits));
      inside = (bytes[index_of(bit / 8)] & mask) == (n.bytes[index_of(bit / 8)] & mask);
    }
    if (inside) return true;
  }
  return false;
}

std::string TrustedProxies::client_address(std::string_view peer,
                                           std::string_view forwarded_for) const {
  if (!trusts(peer)) return std::string(peer);
  std::string client(peer);
  std::size_t end = forwarded_for.size();
  while (true) {
    const auto comma = forwarded_for.rfind(',', end == 0 ? 0 : end - 1);
    const std::size_t begin = comma == std::string_view::npos || comma >= end ? 0 : comma + 1;
    const auto entry = trimmed(forwarded_for.substr(begin, end - begin));
    const auto address = address_of(entry);
    if (!address) break;
    client = address->to_string();
    if (!trusts(client) || begin == 0) break;
    end = begin - 1;
  }
  return client;
}

}  // namespace homerig
