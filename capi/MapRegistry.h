// The maps the C interface handed out. A handle is not a pointer but the number of its map,
// counted up from 1 and never reused, so that a handle kept past skimap_destroy (or one that was
// never a map) is recognised by value and refused, without touching freed memory.
//
// One map lives at a time: the map's components keep class-wide instances (the hub, the camera
// controller, the host bridge), as the map on a phone has one scene.
#pragma once

#include "capi/EmbeddedMap.h"
#include "skimap/skimap.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace skimap::capi {

/// A failure of a C call, with the result it reports.
class ApiError : public std::runtime_error {
 public:
  /// A failure with its result and text.
  ApiError(skimap_result result, const std::string& text) : std::runtime_error(text), result_(result) {}
  /// The result the call reports.
  skimap_result result() const { return result_; }

 private:
  skimap_result result_;
};

/// The live map and the handles handed out (see the file comment). Thread-safe.
class MapRegistry {
 public:
  /// The process's registry.
  static MapRegistry& instance();

  /// Reserves the one map slot for the calling thread; throws ApiError (busy) while a map lives.
  void reserve();
  /// Gives up a reservation whose map could not be made.
  void release();
  /// Stores the map made after reserve() and returns its new handle.
  skimap_map* add(std::unique_ptr<EmbeddedMap> map);

  /// The map of a handle, for a call on the calling thread that is not made from inside one of
  /// the map's own callbacks. Throws ApiError: NULL, never a map, destroyed, wrong thread, busy.
  EmbeddedMap& use(skimap_map* handle);
  /// Removes the map of a handle (checked as by use) and hands it over for destruction.
  std::unique_ptr<EmbeddedMap> take(skimap_map* handle);

  /// Marks the calling thread's map as running map code (its callbacks may not call back in).
  class Busy {
   public:
    /// Marks the map busy until the object ends.
    explicit Busy(MapRegistry& registry);
    ~Busy();
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

   private:
    MapRegistry& registry_;
  };

 private:
  std::uint64_t idOf(skimap_map* handle) const;
  void check(skimap_map* handle) const;

  mutable std::mutex mutex_;
  std::unique_ptr<EmbeddedMap> map_;
  std::uint64_t liveId_ = 0;   // 0: no map
  std::uint64_t lastId_ = 0;   // the last id handed out
  std::thread::id owner_;      // the thread that created the live (or reserved) map
  bool reserved_ = false;
  bool busy_ = false;
};

}  // namespace skimap::capi
