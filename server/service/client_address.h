#pragma once
// Whose request it is, behind a load balancer: the balancer connects to the server and names the
// client in a header of its own. The header is believed only from a peer the operator trusts, and
// only as far back as the chain of trusted proxies goes; anyone else can write it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace homerig {

// The header the balancer adds; each proxy on the way appends the address it got the request
// from, so the rightmost entry is the one the nearest proxy saw.
inline constexpr std::string_view kForwardedForHeader = "X-Forwarded-For";

class TrustedProxies {
 public:
  // A list of addresses and networks, separated by commas and blanks ("127.0.0.1, 10.0.0.0/8,
  // ::1, fd00::/8"); the empty text trusts nobody. nullopt with `error` set when an entry is not
  // an IPv4 or IPv6 address with an optional prefix length in range.
  static std::optional<TrustedProxies> parse(std::string_view text, std::string& error);

  bool empty() const { return networks_.empty(); }
  bool trusts(std::string_view address) const;

  // The client of a request from `peer` that carried `forwarded_for` (the header's values, joined
  // by commas): the peer itself unless it is trusted; else, walking the header from its right
  // end, the first address that is not a trusted proxy. When every address in the header is
  // trusted, the leftmost; an entry that is not an address ends the walk at the one to its right.
  std::string client_address(std::string_view peer, std::string_view forwarded_for) const;

 private:
  struct Network {
    std::array<unsigned char, 16> bytes{};  // an IPv4 network in the first four
    bool v6 = false;
    int prefix = 0;
  };
  std::vector<Network> networks_;
};

}  // namespace homerig
