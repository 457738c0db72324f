// A small HTTP/1.1 server on the loopback interface for tests of real downloads: fixed paths
// with a status, a body and a content type, and a few paths of its own: "/slow" (sends 3 of
// 10 promised bytes, then waits 3 s), "/chunked-big" (4 MiB chunked, no length), "/redirect"
// (to "/picture.png") and "/redirect-to-file" (to a file:// address).
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace skimap::testing {

// Serves a few fixed paths; every connection gets its own thread, joined on destruction.
class LoopbackServer {
 public:
  LoopbackServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    EXPECT_EQ(listen(listener_, 16), 0);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }

  ~LoopbackServer() {
    stopping_ = true;
    acceptor_.join();
    for (auto& connection : connections_) connection.join();
    close(listener_);
  }

  /// The address of a path on this server.
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  /// Serves `body` at `path` with the given status and content type.
  void serve(const std::string& path, int status, std::string body, std::string type = "text/plain") {
    const std::lock_guard lock(mutex_);
    routes_[path] = Route{status, std::move(body), std::move(type)};
  }

 private:
  struct Route {
    int status;
    std::string body;
    std::string type;
  };

  void acceptLoop() {
    while (!stopping_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection >= 0) connections_.emplace_back([this, connection] { answer(connection); });
    }
  }

  void answer(int connection) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = recv(connection, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, std::size_t(got));
    }
    const std::size_t pathStart = request.find(' ') + 1;
    const std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
    if (path == "/slow") {
      sendAll(connection, "HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nabc");
      using namespace std::chrono_literals;
      for (int waited = 0; waited < 300 && !stopping_; ++waited) std::this_thread::sleep_for(10ms);
    } else if (path == "/chunked-big") {
      // No Content-Length: only counting the bytes as they arrive can stop this one.
      sendAll(connection, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n");
      const std::string chunk = "10000\r\n" + std::string(0x10000, 'z') + "\r\n";
      for (int k = 0; k < 64 && !stopping_ && sendAll(connection, chunk); ++k) {
      }
    } else if (path == "/redirect") {
      sendAll(connection, "HTTP/1.1 302 Found\r\nLocation: /picture.png\r\nContent-Length: 0\r\n\r\n");
    } else if (path == "/redirect-to-file") {
      sendAll(connection, "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n");
    } else {
      Route route{404, "not here", "text/plain"};
      {
        const std::lock_guard lock(mutex_);
        if (routes_.count(path) != 0) route = routes_[path];
      }
      sendAll(connection, "HTTP/1.1 " + std::to_string(route.status) + " X\r\nContent-Type: " + route.type +
                              "\r\nContent-Length: " + std::to_string(route.body.size()) +
                              "\r\nConnection: close\r\n\r\n" + route.body);
    }
    close(connection);
  }

  static bool sendAll(int connection, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const ssize_t now = send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (now <= 0) return false;
      sent += std::size_t(now);
    }
    return true;
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::vector<std::thread> connections_;  // touched by the acceptor thread only until it is joined
  std::mutex mutex_;
  std::map<std::string, Route> routes_;
};

}  // namespace skimap::testing
