// Whose request it is behind a balancer: X-Forwarded-For is believed only from trusted proxies,
// and only as far back as the chain of trusted proxies goes.
#include "service/client_address.h"

#include <gtest/gtest.h>

#include "open_storage.h"
#include "service/game_service.h"

namespace homerig {
namespace {

TrustedProxies proxies(std::string_view text) {
  std::string error;
  auto parsed = TrustedProxies::parse(text, error);
  EXPECT_TRUE(parsed.has_value()) << error;
  return parsed.value_or(TrustedProxies{});
}

TEST(TrustedProxies, ClientIsTheFirstUntrustedAddressFromTheRight) {
  const auto trusted = proxies("10.0.0.0/8, 127.0.0.1 ::1,fd00::/8");
  struct Case {
    const char* peer;
    const char* forwarded_for;
    const char* client;
  };
  for (const Case& c : {
           Case{"203.0.113.5", "198.51.100.7", "203.0.113.5"},  // not a proxy: header ignored
           Case{"10.0.0.2", "198.51.100.7", "198.51.100.7"},
           Case{"10.0.0.2", "6.6.6.6, 198.51.100.7", "198.51.100.7"},  // a forged entry to the left
           Case{"10.0.0.2", "198.51.100.7, 10.9.9.9", "198.51.100.7"},  // two proxies on the way
           Case{"10.0.0.2", "198.51.100.7,10.9.9.9,127.0.0.1", "198.51.100.7"},
           Case{"10.0.0.2", "10.0.0.3, 10.0.0.4", "10.0.0.3"},  // all proxies: the farthest
           Case{"10.0.0.2", "", "10.0.0.2"}, Case{"10.0.0.2", "junk", "10.0.0.2"},
           Case{"10.0.0.2", "junk, 198.51.100.7", "198.51.100.7"},
           Case{"10.0.0.2", "198.51.100.7, junk", "10.0.0.2"},     // the nearest proxy's word only
           Case{"10.0.0.2", "198.51.100.7:4711", "10.0.0.2"},      // an address with a port is none
           Case{"::ffff:10.0.0.2", "2001:db8::1", "2001:db8::1"},  // IPv4 on a dual-stack socket
           Case{"::1", " 198.51.100.7 ", "198.51.100.7"},
           Case{"fd12::3", "2001:db8::2, fd00::9", "2001:db8::2"},
           Case{"11.0.0.1", "198.51.100.7", "11.0.0.1"},  // just outside 10.0.0.0/8
       }) {
    EXPECT_EQ(trusted.client_address(c.peer, c.forwarded_for), c.client)
        << c.peer << " with \"" << c.forwarded_for << "\"";
  }
  EXPECT_EQ(TrustedProxies{}.client_address("127.0.0.1", "198.51.100.7"), "127.0.0.1");
}

TEST(TrustedProxies, NetworksMatchByTheirPrefixOnly) {
  const auto trusted = proxies("192.168.4.0/22 2001:db8:ab00::/40 0.0.0.0/32");
  for (const char* in : {"192.168.4.0", "192.168.7.255", "2001:db8:abff::1", "0.0.0.0"}) {
    EXPECT_TRUE(trusted.trusts(in)) << in;
  }
  for (const char* out : {"192.168.8.0", "192.168.3.255", "2001:db8:ac00::1", "0.0.0.1", "x", ""}) {
    EXPECT_FALSE(trusted.trusts(out)) << out;
  }
  EXPECT_TRUE(proxies("0.0.0.0/0").trusts("8.8.8.8"));
  EXPECT_FALSE(proxies("0.0.0.0/0").trusts("::1"));  // an IPv4 network holds no IPv6 address
}

TEST(TrustedProxies, ListsThatAreNoneAreRefused) {
  for (const char* bad : {"localhost", "10.0.0.0/33", "::1/129", "10.0.0.0/", "10.0.0.0/-1",
                          "10.0.0.0/8x", "10.0.0.256", "[::1]"}) {
    std::string error;
    EXPECT_FALSE(TrustedProxies::parse(bad, error).has_value()) << bad;
    EXPECT_NE(error.find(bad), std::string::npos) << error;
  }
  std::string error;
  EXPECT_TRUE(TrustedProxies::parse("", error).value().empty());
  EXPECT_TRUE(TrustedProxies::parse(" , ", error).value().empty());
}

// Behind a balancer the per-address limit and the log see the players, not the balancer.
TEST(TrustedProxies, TheRateLimitAndTheLogSeeTheClient) {
  std::string error;
  auto storage = open_storage("sqlite::memory:", error);
  GameLimits limits{32, 1024, 0, 0, 0.001, 2};
  Metrics metrics;
  std::vector<std::string> log;
  GameService service(*storage, limits, metrics,
                      [&](LogLevel, std::string_view line) { log.emplace_back(line); });
  service.set_trusted_proxies(proxies("10.0.0.1"));
  const auto via_balancer = [&](const std::string& client) {
    return service.handle({"GET", "/OpenAd.php", "", "", "10.0.0.1", "", client}).status;
  };
  EXPECT_EQ(via_balancer("198.51.100.7"), 200);
  EXPECT_EQ(via_balancer("198.51.100.7"), 200);
  EXPECT_EQ(via_balancer("198.51.100.7"), 429);  // this player is over the limit
  EXPECT_EQ(via_balancer("198.51.100.8"), 200);  // the next one is not
  EXPECT_NE(log.back().find("peer=198.51.100.8"), std::string::npos) << log.back();
  // Straight from a player, the header is the player's own and changes nothing.
  EXPECT_EQ(
      service.handle({"GET", "/OpenAd.php", "", "", "203.0.113.9", "", "198.51.100.9"}).status,
      200);
  EXPECT_NE(log.back().find("peer=203.0.113.9"), std::string::npos) << log.back();
}

}  // namespace
}  // namespace homerig
