// Handle checks of the C interface.
#include "capi/MapRegistry.h"

#include <sstream>

namespace skimap::capi {

// Hands out numbers as map handles and turns them back into the one live map. A map goes through
// reserve and then add, or release when it could not be made; use looks it up and take removes it.
// Both of these run check under the mutex, which also refuses the call while a Busy object exists.
MapRegistry& MapRegistry::instance() {
  static MapRegistry registry;
  return registry;
}

void MapRegistry::reserve() {
  const std::lock_guard lock(mutex_);
  if (reserved_ || liveId_ != 0) throw ApiError(SKIMAP_ERROR_BUSY, "a map exists already; destroy it first (one map per process)");
  reserved_ = true;
  owner_ = std::this_thread::get_id();
}

void MapRegistry::release() {
  const std::lock_guard lock(mutex_);
  reserved_ = false;
}

skimap_map* MapRegistry::add(std::unique_ptr<EmbeddedMap> map) {
  const std::lock_guard lock(mutex_);
  map_ = std::move(map);
  // Counting up before storing makes the first id 1, which leaves 0 free to mean both "no map" and
  // a null handle.
  liveId_ = ++lastId_;
  reserved_ = false;
  return reinterpret_cast<skimap_map*>(static_cast<std::uintptr_t>(liveId_));
}

std::uint64_t MapRegistry::idOf(skimap_map* handle) const {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(handle));
}

// Expects mutex_ to be held by the caller already; std::mutex is not recursive, so locking it here
// again would not work.
void MapRegistry::check(skimap_map* handle) const {
  if (handle == nullptr) throw ApiError(SKIMAP_ERROR_NULL_ARGUMENT, "the map handle is NULL");
  const std::uint64_t id = idOf(handle);
  if (id != liveId_ || liveId_ == 0) {
    // After one map was made and taken, liveId_ is 0 and lastId_ is 1: handle 1 is reported as
    // destroyed, handle 2 as invalid.
    if (id >= 1 && id <= lastId_) throw ApiError(SKIMAP_ERROR_DESTROYED, "the map was destroyed");
    throw ApiError(SKIMAP_ERROR_INVALID_HANDLE, "the handle is not a map of this library");
  }
  if (std::this_thread::get_id() != owner_) {
    std::ostringstream text;
    text << "called from thread " << std::this_thread::get_id() << ", but the map belongs to thread " << owner_;
    throw ApiError(SKIMAP_ERROR_WRONG_THREAD, text.str());
  }
  if (busy_) throw ApiError(SKIMAP_ERROR_BUSY, "called from inside one of the map's callbacks");
}

EmbeddedMap& MapRegistry::use(skimap_map* handle) {
  const std::lock_guard lock(mutex_);
  check(handle);
  return *map_;
}

std::unique_ptr<EmbeddedMap> MapRegistry::take(skimap_map* handle) {
  const std::lock_guard lock(mutex_);
  check(handle);
  liveId_ = 0;
  // The map slot stays taken by the owner until the destruction is over (see skimap_destroy).
  reserved_ = true;
  return std::move(map_);
}

MapRegistry::Busy::Busy(MapRegistry& registry) : registry_(registry) {
  const std::lock_guard lock(registry_.mutex_);
  registry_.busy_ = true;
}

MapRegistry::Busy::~Busy() {
  const std::lock_guard lock(registry_.mutex_);
  registry_.busy_ = false;
}

}  // namespace skimap::capi
