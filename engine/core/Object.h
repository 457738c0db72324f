// Weak references to scene objects and components that turn null once their target is gone.
//
// Map code keeps references to plates, labels and buttons that a later frame may destroy; a
// Ref answers nullptr after the destruction instead of dangling.
#pragma once

#include <memory>

namespace engine {

/// Liveness token shared by an object and the weak references to it.
struct Lifetime {
  bool alive = true;  ///< false once the object is freed
};

/// Base of everything a Ref can point to.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  /// The token weak references watch.
  const std::shared_ptr<Lifetime>& lifetime() const { return life_; }

 private:
  std::shared_ptr<Lifetime> life_ = std::make_shared<Lifetime>();
};

/// Weak reference to an Object of type T; null once the object is freed.
template <class T>
class Ref {
 public:
  Ref() = default;
  /// A reference to the object (or an empty one for nullptr).
  Ref(T* target) : target_(target), life_(target ? target->lifetime() : nullptr) {}  // NOLINT: implicit by design
  /// A reference to the object.
  Ref(T& target) : Ref(&target) {}  // NOLINT: implicit by design
  /// A reference to a derived type's object.
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}  // NOLINT: implicit by design

  /// The object, or nullptr when it is gone or was never set.
  T* get() const {
    const auto life = life_.lock();
    return life && life->alive ? target_ : nullptr;
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  /// True when both refer to the same live object (or both are null).
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<Lifetime> life_;
};

}  // namespace engine
