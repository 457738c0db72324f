// Host calls through the C callback table.
#include "capi/CallbackBridge.h"

#include "engine/io/JsonRecord.h"
#include "engine/io/Utf8.h"

namespace skimap::capi {
namespace {

// The slot of the text pull running on this thread; a setter only writes into this one, so a
// slot pointer kept past its callback is refused instead of written through.
thread_local skimap_text* openSlot = nullptr;

// Throws HostCallError with the callback's table name in front of the reason, such as "host
// callback log is missing from the bridge table". It never returns, so callers need no fallback
// value after it.
[[noreturn]] void fail(const char* name, const std::string& why) {
  throw HostCallError(std::string("host callback ") + name + " " + why);
}

// Zero is the one status that counts as success; a negative status throws just as a positive one
// does.
void check(const char* name, int status) {
  if (status != 0) fail(name, "reported failure (" + std::to_string(status) + ")");
}

// Hands the pointer back unchanged, with its own type, so a caller can test and call it in one
// expression. A null entry throws before the call is made.
template <class Callback>
Callback required(const char* name, Callback callback) {
  if (callback == nullptr) fail(name, "is missing from the bridge table");
  return callback;
}

// Opens a slot for the duration of one callback; slots nest per thread (a host may pull one
// text while answering another only through the map, which refuses calls from callbacks).
class OpenSlot {
 public:
  // The initializer saves the outer slot before the body overwrites openSlot; the destructor needs
  // that value.
  explicit OpenSlot(skimap_text& slot) : previous_(openSlot) { openSlot = &slot; }
  // Runs on an exception too, so a throwing callback cannot leave openSlot pointing at a dead
  // stack object.
  ~OpenSlot() { openSlot = previous_; }
  OpenSlot(const OpenSlot&) = delete;
  OpenSlot& operator=(const OpenSlot&) = delete;

 private:
  skimap_text* previous_;
};

}  // namespace

skimap_result setOpenText(skimap_text* slot, const char* text, std::string& error) {
  // Must come before the comparison below: with no callback running openSlot is null as well, so a
  // null slot would match it and be dereferenced.
  if (slot == nullptr) {
    error = "the text slot is NULL";
    return SKIMAP_ERROR_NULL_ARGUMENT;
  }
  // Compares addresses only and reads nothing through the pointer. While pulls are nested, the
  // outer slot is refused too, until the inner one closes.
  if (slot != openSlot) {
    error = "the text slot is not open: call skimap_text_set only inside the callback that received it";
    return SKIMAP_ERROR_INVALID_ARGUMENT;
  }
  // Null is a valid answer. It also wipes an earlier text or refusal, since the last call in a
  // callback decides.
  if (text == nullptr) {
    slot->value.reset();
    slot->refusal.clear();
    return SKIMAP_OK;
  }
  const std::string_view bytes(text);
  // The refusal stays in the slot, so pullText throws even when the host ignores this error and
  // returns 0. For the bytes 'a', 'b', 0xFF the reported offset is 2.
  if (const std::size_t bad = engine::findInvalidUtf8(bytes); bad != std::string_view::npos) {
    slot->value.reset();
    slot->refusal = "handed a text that is not UTF-8 (bad byte at offset " + std::to_string(bad) + ")";
    error = "the text is not UTF-8 (bad byte at offset " + std::to_string(bad) + ")";
    return SKIMAP_ERROR_INVALID_UTF8;
  }
  // The one copy of the host's text, with the room that lets a JSON text be parsed in place.
  slot->value.emplace(engine::jsonTextCopy(bytes));
  slot->refusal.clear();
  return SKIMAP_OK;
}

// Passes a slot on this stack frame to the callback, which fills it through setOpenText. If the
// callback succeeds without setting a text, the result is nullopt, the same as for a null text.
std::optional<std::string> CallbackBridge::pullText(const char* name, skimap_text_fn callback) {
  required(name, callback);
  skimap_text slot;
  int status = 0;
  {
    const OpenSlot open(slot);
    status = callback(c_.user, &slot);
  }
  // The status is judged before the refusal, so a callback that does both is reported by its
  // status.
  check(name, status);
  if (!slot.refusal.empty()) fail(name, slot.refusal);
  return std::move(slot.value);
}

// A callback that returns 0 without writing its answer yields 0.
std::int32_t CallbackBridge::pullInt(const char* name, skimap_int_fn callback) {
  std::int32_t value = 0;
  check(name, required(name, callback)(c_.user, &value));
  return value;
}

bool CallbackBridge::pullBool(const char* name, skimap_bool_fn callback) {
  int value = 0;
  check(name, required(name, callback)(c_.user, &value));
  // A 2 or -1 throws here instead of passing as true.
  if (value != 0 && value != 1) fail(name, "answered " + std::to_string(value) + " for a switch (0 or 1)");
  return value == 1;
}

std::int32_t CallbackBridge::GetSlopeLiftVersion() { return pullInt("get_slope_lift_version", c_.get_slope_lift_version); }
std::optional<std::string> CallbackBridge::GetAreaJson() { return pullText("get_area_json", c_.get_area_json); }
std::optional<std::string> CallbackBridge::GetAreaJsonHash() { return pullText("get_area_json_hash", c_.get_area_json_hash); }
std::optional<std::string> CallbackBridge::GetLocalizedStringsJson() {
  return pullText("get_localized_strings_json", c_.get_localized_strings_json);
}
std::optional<std::string> CallbackBridge::GetAreaId() { return pullText("get_area_id", c_.get_area_id); }
std::optional<std::string> CallbackBridge::GetMyLocationJson() {
  return pullText("get_my_location_json", c_.get_my_location_json);
}
std::optional<std::string> CallbackBridge::GetFriendPicturesJson() {
  return pullText("get_friend_pictures_json", c_.get_friend_pictures_json);
}
std::optional<std::string> CallbackBridge::GetFriendsLocationJson() {
  return pullText("get_friends_location_json", c_.get_friends_location_json);
}
std::int32_t CallbackBridge::GetDistanceForCapping() {
  return pullInt("get_distance_for_capping", c_.get_distance_for_capping);
}
std::int32_t CallbackBridge::GetEntryPointHLRadius() {
  return pullInt("get_entry_point_hl_radius", c_.get_entry_point_hl_radius);
}
std::int32_t CallbackBridge::GetReplayAnimationDuration() {
  return pullInt("get_replay_animation_duration", c_.get_replay_animation_duration);
}
bool CallbackBridge::GetShowReplayButton() { return pullBool("get_show_replay_button", c_.get_show_replay_button); }
bool CallbackBridge::GetDisableLiftPlates() { return pullBool("get_disable_lift_plates", c_.get_disable_lift_plates); }
bool CallbackBridge::GetDisableAllPois() { return pullBool("get_disable_all_pois", c_.get_disable_all_pois); }
std::int32_t CallbackBridge::GetCutoffDurationInMinutes() {
  return pullInt("get_cutoff_duration_in_minutes", c_.get_cutoff_duration_in_minutes);
}
std::optional<std::string> CallbackBridge::GetAndClearCommandJson() {
  return pullText("get_and_clear_command_json", c_.get_and_clear_command_json);
}

void CallbackBridge::BackTouchedOnMap() {
  check("back_touched_on_map", required("back_touched_on_map", c_.back_touched_on_map)(c_.user));
}

// Unlike the other switches, this entry may be null, which means false; a callback that is present
// can still throw.
bool CallbackBridge::inDebug() { return c_.in_debug ? pullBool("in_debug", c_.in_debug) : false; }

void CallbackBridge::log(const std::string& message) {
  check("log", required("log", c_.log)(c_.user, message.c_str()));
}

void CallbackBridge::mapCrashed(const std::string& message, const std::string& stackTrace) {
  check("map_crashed", required("map_crashed", c_.map_crashed)(c_.user, message.c_str(), stackTrace.c_str()));
}

// The flag crosses the C boundary as an int, 1 or 0. Both strings are lent for the call only, so a
// host that needs them later must copy them.
void CallbackBridge::kelmoToMobileApp(const std::string& idString, const std::string& typeString, bool toBooking) {
  check("kelmo_to_mobile_app", required("kelmo_to_mobile_app", c_.kelmo_to_mobile_app)(
                                   c_.user, idString.c_str(), typeString.c_str(), toBooking ? 1 : 0));
}

void CallbackBridge::kelmoToShowWebcam(const std::string& idString) {
  check("kelmo_to_show_webcam", required("kelmo_to_show_webcam", c_.kelmo_to_show_webcam)(c_.user, idString.c_str()));
}

// A missing callback gives "test", while a null answer from a present one gives an empty string.
std::string CallbackBridge::systemLanguage() {
  if (!c_.system_language) return "test";
  return pullText("system_language", c_.system_language).value_or("");
}

// The default "69" applies only when the entry is null; a null answer becomes an empty string,
// which the caller has to handle.
std::string CallbackBridge::GetFieldOfView() {
  if (!c_.get_field_of_view) return "69";
  return pullText("get_field_of_view", c_.get_field_of_view).value_or("");
}

}  // namespace skimap::capi
