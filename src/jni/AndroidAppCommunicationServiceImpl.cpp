// The production host bridge: static method calls of the host class over JNI.
#include "jni/AndroidAppCommunicationServiceImpl.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace skimap {

// One host call: the thread's JNIEnv, a local frame released at its end, the host class and
// the static method by name and signature. Every failure throws HostCallError.
class AndroidAppCommunicationServiceImpl::Call {
 public:
  // Members initialise in declaration order: the environment, then the frame pushed on it, then
  // the error text. The frame must exist before the lookups below create local references. If one
  // of them throws, the finished frame_ member is still destroyed, so the frame is popped even
  // though ~Call never runs.
  Call(AndroidAppCommunicationServiceImpl& bridge, const char* method, const char* signature)
      : env_(jni::envForCurrentThread(bridge.vm_)), frame_(env_, kFrameCapacity), what_(describe(bridge, method)) {
    // The kept global class works on any attached thread. The FindClass fallback depends on the
    // calling thread's class loader, and its result is a local reference owned by frame_.
    cls_ = bridge.hostClass_ ? bridge.hostClass_->get() : env_.FindClass(jni::jniClassName(bridge.className_).c_str());
    // A pending Java exception must be cleared before the next JNI lookup, so each step is checked
    // separately.
    jni::throwIfJavaException(env_, what_);
    if (!cls_) throw HostCallError(what_ + " failed: the host class is missing");
    // Method and signature must match the host's declaration exactly, return type included.
    // Otherwise a NoSuchMethodError is left pending, which the next line turns into a
    // HostCallError.
    method_ = env_.GetStaticMethodID(cls_, method, signature);
    jni::throwIfJavaException(env_, what_);
    if (!method_) throw HostCallError(what_ + " failed: the host method is missing");
  }

  /// The environment of the call.
  JNIEnv& env() { return env_; }
  /// A string argument (a local reference of this call's frame).
  jvalue text(const std::string& value) {
    jvalue v;
    v.l = jni::toJavaString(env_, value);
    return v;
  }

  // The null argument array is valid only for signatures without parameters, such as "()I".
  jint callInt() { return checked(env_.CallStaticIntMethodA(cls_, method_, nullptr)); }
  jboolean callBoolean() { return checked(env_.CallStaticBooleanMethodA(cls_, method_, nullptr)); }
  // A Java null becomes nullopt, while an empty Java string stays an empty value. The text is
  // copied into a std::string, so it outlives the frame.
  std::optional<std::string> callString(const jvalue* args = nullptr) {
    // The cast is unchecked, so use this only with signatures that return java.lang.String.
    const auto result = static_cast<jstring>(checked(env_.CallStaticObjectMethodA(cls_, method_, args)));
    return jni::fromJavaString(env_, result);
  }
  void callVoid(const jvalue* args) {
    env_.CallStaticVoidMethodA(cls_, method_, args);
    jni::throwIfJavaException(env_, what_);
  }

 private:
  // The argument strings, the class, the result and an exception's text fit easily.
  static constexpr jint kFrameCapacity = 16;

  // With className_ "a.B" and method "getVersion" this gives "host call a.B.getVersion", to which
  // the error paths append " failed: " and the reason.
  static std::string describe(const AndroidAppCommunicationServiceImpl& bridge, const char* method) {
    return "host call " + bridge.className_ + "." + method;
  }

  // The JNI call is evaluated as the argument, so it has finished when the check runs. After a
  // Java exception its result is meaningless and is dropped by the throw.
  template <class T>
  T checked(T result) {
    jni::throwIfJavaException(env_, what_);
    return result;
  }

  // Keep env_ declared before frame_, whose initialiser uses it.
  JNIEnv& env_;
  jni::LocalFrame frame_;
  std::string what_;
  // Either borrowed from the bridge's hostClass_ or local to frame_, so it is never released here.
  jclass cls_ = nullptr;
  jmethodID method_ = nullptr;
};

// A missing class is tolerated here, but failing to get an environment or a local frame throws
// HostCallError.
AndroidAppCommunicationServiceImpl::AndroidAppCommunicationServiceImpl(JavaVM& vm, std::string javaClass)
    : vm_(vm), className_(std::move(javaClass)) {
  JNIEnv& env = jni::envForCurrentThread(vm_);
  jni::LocalFrame frame(env, 4);
  const jclass cls = env.FindClass(jni::jniClassName(className_).c_str());
  if (env.ExceptionCheck()) env.ExceptionClear();  // not loaded yet: looked up again per call
  // The local reference ends with this frame and belongs to this thread, hence the global one.
  // hostClass_ is not set anywhere else.
  if (cls) hostClass_ = std::make_unique<jni::GlobalClass>(vm_, env, cls);
}

AndroidAppCommunicationServiceImpl::~AndroidAppCommunicationServiceImpl() = default;

std::int32_t AndroidAppCommunicationServiceImpl::callInt(const char* method) {
  return Call(*this, method, "()I").callInt();
}

bool AndroidAppCommunicationServiceImpl::callBoolean(const char* method) {
  return Call(*this, method, "()Z").callBoolean() == JNI_TRUE;
}

std::optional<std::string> AndroidAppCommunicationServiceImpl::callString(const char* method) {
  // The temporary Call lives until the end of the full expression, so the string is converted
  // before the frame is popped.
  return Call(*this, method, "()Ljava/lang/String;").callString();
}

std::int32_t AndroidAppCommunicationServiceImpl::GetSlopeLiftVersion() { return callInt("getVersion"); }
std::optional<std::string> AndroidAppCommunicationServiceImpl::GetAreaJson() { return callString("getAreaJson"); }
std::optional<std::string> AndroidAppCommunicationServiceImpl::GetAreaJsonHash() {
  return callString("getAreaJsonHash");
}
std::optional<std::string> AndroidAppCommunicationServiceImpl::GetLocalizedStringsJson() {
  return callString("getLocalizedStringsJson");
}
std::optional<std::string> AndroidAppCommunicationServiceImpl::GetAreaId() { return callString("getLatestAreaId"); }
std::optional<std::string> AndroidAppCommunicationServiceImpl::GetMyLocationJson() {
  return callString("getLatestLocationJson");
}
std::optional<std::string> AndroidAppCommunicationServiceImpl::GetFriendPicturesJson() {
  return callString("getPicturesJson");
}
std::optional<std::string> AndroidAppCommunicationServiceImpl::GetFriendsLocationJson() {
  return callString("getFriendsLocationJson");
}
std::int32_t AndroidAppCommunicationServiceImpl::GetDistanceForCapping() { return callInt("getDistanceForCapping"); }
std::int32_t AndroidAppCommunicationServiceImpl::GetEntryPointHLRadius() {
  return callInt("getMaxEntryPointHighlightRadius");
}
std::int32_t AndroidAppCommunicationServiceImpl::GetReplayAnimationDuration() {
  return callInt("getReplayAnimationDuration");
}
bool AndroidAppCommunicationServiceImpl::GetShowReplayButton() { return callBoolean("getShowReplayButton"); }
bool AndroidAppCommunicationServiceImpl::GetDisableLiftPlates() { return callBoolean("getDisableLiftPlates"); }
bool AndroidAppCommunicationServiceImpl::GetDisableAllPois() { return callBoolean("getDisableAllPois"); }
std::int32_t AndroidAppCommunicationServiceImpl::GetCutoffDurationInMinutes() {
  return callInt("getCutoffDurationInMinutes");
}
std::optional<std::string> AndroidAppCommunicationServiceImpl::GetAndClearCommandJson() {
  return callString("getAndClearCommandJson");
}

// The host method returns a String, so it is looked up and called as such although the result is
// dropped; a void signature would not match.
void AndroidAppCommunicationServiceImpl::BackTouchedOnMap() { callString("backClickedOnMap"); }

void AndroidAppCommunicationServiceImpl::log(const std::string& message) {
  Call call(*this, "doLog", "(Ljava/lang/String;)Ljava/lang/String;");
  const std::array<jvalue, 1> args{call.text(message)};
  call.callString(args.data());
}

// Reporting can itself throw HostCallError, so callers on an error path must expect that.
void AndroidAppCommunicationServiceImpl::mapCrashed(const std::string& message, const std::string& stackTrace) {
  Call call(*this, "mapCrashed", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
  // If the second conversion throws, the first string is still released with the call's frame.
  const std::array<jvalue, 2> args{call.text(message), call.text(stackTrace)};
  call.callString(args.data());
}

void AndroidAppCommunicationServiceImpl::kelmoToMobileApp(const std::string& idString, const std::string& typeString,
                                                          bool toBooking) {
  Call call(*this, "kelmoToMobileApp", "(Ljava/lang/String;Ljava/lang/String;Z)V");
  jvalue booking;
  // jvalue is a union: the member set must match the parameter type in the signature, here z for
  // Z.
  booking.z = toBooking ? JNI_TRUE : JNI_FALSE;
  // The order follows the signature, as the JVM reads the array by position.
  const std::array<jvalue, 3> args{call.text(idString), call.text(typeString), booking};
  call.callVoid(args.data());
}

void AndroidAppCommunicationServiceImpl::kelmoToShowWebcam(const std::string& idString) {
  Call call(*this, "kelmoToShowWebcam", "(Ljava/lang/String;)V");
  const std::array<jvalue, 1> args{call.text(idString)};
  call.callVoid(args.data());
}

}  // namespace skimap
