// Subscriptions: a Signal keeps handlers; connect() returns a Connection that unsubscribes when
// it is disconnected or destroyed, also after the signal itself is gone. Handlers that a handler
// disconnects during an emission are not called any more in that emission; handlers connected
// during it are called from the next one.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

/// A subscription to a Signal; move-only, disconnects when destroyed.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  /// A connection that runs the function to disconnect.
  explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
  ~Connection() { disconnect(); }
  Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, {})) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      disconnect();
      disconnect_ = std::exchange(other.disconnect_, {});
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  /// Removes the handler (nothing when already disconnected).
  void disconnect() {
    if (auto d = std::exchange(disconnect_, {})) d();
  }
  /// True until disconnected.
  bool connected() const { return static_cast<bool>(disconnect_); }

 private:
  std::function<void()> disconnect_;
};

/// A list of handlers called with the same arguments.
template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  /// Adds a handler; it stays while the returned connection lives.
  Connection connect(Handler handler) {
    const int id = state_->nextId++;
    state_->slots.push_back({id, std::move(handler)});
    std::weak_ptr<State> weak = state_;
    return Connection([weak, id] {
      if (auto state = weak.lock())
        std::erase_if(state->slots, [id](const Slot& s) { return s.id == id; });
    });
  }
  /// Number of handlers connected.
  std::size_t size() const { return state_->slots.size(); }

  /// Calls every handler through guard(call), where call() runs one handler: the guard contains
  /// what a handler throws, so that one failing handler does not stop the others.
  template <class Guard>
  void emit(Guard&& guard, Args... args) const {
    const std::vector<Slot> snapshot = state_->slots;
    for (const Slot& slot : snapshot) {
      if (!connectedNow(slot.id)) continue;
      guard([&] { slot.handler(args...); });
    }
  }

 private:
  struct Slot {
    int id;
    Handler handler;
  };
  struct State {
    std::vector<Slot> slots;
    int nextId = 1;
  };
  bool connectedNow(int id) const {
    return std::any_of(state_->slots.begin(), state_->slots.end(), [id](const Slot& s) { return s.id == id; });
  }

  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace engine
