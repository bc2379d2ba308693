// homerig-loadgen: N simulated players against a homerig-server on loopback, each request on a
// fresh TCP connection as the game makes them. Reports requests per second, latency percentiles
// and errors.

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "request_mix.h"
#include "wire/server_request.h"

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

namespace homerig {
namespace {

// What one I/O thread measured; merged at the end.
struct Tally {
  // One entry per request, failed ones included, so its size is also the number of requests.
  std::vector<double> latencies_ms;
  std::uint64_t transport_errors = 0;
  // Requests by HTTP status; transport failures are counted above and have no entry here.
  std::map<int, std::uint64_t> statuses;
};

// Shared read-only by all players on all threads; main() keeps it alive until the threads are
// joined.
struct Run {
  tcp::endpoint target;
  Clock::time_point stop;
};

// One request on its own connection; returns the HTTP status, or 0 on a transport failure.
net::awaitable<int> exchange(const Run& run, const SimPlayer& player, const MixRequest& request) {
  try {
    beast::tcp_stream stream(co_await net::this_coro::executor);
    // One deadline covers connecting, writing and reading together, as it is not renewed between
    // them. When it passes, the pending operation throws and the request counts as a transport
    // failure.
    stream.expires_after(std::chrono::seconds(10));
    co_await stream.async_connect(run.target, net::use_awaitable);
    // Any method other than GET goes out as POST; 11 means HTTP/1.1.
    http::request<http::string_body> req(
        request.method == "GET" ? http::verb::get : http::verb::post, request.path, 11);
    req.set(http::field::host, "127.0.0.1");
    req.set(kInstallHeader, player.install);
    req.keep_alive(false);
    if (request.method != "GET") {
      req.set(http::field::content_type, "application/x-www-form-urlencoded");
      req.body() = request.body;
    }
    // Sets Content-Length from the body, so it has to come after the body is filled in.
    req.prepare_payload();
    co_await http::async_write(stream, req, net::use_awaitable);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    co_await http::async_read(stream, buffer, res, net::use_awaitable);
    beast::error_code ec;
    // The answer is already complete, so an error here, such as the server having closed first, is
    // dropped rather than counted as a failure.
    stream.socket().shutdown(tcp::socket::shutdown_both, ec);
    co_return static_cast<int>(res.result_int());
  } catch (const boost::system::system_error&) {
    co_return 0;
  }
}

// The latency runs from before the connection is opened until the whole response is read. Failures
// are included: a request that times out adds about 10 000 ms.
net::awaitable<void> timed(const Run& run, SimPlayer& player, const MixRequest& request,
                           Tally& tally) {
  const auto start = Clock::now();
  const int status = co_await exchange(run, player, request);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  tally.latencies_ms.push_back(ms);
  if (status == 0) {
    ++tally.transport_errors;
  } else {
    ++tally.statuses[status];
  }
}

// The player is taken by value so that it lives in the coroutine's frame, while run and tally must
// outlive it. Requests go strictly one after another, and a failed one does not stop the player.
net::awaitable<void> play(const Run& run, SimPlayer player, Tally& tally) {
  for (const auto& request : player.registration) {
    if (Clock::now() >= run.stop) co_return;
    co_await timed(run, player, request, tally);
  }
  // The schedule counts from the end of registration, not from the start of the run.
  const auto origin = Clock::now();
  net::steady_timer timer(co_await net::this_coro::executor);
  while (true) {
    // The entry due soonest, the first one on a tie. It is used unchecked, so a player needs at
    // least one periodic request.
    auto next = std::min_element(player.periodic.begin(), player.periodic.end(),
                                 [](const auto& a, const auto& b) { return a.next < b.next; });
    const auto due = origin + std::chrono::duration_cast<Clock::duration>(
                                  std::chrono::duration<double>(next->next));
    // Tested before waiting, so nothing starts that is due after the stop. A request already under
    // way still finishes, within its 10 s.
    if (due >= run.stop) co_return;
    timer.expires_at(due);
    co_await timer.async_wait(net::use_awaitable);
    // Counted from the planned time, not from now, so a late player catches up. With a period of 2
    // s, a request due at 4 s and answered at 9 s leaves the next due at 6 s, and it is sent at
    // once.
    next->next += next->period;
    const MixRequest request = next->build(player);
    co_await timed(run, player, request, tally);
  }
}

bool is_loopback(const net::ip::address& address) {
  return address.is_loopback() || (address.is_v4() && (address.to_v4().to_uint() >> 24) == 127);
}

// Picks the nearest sample without interpolating; the input must be in ascending order and p from
// 0 to 1. For 200 samples, p = 0.99 gives 0.99 * 199 = 197.01, hence index 197.
double percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  const auto index =
      static_cast<std::size_t>(std::llround(p * static_cast<double>(sorted.size() - 1)));
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace
}  // namespace homerig

int main(int argc, char** argv) {
  CLI::App app{"homerig-loadgen: simulated players against a homerig-server on loopback"};
  std::string target = "127.0.0.1:8080";
  int players = 100;
  double duration = 10;
  int threads = 4;
  // Taken from the clock unless --seed is given, so repeating a run needs the option.
  std::uint32_t seed = static_cast<std::uint32_t>(std::time(nullptr));
  app.add_option("--target", target, "server address, HOST:PORT (loopback only)");
  app.add_option("--players", players, "simulated players")->check(CLI::Range(1, 20000));
  app.add_option("--duration", duration, "seconds to run")->check(CLI::Range(1.0, 600.0));
  app.add_option("--threads", threads, "I/O threads")->check(CLI::Range(1, 64));
  app.add_option("--seed", seed, "seed of player codes and schedules");
  CLI11_PARSE(app, argc, argv);

  // The last colon separates the port, so ::1:8080 is read as ::1 and 8080. Host names such as
  // localhost are refused, since make_address parses addresses and looks nothing up.
  const auto colon = target.rfind(':');
  boost::system::error_code ec;
  const auto address =
      net::ip::make_address(target.substr(0, colon == std::string::npos ? 0 : colon), ec);
  if (colon == std::string::npos || ec || !homerig::is_loopback(address)) {
    std::fprintf(stderr,
                 "homerig-loadgen: --target must be a loopback IP address and port, "
                 "for example 127.0.0.1:8080\n");
    return 2;
  }
  // atoi gives 0 for text that does not begin with a number, which the range check then refuses.
  const int port = std::atoi(target.c_str() + colon + 1);
  if (port <= 0 || port > 65535) {
    std::fprintf(stderr, "homerig-loadgen: bad port in --target\n");
    return 2;
  }

  const auto start = Clock::now();
  homerig::Run run{
      tcp::endpoint(address, static_cast<std::uint16_t>(port)),
      start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(duration))};
  std::vector<std::unique_ptr<net::io_context>> contexts;
  // Sized once and never resized, because the players keep references to its elements.
  std::vector<homerig::Tally> tallies(static_cast<std::size_t>(threads));
  // Each context is run by exactly one thread, which the hint of 1 tells Asio. Players on it
  // therefore share a tally without a lock.
  for (int t = 0; t < threads; ++t) contexts.push_back(std::make_unique<net::io_context>(1));
  for (int i = 0; i < players; ++i) {
    // Deals the players out in turn: 10 players on 4 threads make 3, 3, 2 and 2.
    const auto t = static_cast<std::size_t>(i % threads);
    net::co_spawn(
        *contexts[t],
        homerig::play(run, homerig::make_player(seed * 7919u + static_cast<std::uint32_t>(i)),
                      tallies[t]),
        net::detached);
  }
  std::vector<std::thread> workers;
  // run() returns once every player on that context has finished, which is what ends the thread.
  for (auto& io : contexts) workers.emplace_back([&io] { io->run(); });
  for (auto& w : workers) w.join();
  // Includes the requests that finished after the stop, so it can exceed --duration; the rate is
  // worked out over this time.
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  std::vector<double> all;
  std::uint64_t transport = 0;
  std::map<int, std::uint64_t> statuses;
  for (const auto& t : tallies) {
    all.insert(all.end(), t.latencies_ms.begin(), t.latencies_ms.end());
    transport += t.transport_errors;
    for (const auto& [status, count] : t.statuses) statuses[status] += count;
  }
  // percentile() needs this order, and the maximum below is simply the last element.
  std::sort(all.begin(), all.end());
  std::uint64_t http_errors = 0;
  for (const auto& [status, count] : statuses) {
    if (status >= 400) http_errors += count;
  }
  std::printf("players %d  duration %.1f s  requests %zu  rate %.0f req/s\n", players, elapsed,
              all.size(), static_cast<double>(all.size()) / elapsed);
  std::printf("latency ms: p50 %.3f  p99 %.3f  max %.3f\n", homerig::percentile(all, 0.50),
              homerig::percentile(all, 0.99), all.empty() ? 0.0 : all.back());
  std::printf("errors: transport %llu  http>=400 %llu\n",
              static_cast<unsigned long long>(transport),
              static_cast<unsigned long long>(http_errors));
  std::printf("statuses:");
  for (const auto& [status, count] : statuses) {
    std::printf(" %d=%llu", status, static_cast<unsigned long long>(count));
  }
  std::printf("\n");
  // Exit status 1 if any request failed or was answered with 400 or above, so a script can test
  // the result; a bad --target gives 2.
  return transport + http_errors == 0 ? 0 : 1;
}
