// The worker behind HttpClient: one thread drives a libcurl multi handle, so that several
// downloads run at once and a new request or the shutdown wakes it at once. Only the
// request queue, the cancellations and the finished results cross threads, under one mutex;
// the callbacks never leave the owner's thread.
#include "engine/io/HttpClient.h"

#include "engine/io/CurlLibrary.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace engine {
namespace {

// Fetches web addresses in the background and delivers each result on the owner's thread. get()
// files the callback under a new id and queues the address; run() turns queued addresses into
// transfers, drives them and moves the ended ones to finished_. deliverCompleted() empties that
// queue and finds each callback by id, so an id missing from callbacks_ means the result is
// dropped. The worker thus handles ids and responses but no callbacks. Shutdown must set the flag,
// wake the thread, join it and only then free the multi handle.
constexpr const char* kAllowedProtocols = "http,https";

bool hasWebScheme(const std::string& url) {
  const auto startsWithNoCase = [&](std::string_view prefix) {
    return url.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
             return a == std::tolower(static_cast<unsigned char>(b));
           });
  };
  return startsWithNoCase("http://") || startsWithNoCase("https://");
}

HttpResponse refusedUrl(std::string url) {
  HttpResponse response;
  response.url = std::move(url);
  response.outcome = HttpOutcome::BadUrl;
  // Reads response.url because the parameter has already been moved from.
  response.error = "only http and https addresses are fetched: \"" + response.url + "\"";
  return response;
}

}  // namespace

const char* httpOutcomeName(HttpOutcome outcome) {
  switch (outcome) {
    case HttpOutcome::Ok: return "ok";
    case HttpOutcome::HttpError: return "http error";
    case HttpOutcome::Timeout: return "timeout";
    case HttpOutcome::TooLarge: return "too large";
    case HttpOutcome::BadUrl: return "bad url";
    case HttpOutcome::NetworkError: return "network error";
  }
  return "unknown";
}

// curl_ is fixed at construction and decides the mode: when it is set, multi_ is valid and the
// thread runs until destruction; when it is null, neither exists and start() answers requests
// itself.
class HttpClient::Worker {
 public:
  // Without libcurl there is no thread: every request ends at once as a network error that
  // says why.
  explicit Worker(HttpOptions options) : options_(options), curl_(CurlLibrary::load(unavailable_)) {
    if (curl_ == nullptr) return;
    multi_ = curl_->multi_init();
    if (multi_ == nullptr) throw std::runtime_error("libcurl cannot create a transfer set");
    // Started in the constructor body because the mutex, flag and queues are declared after
    // thread_ and must be constructed before run() touches them.
    thread_ = std::thread([this] { run(); });
  }

  ~Worker() {
    if (curl_ == nullptr) return;
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    // Interrupts multi_poll; without it the join could wait out the poll's full second.
    curl_->multi_wakeup(multi_);
    thread_.join();
    curl_->multi_cleanup(multi_);
  }

  void start(RequestId id, std::string url) {
    {
      const std::lock_guard lock(mutex_);
      // Tested before the library check, so a refused scheme is reported as BadUrl even when
      // libcurl is unavailable.
      if (!hasWebScheme(url)) {
        finished_.emplace_back(id, refusedUrl(std::move(url)));
        return;
      }
      if (curl_ == nullptr) {
        finished_.emplace_back(id, unavailable(std::move(url)));
        return;
      }
      incoming_.emplace_back(id, std::move(url));
    }
    // A wakeup sent while the worker is not polling is remembered and makes its next poll return
    // at once, so the new request is not left waiting.
    curl_->multi_wakeup(multi_);
  }

  void cancel(RequestId id) {
    {
      const std::lock_guard lock(mutex_);
      // The request may be queued, running or finished. The worker handles the first two through
      // this list; the line below removes a finished result.
      cancelled_.push_back(id);
      std::erase_if(finished_, [id](const auto& entry) { return entry.first == id; });
    }
    if (curl_ != nullptr) curl_->multi_wakeup(multi_);
  }

  /// Takes the results finished so far.
  std::deque<std::pair<RequestId, HttpResponse>> takeFinished() {
    const std::lock_guard lock(mutex_);
    return std::exchange(finished_, {});
  }

  /// Puts results back at the front (a callback threw before they were delivered).
  void putBack(std::deque<std::pair<RequestId, HttpResponse>> results) {
    const std::lock_guard lock(mutex_);
    finished_.insert(finished_.begin(), std::make_move_iterator(results.begin()),
                     std::make_move_iterator(results.end()));
  }

 private:
  // One running download; owned by the worker thread.
  struct Transfer {
    RequestId id = 0;
    CURL* easy = nullptr;
    HttpResponse response;
    std::size_t maxBodyBytes = 0;
    // Tells the abort made by receive() apart from other write errors, as libcurl reports both
    // with the same code.
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
  };

  HttpResponse unavailable(std::string url) const {
    HttpResponse response;
    response.url = std::move(url);
    // The outcome keeps its default, NetworkError, and the status stays 0.
    response.error = unavailable_ + ": " + response.url;
    return response;
  }

  static std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // A body of exactly maxBodyBytes is accepted, one byte more is not. The bytes counted here are
    // already decoded, so a small compressed response that expands past the limit is stopped too.
    if (transfer.response.body.size() + bytes > transfer.maxBodyBytes) {
      transfer.tooLarge = true;
      return 0;  // makes libcurl abort the transfer with CURLE_WRITE_ERROR
    }
    transfer.response.body.insert(transfer.response.body.end(), data, data + bytes);
    return bytes;
  }

  void run() {
    // Held by pointer because libcurl keeps the address of each Transfer and its errorText;
    // growing or erasing from the vector must not move them.
    std::vector<std::unique_ptr<Transfer>> transfers;
    while (true) {
      std::deque<std::pair<RequestId, std::string>> incoming;
      std::vector<RequestId> cancelled;
      {
        const std::lock_guard lock(mutex_);
        // Requests still in incoming_ at this point are never started.
        if (stopping_) break;
        incoming.swap(incoming_);
        cancelled.swap(cancelled_);
      }
      // New requests start before cancellations are applied. If both arrived in the same round,
      // the reverse order would find nothing to cancel and the download would run on.
      for (auto& [id, url] : incoming) {
        if (auto transfer = begin(id, std::move(url))) transfers.push_back(std::move(transfer));
      }
      for (RequestId id : cancelled) {
        std::erase_if(transfers, [&](const std::unique_ptr<Transfer>& transfer) {
          if (transfer->id != id) return false;
          end(*transfer);
          return true;
        });
      }

      int running = 0;
      curl_->multi_perform(multi_, &running);
      // Collected before polling, so that a transfer that just ended does not sit through the
      // wait.
      collectFinished(transfers);
      curl_->multi_poll(multi_, nullptr, 0, 1000, nullptr);
    }
    for (auto& transfer : transfers) end(*transfer);
  }

  // Starts a transfer; null when libcurl cannot make one, whose failure is then queued.
  std::unique_ptr<Transfer> begin(RequestId id, std::string url) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = id;
    transfer->maxBodyBytes = options_.maxBodyBytes;
    transfer->response.url = std::move(url);
    CURL* easy = curl_->easy_init();
    if (easy == nullptr) {
      transfer->response.error = "libcurl cannot create a transfer for " + transfer->response.url;
      const std::lock_guard lock(mutex_);
      finished_.emplace_back(id, std::move(transfer->response));
      return nullptr;
    }
    transfer->easy = easy;
    curl_->easy_setopt(easy, CURLOPT_URL, transfer->response.url.c_str());
    curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    // Applies the same limit to redirects, which the scheme check in start() never sees.
    curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, long(options_.maxRedirects));
    curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, long(options_.timeout.count()));
    curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM tricks on a worker thread
    curl_->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // any encoding libcurl can decode
    // Ends a transfer early when the server announces too large a size; receive() covers bodies
    // whose size is unannounced or grows by decoding.
    curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options_.maxBodyBytes));
    curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Worker::receive);
    curl_->easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
    curl_->easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_->multi_add_handle(multi_, easy);
    return transfer;
  }

  void end(Transfer& transfer) {
    // The handle must leave the multi set before it is freed.
    curl_->multi_remove_handle(multi_, transfer.easy);
    curl_->easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }

  void collectFinished(std::vector<std::unique_ptr<Transfer>>& transfers) {
    int left = 0;
    while (CURLMsg* message = curl_->multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      const auto found = std::find_if(transfers.begin(), transfers.end(),
                                      [&](const auto& transfer) { return transfer->easy == message->easy_handle; });
      if (found == transfers.end()) continue;
      Transfer& transfer = **found;
      // Must precede end(): the message and the handle's response details are no longer valid once
      // the handle is removed and freed.
      complete(transfer, message->data.result);
      end(transfer);
      {
        const std::lock_guard lock(mutex_);
        // A cancel that raced with the end of the transfer wins: nothing is delivered.
        if (std::find(cancelled_.begin(), cancelled_.end(), transfer.id) == cancelled_.end()) {
          finished_.emplace_back(transfer.id, std::move(transfer.response));
        }
      }
      transfers.erase(found);
    }
  }

  void complete(Transfer& transfer, CURLcode code) {
    HttpResponse& response = transfer.response;
    curl_->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &response.status);
    const char* contentType = nullptr;
    curl_->easy_getinfo(transfer.easy, CURLINFO_CONTENT_TYPE, &contentType);
    // The string belongs to the easy handle, so it is copied before end() frees it.
    if (contentType != nullptr) response.contentType = contentType;
    // errorText holds the detailed message when libcurl wrote one; otherwise the general text for
    // the code is used.
    const std::string reason = transfer.errorText[0] != '\0' ? transfer.errorText : curl_->easy_strerror(code);

    if (code == CURLE_OK) {
      const bool success = response.status >= 200 && response.status < 300;
      response.outcome = success ? HttpOutcome::Ok : HttpOutcome::HttpError;
      if (!success) response.error = "HTTP status " + std::to_string(response.status) + " for " + response.url;
      return;
    }
    // Drops a partly received body. Error statuses return above and keep theirs.
    response.body.clear();
    if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      response.outcome = HttpOutcome::TooLarge;
      response.error = "response larger than " + std::to_string(transfer.maxBodyBytes) + " bytes from " + response.url;
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      response.outcome = HttpOutcome::Timeout;
      response.error = "timeout after " + std::to_string(options_.timeout.count()) + " ms: " + response.url;
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL || code == CURLE_URL_MALFORMAT) {
      response.outcome = HttpOutcome::BadUrl;
      response.error = reason + ": " + response.url;
    } else {
      response.outcome = HttpOutcome::NetworkError;
      response.error = reason + ": " + response.url;
    }
  }

  const HttpOptions options_;
  std::string unavailable_;  // why libcurl could not be loaded
  const CurlLibrary* curl_;
  CURLM* multi_ = nullptr;
  std::thread thread_;

  std::mutex mutex_;  // guards the members below
  bool stopping_ = false;
  std::deque<std::pair<RequestId, std::string>> incoming_;
  std::vector<RequestId> cancelled_;
  std::deque<std::pair<RequestId, HttpResponse>> finished_;
};

HttpClient::HttpClient(HttpOptions options) : worker_(std::make_unique<Worker>(options)) {}

// Defined here, where Worker is a complete type, as destroying the unique_ptr requires.
HttpClient::~HttpClient() = default;

HttpClient::RequestId HttpClient::get(std::string url, Callback callback) {
  const RequestId id = nextId_++;
  callbacks_.emplace(id, std::move(callback));
  worker_->start(id, std::move(url));
  return id;
}

bool HttpClient::cancel(RequestId id) {
  // Erasing the callback is what guarantees it will not run; telling the worker only saves the
  // download and discards its result.
  if (callbacks_.erase(id) == 0) return false;
  worker_->cancel(id);
  return true;
}

std::size_t HttpClient::deliverCompleted() {
  auto results = worker_->takeFinished();
  std::size_t delivered = 0;
  while (!results.empty()) {
    auto [id, response] = std::move(results.front());
    results.pop_front();
    const auto found = callbacks_.find(id);
    // An earlier callback of this batch may have cancelled this request, whose result had already
    // left finished_ and was out of the worker's reach.
    if (found == callbacks_.end()) continue;  // cancelled meanwhile
    const Callback callback = std::move(found->second);
    // Removed before the call, so the callback may itself use get() or cancel() without disturbing
    // the function being run.
    callbacks_.erase(found);
    try {
      callback(std::move(response));
    } catch (...) {
      // Only the results behind the failing one return. With A, B and C queued and B throwing, A
      // and B are used up and C comes first next time.
      worker_->putBack(std::move(results));
      throw;
    }
    ++delivered;
  }
  return delivered;
}

}  // namespace engine
