// JNIEnv per thread, local frames, strings and exceptions for the host bridge.
#include "jni/JniEnvironment.h"

#include "bridge/AppCommunicationService.h"
#include "engine/io/JsonRecord.h"
#include "jni/Utf16.h"

#include <algorithm>

namespace skimap::jni {
namespace {

// Detaches the thread at its end if this bridge attached it.
struct ThreadAttachment {
  JavaVM* vm = nullptr;
  ~ThreadAttachment() {
    if (vm) vm->DetachCurrentThread();
  }
};

thread_local ThreadAttachment attachment;

jint attachCurrentThread(JavaVM& vm, JNIEnv** env) {
  JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("skimap"), nullptr};
#if defined(__ANDROID__)
  return vm.AttachCurrentThread(env, &args);
#else
  return vm.AttachCurrentThread(reinterpret_cast<void**>(env), &args);
#endif
}

// The text of a throwable: its toString(), or a fixed text when even that fails.
std::string describeThrowable(JNIEnv& env, jthrowable throwable) {
  const jclass cls = env.GetObjectClass(throwable);
  const jmethodID toString = cls ? env.GetMethodID(cls, "toString", "()Ljava/lang/String;") : nullptr;
  const auto text =
      toString ? static_cast<jstring>(env.CallObjectMethod(throwable, toString)) : nullptr;
  if (env.ExceptionCheck()) {
    env.ExceptionClear();
    return "a Java exception whose text could not be read";
  }
  return fromJavaString(env, text).value_or("a Java exception");
}

}  // namespace

JNIEnv& envForCurrentThread(JavaVM& vm) {
  void* env = nullptr;
  const jint state = vm.GetEnv(&env, JNI_VERSION_1_6);
  if (state == JNI_OK) return *static_cast<JNIEnv*>(env);
  if (state != JNI_EDETACHED) throw HostCallError("the JVM does not offer JNI 1.6 to this thread");
  JNIEnv* attached = nullptr;
  if (attachCurrentThread(vm, &attached) != JNI_OK || !attached)
    throw HostCallError("the JVM refused to attach this thread");
  attachment.vm = &vm;
  return *attached;
}

LocalFrame::LocalFrame(JNIEnv& env, jint capacity) : env_(env) {
  if (env_.PushLocalFrame(capacity) != 0) {
    env_.ExceptionClear();
    throw HostCallError("out of memory for JNI local references");
  }
}

LocalFrame::~LocalFrame() { env_.PopLocalFrame(nullptr); }

GlobalClass::GlobalClass(JavaVM& vm, JNIEnv& env, jclass cls)
    : vm_(vm), cls_(static_cast<jclass>(env.NewGlobalRef(cls))) {}

GlobalClass::~GlobalClass() {
  if (!cls_) return;
  void* env = nullptr;
  if (vm_.GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) static_cast<JNIEnv*>(env)->DeleteGlobalRef(cls_);
}

void throwIfJavaException(JNIEnv& env, std::string_view what) {
  if (!env.ExceptionCheck()) return;
  const jthrowable throwable = env.ExceptionOccurred();
  env.ExceptionClear();
  std::string text = throwable ? describeThrowable(env, throwable) : "a Java exception";
  if (throwable) env.DeleteLocalRef(throwable);
  throw HostCallError(std::string(what) + " failed: " + text);
}

jstring toJavaString(JNIEnv& env, std::string_view text) {
  const std::u16string utf16 = utf8ToUtf16(text);
  const jstring result = env.NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
  throwIfJavaException(env, "creating a Java string");
  return result;
}

namespace {

// The characters of a Java string, lent by the JVM (without a copy where it can) until the end
// of the scope; no JNI call may come in between.
class CriticalChars {
 public:
  CriticalChars(JNIEnv& env, jstring text) : env_(env), text_(text), chars_(env.GetStringCritical(text, nullptr)) {}
  ~CriticalChars() {
    if (chars_ != nullptr) env_.ReleaseStringCritical(text_, chars_);
  }
  CriticalChars(const CriticalChars&) = delete;
  CriticalChars& operator=(const CriticalChars&) = delete;
  const char16_t* get() const { return reinterpret_cast<const char16_t*>(chars_); }

 private:
  JNIEnv& env_;
  jstring text_;
  const jchar* chars_;
};

}  // namespace

std::optional<std::string> fromJavaString(JNIEnv& env, jstring text) {
  if (!text) return std::nullopt;
  const auto length = static_cast<std::size_t>(env.GetStringLength(text));
  std::string utf8;
  {
    const CriticalChars chars(env, text);
    if (chars.get() == nullptr) throw HostCallError("reading a Java string: the JVM lent no characters");
    // Converted straight from the JVM's characters, with the spare room that lets a JSON text
    // be parsed in place: the one copy a host text takes on its way in.
    utf8 = utf16ToUtf8(std::u16string_view(chars.get(), length), engine::kJsonTextPadding);
  }
  throwIfJavaException(env, "reading a Java string");
  return utf8;
}

std::string jniClassName(std::string_view dottedName) {
  std::string name(dottedName);
  std::replace(name.begin(), name.end(), '.', '/');
  return name;
}

}  // namespace skimap::jni
