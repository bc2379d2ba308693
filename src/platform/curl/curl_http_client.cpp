/*
 * Carries out HTTP requests on one background thread and hands the results back on the caller's
 * thread. send() files the callback under a new id and queues the request; the worker starts it,
 * drives the transfers through a single curl multi handle and queues each result under the same
 * id. poll() collects those results and runs the callbacks, so none run unless the owner keeps
 * calling it. The mutex covers only the two queues and the stop flag, and is not held during
 * network work or callbacks.
 */
#include "platform/curl/curl_http_client.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace homerig {
namespace {

using Finished = std::vector<std::pair<std::uint64_t, HttpResult>>;

// One transfer as the worker holds it; owns its easy handle and header list.
struct Transfer {
  std::uint64_t id = 0;
  HttpRequest request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::size_t max_body_bytes = 0;
  bool body_too_large = false;
  HttpResult result;
  char error[CURL_ERROR_SIZE] = {};

  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  // The easy handle goes first because it still refers to the header list. It must already be out
  // of the multi handle, which is why run() removes it before dropping a transfer.
  ~Transfer() {
    if (easy != nullptr) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // A body of exactly the limit passes; the chunk that would cross it is refused whole.
  if (transfer.result.body.size() + bytes > transfer.max_body_bytes) {
    transfer.body_too_large = true;
    return 0;  // curl ends the transfer with a write error
  }
  transfer.result.body.append(data, bytes);
  return bytes;
}

// Keeps the reason phrase of the last status line; an interim "100 Continue" is replaced by the
// final answer's line.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  std::string_view line(data, bytes);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    const auto after_version = line.find(' ');
    // The reason starts after the second blank: "HTTP/1.1 404 Not Found" gives "Not Found", and a
    // line that ends at the code gives an empty reason.
    const auto after_code =
        after_version == std::string_view::npos ? line.npos : line.find(' ', after_version + 1);
    transfer.result.reason = after_code == std::string_view::npos
                                 ? std::string()
                                 : std::string(line.substr(after_code + 1));
  }
  // Any other count would make curl abort the transfer, so lines of no interest are reported as
  // consumed too.
  return bytes;
}

bool has_line_break(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// Builds the easy handle; an error text when the request cannot be started.
std::string prepare(Transfer& t, const CurlHttpClientOptions& options) {
  t.easy = curl_easy_init();
  if (t.easy == nullptr) return "could not start the transfer";
  t.max_body_bytes = options.max_body_bytes;

  // Custom headers; "Expect:" stops curl from waiting for "100 Continue" before larger bodies.
  std::vector<std::string> lines;
  if (t.request.method == HttpMethod::Post) {
    lines.emplace_back("Content-Type: application/x-www-form-urlencoded");
  }
  lines.emplace_back("Expect:");
  for (const auto& [name, value] : t.request.headers) {
    // A line break inside a name or value would split it into extra header lines, so the whole
    // request is refused.
    if (name.empty() || has_line_break(name) || has_line_break(value)) {
      return "request header is malformed";
    }
    // "Name;" is how curl is told to send a header with an empty value.
    lines.push_back(value.empty() ? name + ";" : name + ": " + value);
  }
  for (const std::string& line : lines) {
    curl_slist* grown = curl_slist_append(t.headers, line.c_str());
    // On failure t.headers still points at the list built so far, and the destructor frees it.
    if (grown == nullptr) return "could not start the transfer";
    t.headers = grown;
  }

  CURL* e = t.easy;
  CURLcode code = CURLE_OK;
  // Keeps the first failure. Later options are still set, but their codes no longer count.
  const auto set = [&code](CURLcode step) {
    if (code == CURLE_OK) code = step;
  };
  set(curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str()));
#if LIBCURL_VERSION_NUM >= 0x075500
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
#else
  set(curl_easy_setopt(e, CURLOPT_PROTOCOLS, long{CURLPROTO_HTTP | CURLPROTO_HTTPS}));
#endif
  set(curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1}));
  set(curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L));
  set(curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L));
  set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
  set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms));
  set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.transfer_timeout_ms));
  set(curl_easy_setopt(e, CURLOPT_USERAGENT, "homerig"));
  set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
  set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error));
  set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &on_body));
  set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
  set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &on_header));
  set(curl_easy_setopt(e, CURLOPT_HEADERDATA, &t));
  set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
  if (t.request.method == HttpMethod::Post) {
    // The body lives in the transfer, which outlives the easy handle's use of it.
    set(curl_easy_setopt(e, CURLOPT_POST, 1L));
    set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(t.request.body.size())));
    set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.c_str()));
  } else {
    set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
  }
  if (code != CURLE_OK) return curl_easy_strerror(code);
  return {};
}

}  // namespace

class CurlHttpClient::Worker {
 public:
  explicit Worker(CurlHttpClientOptions options) : options_(options) {
    // curl_global_init is not safe to race with other curl calls; every client shares one call.
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    // Thrown before the thread starts, so there is nothing to join.
    if (multi_ == nullptr) throw std::runtime_error("curl_multi_init failed");
    thread_ = std::thread([this] { run(); });
  }

  ~Worker() {
    {
      // The flag is set under the lock and the worker woken after it. Transfers still under way
      // are abandoned, and their callbacks don't run.
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    curl_multi_wakeup(multi_);
    thread_.join();
    // Only after the join, since the worker uses multi_ until its loop ends.
    curl_multi_cleanup(multi_);
  }

  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void submit(std::uint64_t id, HttpRequest request) {
    {
      std::lock_guard lock(mutex_);
      incoming_.emplace_back(id, std::move(request));
    }
    // curl_multi_wakeup may be called from another thread while the worker uses the handle. A
    // wake-up sent before the worker reaches its poll isn't lost: that poll returns at once.
    curl_multi_wakeup(multi_);
  }

  Finished take_finished() {
    std::lock_guard lock(mutex_);
    // Takes the whole batch and leaves an empty list, so the callbacks run later without the lock.
    return std::exchange(finished_, {});
  }

 private:
  void run() {
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> running;
    while (true) {
      std::vector<std::pair<std::uint64_t, HttpRequest>> fresh;
      {
        // Held just long enough to check the flag and swap the queue, so submit() never waits for
        // network work.
        std::lock_guard lock(mutex_);
        if (stopping_) break;
        fresh.swap(incoming_);
      }
      for (auto& [id, request] : fresh) start(id, std::move(request), running);

      int still_running = 0;
      curl_multi_perform(multi_, &still_running);
      int queued = 0;
      while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        char* user = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
        auto* transfer = reinterpret_cast<Transfer*>(user);
        // The order matters: finish() reads the status from the easy handle, the handle then
        // leaves the multi handle, and erasing the transfer cleans it up last. The message is no
        // longer valid once its handle is removed, so its result is read before that.
        finish(*transfer, message->data.result);
        curl_multi_remove_handle(multi_, transfer->easy);
        running.erase(transfer->id);
      }
      // Sleeps until a socket is ready, a transfer's timer is due, or submit() or the destructor
      // wakes it; the bound only caps how stale a wake-up can get.
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    // Detaches the unfinished transfers before `running` goes out of scope and their destructors
    // clean up the handles.
    for (auto& [id, transfer] : running) curl_multi_remove_handle(multi_, transfer->easy);
  }

  void start(std::uint64_t id, HttpRequest request,
             std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>>& running) {
    // On the heap because prepare() gives curl the transfer's address, which must stay the same
    // when ownership moves into `running`.
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->request = std::move(request);
    std::string error = prepare(*transfer, options_);
    if (error.empty() && curl_multi_add_handle(multi_, transfer->easy) != CURLM_OK) {
      error = "could not start the transfer";
    }
    // A request that can't start is answered through the same queue as a finished one, so its
    // callback also runs from poll() and not inside send().
    if (!error.empty()) {
      HttpResult result;
      result.transport_error = std::move(error);
      push_finished(id, std::move(result));
      return;
    }
    running.emplace(id, std::move(transfer));
  }

  void finish(Transfer& transfer, CURLcode code) {
    HttpResult result = std::move(transfer.result);
    // Tested before `code`, because the abort from on_body also arrives as a curl error, whose
    // general text would hide the size limit. Both failure branches drop the partial reply.
    if (transfer.body_too_large) {
      result = {};
      result.transport_error =
          "reply body larger than " + std::to_string(transfer.max_body_bytes) + " bytes";
    } else if (code != CURLE_OK) {
      result = {};
      result.transport_error =
          transfer.error[0] != '\0' ? transfer.error : curl_easy_strerror(code);
    } else {
      // Any HTTP status counts as a completed transfer: a 404 arrives with status 404 and no
      // transport error.
      long status = 0;
      curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
      result.status = static_cast<int>(status);
    }
    push_finished(transfer.id, std::move(result));
  }

  void push_finished(std::uint64_t id, HttpResult result) {
    std::lock_guard lock(mutex_);
    finished_.emplace_back(id, std::move(result));
  }

  const CurlHttpClientOptions options_;
  CURLM* multi_ = nullptr;

  std::mutex mutex_;  // guards the three below
  bool stopping_ = false;
  std::vector<std::pair<std::uint64_t, HttpRequest>> incoming_;
  Finished finished_;

  std::thread thread_;  // last, so it starts after everything it uses exists
};

CurlHttpClient::CurlHttpClient(CurlHttpClientOptions options)
    : worker_(std::make_unique<Worker>(options)) {}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::send(HttpRequest request, Done done) {
  // next_id_ and waiting_ have no lock, so send() and poll() must be called from the same thread.
  const std::uint64_t id = next_id_++;
  waiting_.emplace(id, std::move(done));
  worker_->submit(id, std::move(request));
}

void CurlHttpClient::poll() {
  for (auto& [id, result] : worker_->take_finished()) {
    auto it = waiting_.find(id);
    if (it == waiting_.end()) continue;
    // The callback is moved out and its entry erased before the call, because it may call send()
    // and so change waiting_ while `it` is in use.
    Done done = std::move(it->second);
    waiting_.erase(it);
    if (done) done(std::move(result));
  }
}

}  // namespace homerig
