// HTTP GET of small resources (preview pictures) on a worker thread; the results are handed
// back on the owner's thread, in a later frame, by deliverCompleted().
//
//   engine::HttpClient http;                       // one per owner, lives as long as it
//   http.get(url, [](engine::HttpResponse r) {     // runs inside deliverCompleted()
//     if (r.ok()) show(engine::decodeImage(r.body)); else engine::Log::warning(r.error);
//   });
//   ... once per frame, on the main thread:
//   http.deliverCompleted();
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// How a GET ended.
enum class HttpOutcome {
  Ok,            ///< a 2xx response with its whole body
  HttpError,     ///< the server answered with a status outside 2xx
  Timeout,       ///< the whole transfer took longer than the timeout
  TooLarge,      ///< the body exceeded the size limit
  BadUrl,        ///< not an http or https address, or malformed
  NetworkError,  ///< no answer: name lookup, connection, TLS or transfer failure
};

/// Readable name of an outcome ("ok", "timeout", ...).
const char* httpOutcomeName(HttpOutcome outcome);

/// The result of one GET.
struct HttpResponse {
  std::string url;                       ///< the address asked for
  HttpOutcome outcome = HttpOutcome::NetworkError;  ///< how it ended
  long status = 0;                       ///< HTTP status code, 0 when no response arrived
  std::string contentType;               ///< Content-Type of the response, "" when absent
  std::vector<std::uint8_t> body;        ///< the body (also of error statuses); empty otherwise
  std::string error;                     ///< "" when ok; otherwise why, for the log
  /// True for a complete 2xx response.
  bool ok() const { return outcome == HttpOutcome::Ok; }
};

/// Limits of every GET of one client.
struct HttpOptions {
  std::chrono::milliseconds timeout{15000};           ///< for the whole transfer, redirects included
  std::size_t maxBodyBytes = std::size_t{16} << 20;   ///< longer bodies end as TooLarge
  int maxRedirects = 5;                               ///< http/https redirects followed
};

/// Runs GETs on one worker thread (many at a time) and hands each result to its callback on
/// the thread that calls deliverCompleted(). Only http and https addresses are fetched, also
/// across redirects; TLS certificates are verified. get(), cancel() and deliverCompleted()
/// belong to the owner's thread. Destroying the client aborts running transfers and joins the
/// worker; callbacks not yet delivered never run.
class HttpClient {
 public:
  /// Identifies a request for cancel().
  using RequestId = std::uint64_t;
  /// Receives the result on the owner's thread.
  using Callback = std::function<void(HttpResponse)>;

  /// Starts the worker thread.
  explicit HttpClient(HttpOptions options = {});
  /// Aborts the running transfers and joins the worker.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a GET of `url`. The callback never runs inside get(), only inside a later
  /// deliverCompleted(), also for addresses that are refused at once.
  RequestId get(std::string url, Callback callback);
  /// Drops a request: its transfer is aborted and its callback will not run. False when the
  /// request is unknown or already delivered.
  bool cancel(RequestId id);
  /// Runs the callbacks of the requests that finished since the last call, in the order they
  /// finished; returns how many ran. If a callback throws, the remaining results stay queued
  /// for the next call.
  std::size_t deliverCompleted();
  /// Requests started and neither delivered nor cancelled yet.
  std::size_t pendingCount() const { return callbacks_.size(); }

 private:
  class Worker;  // the thread, the libcurl handles and the queues shared with it

  std::unique_ptr<Worker> worker_;
  std::unordered_map<RequestId, Callback> callbacks_;  // owner's thread only
  RequestId nextId_ = 1;
};

}  // namespace engine
