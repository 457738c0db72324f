// The native methods of com.quarn.ski.app.view.map.MapNative: each converts its Java arguments
// and calls the C interface, which checks handles, threads and texts. Java strings arrive as
// UTF-8 (an unpaired surrogate becomes U+FFFD); a null string stays NULL.
#include "jni/JniEnvironment.h"
#include "skimap/skimap.h"

#include <jni.h>

#include <cstring>
#include <optional>
#include <string>

namespace {

// A Java string as a C string for the duration of one call; NULL for null.
class CText {
 public:
  // Nothing may throw out of this constructor: the native methods build their texts outside any
  // try block, and a C++ exception must not unwind into the JVM.
  CText(JNIEnv* env, jstring text) {
    try {
      value_ = skimap::jni::fromJavaString(*env, text);
    } catch (...) {
      // The conversion's own failure (out of memory) leaves the text null; the C call says so.
      value_.reset();
    }
  }
  // The pointer refers to the buffer inside this object, so it is valid only while the CText
  // lives. An empty Java string gives a pointer to "", not NULL, so the C call can tell an empty
  // text from an absent one.
  const char* get() const { return value_ ? value_->c_str() : nullptr; }

 private:
  // Without a value both for a Java null and for a failed conversion; get() turns either into
  // NULL.
  std::optional<std::string> value_;
};

// Stores a Java int in a C enum field as bytes: the C interface checks the value, and no value
// outside the enum's range is ever read as the C++ enum type here.
template <class Enum>
void storeEnum(Enum& field, jint value) {
  // The copy below writes sizeof(jint) bytes into the field. Equal sizes mean that it fills the
  // field exactly, neither running into the next member nor leaving old bytes behind.
  static_assert(sizeof(Enum) == sizeof(jint));
  std::memcpy(&field, &value, sizeof value);
}

// Undoes the cast at the end of create: pointer to intptr_t to jlong there, and back here. Where
// pointers have 32 bits the narrowing loses nothing, because the number was widened from such a
// pointer. A handle of 0, which create returns on failure, becomes a null pointer for the C
// interface to judge.
skimap_map* mapOf(jlong handle) { return reinterpret_cast<skimap_map*>(static_cast<std::intptr_t>(handle)); }

}  // namespace

extern "C" {

// Builds a map from the Java settings and returns its address as the handle that the other methods
// take. Failure is reported as 0; the status code itself is not passed on, unlike in the methods
// that return jint.
JNIEXPORT jlong JNICALL Java_com_quarn_ski_app_view_map_MapNative_create(
    JNIEnv* env, jclass, jint width, jint height, jfloat dpi, jint platform, jint target, jstring dataDir,
    jstring assetsDir, jstring credit) {
  // The three texts are named locals because config stores bare pointers into them. They have to
  // outlive skimap_create; a temporary CText in the assignments below would leave config pointing
  // at freed memory.
  const CText data(env, dataDir);
  const CText assets(env, assetsDir);
  const CText creditText(env, credit);
  skimap_config config;
  // Runs before the assignments, so that the values from Java are written last.
  skimap_config_init(&config);
  config.width = width;
  config.height = height;
  config.dpi = dpi;
  // The Java numbers are stored unchecked, so they have to match the values of the C enums.
  storeEnum(config.platform, platform);
  storeEnum(config.target, target);
  config.data_dir = data.get();
  config.assets_dir = assets.get();
  config.credit = creditText.get();
  skimap_map* map = nullptr;
  if (skimap_create(&config, &map) != SKIMAP_OK) return 0;
  return static_cast<jlong>(reinterpret_cast<std::intptr_t>(map));
}

// Returns the C status unchanged, as the other methods with a jint result do; no Java exception is
// raised for an error.
JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_frame(JNIEnv*, jclass, jlong map, jdouble seconds) {
  return skimap_frame(mapOf(map), seconds);
}

JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_resize(JNIEnv*, jclass, jlong map, jint width,
                                                                        jint height) {
  return skimap_resize(mapOf(map), width, height);
}

JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_setDpi(JNIEnv*, jclass, jlong map, jfloat dpi) {
  return skimap_set_dpi(mapOf(map), dpi);
}

JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_focus(JNIEnv*, jclass, jlong map, jboolean focused) {
  // A jboolean is an unsigned byte; the C flag receives exactly 1 for a nonzero value and 0
  // otherwise.
  return skimap_focus(mapOf(map), focused ? 1 : 0);
}

JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_touch(JNIEnv*, jclass, jlong map, jint id, jint phase,
                                                                       jfloat x, jfloat y) {
  // Unlike the enums in create, the phase is passed by value as the enum type, so its range is
  // checked before the cast. Both bounds are accepted phases. A bad phase returns here before the
  // handle is looked at, so it is the error reported even when the handle is bad too.
  if (phase < SKIMAP_TOUCH_DOWN || phase > SKIMAP_TOUCH_CANCEL) return SKIMAP_ERROR_INVALID_ARGUMENT;
  return skimap_touch(mapOf(map), id, static_cast<skimap_touch_phase>(phase), x, y);
}

JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_backKey(JNIEnv*, jclass, jlong map) {
  return skimap_back_key(mapOf(map));
}

JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_sendMessage(JNIEnv* env, jclass, jlong map,
                                                                             jstring object, jstring method,
                                                                             jstring text) {
  // Each text owns its own buffer, and all three are freed when the method returns, after the C
  // call has finished with them.
  const CText objectText(env, object);
  const CText methodText(env, method);
  const CText argument(env, text);
  return skimap_send_message(mapOf(map), objectText.get(), methodText.get(), argument.get());
}

JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_addDeviceCamera(JNIEnv* env, jclass, jlong map,
                                                                                 jstring name, jboolean frontFacing) {
  const CText cameraName(env, name);
  return skimap_add_device_camera(mapOf(map), cameraName.get(), frontFacing ? 1 : 0);
}

JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_clearDeviceCameras(JNIEnv*, jclass, jlong map) {
  return skimap_clear_device_cameras(mapOf(map));
}

JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_setHeading(JNIEnv*, jclass, jlong map,
                                                                            jfloat trueHeading, jfloat magneticHeading) {
  return skimap_set_heading(mapOf(map), trueHeading, magneticHeading);
}

JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_setGyroscope(JNIEnv*, jclass, jlong map,
                                                                              jboolean supported) {
  return skimap_set_gyroscope(mapOf(map), supported ? 1 : 0);
}

JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_writePng(JNIEnv* env, jclass, jlong map, jstring path) {
  const CText file(env, path);
  return skimap_write_png(mapOf(map), file.get());
}

JNIEXPORT jfloatArray JNICALL Java_com_quarn_ski_app_view_map_MapNative_camera(JNIEnv* env, jclass, jlong map) {
  skimap_camera camera;
  // This null comes without a Java exception from this method, unlike the null of a failed array
  // allocation below.
  if (skimap_get_camera(mapOf(map), &camera) != SKIMAP_OK) return nullptr;
  // The order is the contract with the Java caller, which can tell the six numbers apart only by
  // index: position in 0 to 2, Euler angles in 3 to 5.
  const jfloat values[6] = {camera.position[0], camera.position[1], camera.position[2],
                            camera.euler[0],    camera.euler[1],    camera.euler[2]};
  jfloatArray array = env->NewFloatArray(6);
  // Copies the numbers into the Java array, so the local one may end with the method. It is
  // skipped for null, since an exception is then pending and there is no array to fill.
  if (array != nullptr) env->SetFloatArrayRegion(array, 0, 6, values);
  return array;  // null with an OutOfMemoryError pending when the array could not be made
}

JNIEXPORT jintArray JNICALL Java_com_quarn_ski_app_view_map_MapNative_state(JNIEnv* env, jclass, jlong map) {
  skimap_state state;
  if (skimap_get_state(mapOf(map), &state) != SKIMAP_OK) return nullptr;
  // Java reads these by index: 0 area loaded, 1 quit requested, 2 drew last frame. A new flag
  // belongs at the end, with both counts of 3 below raised to match.
  const jint values[3] = {state.area_loaded, state.quit_requested, state.drew_last_frame};
  jintArray array = env->NewIntArray(3);
  if (array != nullptr) env->SetIntArrayRegion(array, 0, 3, values);
  return array;
}

JNIEXPORT jint JNICALL Java_com_quarn_ski_app_view_map_MapNative_destroy(JNIEnv*, jclass, jlong map) {
  // The handle arrives by value, so the number held on the Java side does not change here; the
  // caller has to forget it.
  return skimap_destroy(mapOf(map));
}

JNIEXPORT jstring JNICALL Java_com_quarn_ski_app_view_map_MapNative_lastError(JNIEnv* env, jclass) {
  try {
    // Making the Java string can throw, and the exception has to stop here rather than reach the
    // JVM; the caller then gets null in place of a text.
    return skimap::jni::toJavaString(*env, skimap_last_error());
  } catch (...) {
    return nullptr;
  }
}

}  // extern "C"
