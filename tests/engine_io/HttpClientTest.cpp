// The HTTP client against a small HTTP/1.1 server on the loopback interface, started by the
// test: real sockets and a real libcurl transfer. The owner's loop is imitated by calling
// deliverCompleted() every few milliseconds, like a frame loop.
#include "engine/io/HttpClient.h"

#include "engine/io/CurlLibrary.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/io/ImageCodec.h"
#include "tests/support/LoopbackServer.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpClient;
using engine::HttpOutcome;
using engine::HttpResponse;
using skimap::testing::LoopbackServer;

// Fetches one address and pumps deliverCompleted() like a frame loop until its callback ran.
HttpResponse fetch(HttpClient& client, const std::string& url) {
  // Empty until the callback has run, so the loop below can tell "no result yet" from a response
  // that holds an error.
  std::optional<HttpResponse> result;
  // A default-constructed id equals that of no running thread, so the comparison at the end also
  // fails when the callback never ran.
  std::thread::id callbackThread;
  client.get(url, [&](HttpResponse response) {
    callbackThread = std::this_thread::get_id();
    result = std::move(response);
  });
  // get() may only start the request. A callback run inside the call would surprise an owner that
  // is still setting up its own state.
  EXPECT_FALSE(result.has_value()) << "delivered inside get()";
  // The limit turns a transfer that never ends into a failed check instead of a hung test run. The
  // steady clock keeps it independent of changes to the system time.
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (!result && std::chrono::steady_clock::now() < deadline) {
    client.deliverCompleted();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_TRUE(result.has_value()) << "no result for " << url;
  // The callback has to run on the thread that calls deliverCompleted(), which is why callbacks in
  // these tests write to plain locals without a lock.
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
  // After a missing result the caller gets a default response, so its own checks still run and
  // report instead of ending in an exception.
  return result.value_or(HttpResponse{});
}

std::string bodyText(const HttpResponse& response) { return {response.body.begin(), response.body.end()}; }

std::string pngFile() {
  // 4 x 3 pixels of 4 bytes make 48 bytes, each 90. The width of 4 is what the fetch test looks
  // for after decoding.
  const std::vector<std::uint8_t> rgba(4 * 3 * 4, 90);
  const auto png = engine::encodePng(4, 3, rgba);
  return {png.begin(), png.end()};
}

TEST(HttpClient, FetchesAPictureAndFollowsRedirects) {
  LoopbackServer server;
  server.serve("/picture.png", 200, pngFile(), "image/png");
  HttpClient client;
  // Both paths must end at the same picture, so one set of checks serves the direct answer and the
  // redirected one.
  for (const char* path : {"/picture.png", "/redirect"}) {
    SCOPED_TRACE(path);
    const HttpResponse response = fetch(client, server.url(path));
    EXPECT_TRUE(response.ok()) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.contentType, "image/png");
    EXPECT_EQ(response.error, "");
    // Decoding the body shows that the binary data arrived whole, which the status and the content
    // type alone would not.
    EXPECT_EQ(engine::decodeImage(response.body).width, 4);
  }
  // Each request has been delivered by now, and a delivered one no longer counts as pending.
  EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(HttpClient, ErrorStatusesAreNotOk) {
  LoopbackServer server;
  server.serve("/gone", 410, "gone");
  HttpClient client;
  // Nothing is registered under this path. An error status still hands over the status and the
  // server's body, unlike a timeout or an oversized body, which leave the body empty.
  const HttpResponse missing = fetch(client, server.url("/missing"));
  EXPECT_EQ(missing.outcome, HttpOutcome::HttpError);
  EXPECT_FALSE(missing.ok());
  EXPECT_EQ(missing.status, 404);
  EXPECT_EQ(bodyText(missing), "not here");
  EXPECT_NE(missing.error.find("404"), std::string::npos) << missing.error;
  EXPECT_EQ(fetch(client, server.url("/gone")).status, 410);
}

TEST(HttpClient, SlowServersTimeOut) {
  LoopbackServer server;
  HttpClient client(engine::HttpOptions{.timeout = 300ms});
  const auto start = std::chrono::steady_clock::now();
  const HttpResponse response = fetch(client, server.url("/slow"));
  EXPECT_EQ(response.outcome, HttpOutcome::Timeout) << response.error;
  EXPECT_TRUE(response.body.empty());
  // The bound lies far above the 300 ms limit, to allow for a busy machine, yet below the server's
  // delay, so a client that waited for the answer would fail.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);  // not the server's 3 s
}

TEST(HttpClient, BodiesOverTheLimitAreRefused) {
  LoopbackServer server;
  server.serve("/big", 200, std::string(300000, 'b'));
  server.serve("/fits", 200, std::string(100000, 'f'));
  // The limit is inclusive: a body of exactly 100000 bytes is delivered and one of 300000 is
  // refused.
  HttpClient client(engine::HttpOptions{.maxBodyBytes = 100000});
  EXPECT_EQ(fetch(client, server.url("/fits")).body.size(), 100000u);
  for (const char* path : {"/big", "/chunked-big"}) {
    SCOPED_TRACE(path);
    const HttpResponse response = fetch(client, server.url(path));
    EXPECT_EQ(response.outcome, HttpOutcome::TooLarge) << response.error;
    // The part received before the refusal is not handed out, so a caller cannot mistake it for a
    // whole body.
    EXPECT_TRUE(response.body.empty());
  }
}

TEST(HttpClient, OnlyHttpAndHttpsAreFetched) {
  LoopbackServer server;
  HttpClient client;
  // The list also holds an empty address and one without a scheme. A refusal still arrives through
  // deliverCompleted(), since fetch() checks that nothing is delivered inside get().
  for (const std::string url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "",
                                "127.0.0.1/picture.png", "dict://127.0.0.1:11211/stats"}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(fetch(client, url).outcome, HttpOutcome::BadUrl);
  }
  // The rule about schemes has to hold for the target of a redirect too, or a server could lead
  // the client to a local file.
  const HttpResponse redirected = fetch(client, server.url("/redirect-to-file"));
  EXPECT_FALSE(redirected.ok());
  EXPECT_TRUE(redirected.body.empty());
  // A network error instead of BadUrl shows that the upper-case scheme passed the check and a
  // connection was tried.
  EXPECT_EQ(fetch(client, "HTTP://127.0.0.1:1/").outcome, HttpOutcome::NetworkError);  // scheme case ignored
}

TEST(HttpClient, ClosedPortIsANetworkError) {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  // Zero-initialised, the address keeps port 0, which makes bind() pick a free port.
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  // Reads back the port that bind() picked. The length is passed in as the room available and
  // comes back as the size written.
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);  // nobody listens on this port now
  HttpClient client;
  // sin_port is in network byte order and has to be converted before it is printed.
  const HttpResponse response = fetch(client, "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
  EXPECT_EQ(response.outcome, HttpOutcome::NetworkError);
  // No response arrived, so there is no HTTP status to report.
  EXPECT_EQ(response.status, 0);
  EXPECT_FALSE(response.error.empty());
}

TEST(HttpClient, CancelledAndUndeliveredCallbacksNeverRun) {
  LoopbackServer server;
  server.serve("/fast", 200, "fast");
  // Both flags live outside the client's scope, so a callback run as late as the client's
  // destructor would still set a live variable and be noticed.
  bool cancelledRan = false;
  bool fastRan = false;
  {
    HttpClient client;
    const auto slow = client.get(server.url("/slow"), [&](HttpResponse) { cancelledRan = true; });
    EXPECT_TRUE(client.cancel(slow));
    // The first cancel used up the request, so the same handle now finds nothing.
    EXPECT_FALSE(client.cancel(slow));
    // Pumps the client until another request is done, which gives the cancelled callback its
    // chance to run by mistake.
    EXPECT_EQ(fetch(client, server.url("/fast")).status, 200);
    // Sets fastRan although it asks for the slow path. The request to /fast above belongs to
    // fetch().
    client.get(server.url("/slow"), [&](HttpResponse) { fastRan = true; });
    // Neither the cancelled request nor the delivered one counts any more.
    EXPECT_EQ(client.pendingCount(), 1u);
    // Leaving the scope destroys the client with a transfer in flight: it must abort and join.
  }
  EXPECT_FALSE(cancelledRan);
  EXPECT_FALSE(fastRan);
}

TEST(HttpClient, ManyRequestsAtOnceAllComplete) {
  LoopbackServer server;
  HttpClient client;
  std::map<int, std::string> bodies;
  for (int i = 0; i < 20; ++i) {
    // Each page is registered before its own request starts, while earlier transfers may already
    // be running.
    server.serve("/n" + std::to_string(i), 200, "body " + std::to_string(i));
    // The index is captured by value: the callback runs after the loop, when the loop variable is
    // gone.
    client.get(server.url("/n" + std::to_string(i)), [&, i](HttpResponse response) { bodies[i] = bodyText(response); });
  }
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (client.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    client.deliverCompleted();
    std::this_thread::sleep_for(2ms);
  }
  // Checked before the lookups below, because operator[] would add an empty entry for a missing
  // body.
  ASSERT_EQ(bodies.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(bodies[i], "body " + std::to_string(i));
}

TEST(HttpClient, AThrowingCallbackKeepsTheOtherResults) {
  LoopbackServer server;
  server.serve("/a", 200, "a");
  server.serve("/b", 200, "b");
  HttpClient client;
  int delivered = 0;
  client.get(server.url("/a"), [&](HttpResponse) {
    ++delivered;
    throw std::runtime_error("callback failed");
  });
  client.get(server.url("/b"), [&](HttpResponse) { ++delivered; });
  bool thrown = false;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (client.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
    // The callback's exception leaves deliverCompleted(), and the loop simply calls it again. A
    // result still waiting must survive that.
    try {
      client.deliverCompleted();
    } catch (const std::runtime_error&) {
      thrown = true;
    }
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_TRUE(thrown);
  // Exactly two: one would mean that a result was lost, three that the throwing callback was run
  // again.
  EXPECT_EQ(delivered, 2);
}

}  // namespace

// libcurl is loaded at run time, by its shared-object name: the real one gives every function,
// a missing one the loader's reason.
TEST(CurlLibrary, LoadsLibcurlByNameOrSaysWhyNot) {
  std::string error;
  const engine::CurlLibrary* curl = engine::CurlLibrary::load(error);
  ASSERT_NE(curl, nullptr) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_NE(curl->multi_info_read, nullptr);
  // A call through a loaded pointer, which shows that it leads to the real function and is not
  // merely set.
  EXPECT_STREQ(curl->easy_strerror(CURLE_OK), "No error");
  EXPECT_EQ(engine::CurlLibrary::load(error), curl);  // once for the process

  // open() reports failure by an empty optional and puts the reason into the string, here with the
  // name it was asked for.
  EXPECT_EQ(engine::CurlLibrary::open("libno-such-curl.so.4", error), std::nullopt);
  EXPECT_NE(error.find("libcurl cannot be loaded"), std::string::npos) << error;
  EXPECT_NE(error.find("libno-such-curl.so.4"), std::string::npos) << error;
  // A library without libcurl's functions is refused by the first one missing.
  EXPECT_EQ(engine::CurlLibrary::open("libz.so.1", error), std::nullopt);
  // The whole text is compared, so nothing of the previous failure's message may be left in the
  // string.
  EXPECT_EQ(error, "libz.so.1 has no curl_global_init");
}
