// The JNI plumbing of the host bridge: the calling thread's JNIEnv (attaching a thread the
// JVM does not know, and detaching it again when the thread ends), a local reference frame
// that releases every local reference of one host call also when the call fails, strings in
// both directions, and pending Java exceptions turned into C++ exceptions.
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>

namespace skimap::jni {

/// The calling thread's JNIEnv; a thread that is not attached to the JVM is attached now
/// (and detached when it ends). Throws HostCallError when the JVM refuses.
JNIEnv& envForCurrentThread(JavaVM& vm);

/// A local reference frame: every local reference created while it lives is released when it
/// ends, whether the host call returned or threw.
class LocalFrame {
 public:
  /// Opens a frame with room for `capacity` references; throws HostCallError when out of memory.
  LocalFrame(JNIEnv& env, jint capacity);
  ~LocalFrame();
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

 private:
  JNIEnv& env_;
};

/// A global reference to a class, released (on an attached thread) when it ends.
class GlobalClass {
 public:
  /// Takes a new global reference to the class.
  GlobalClass(JavaVM& vm, JNIEnv& env, jclass cls);
  ~GlobalClass();
  GlobalClass(const GlobalClass&) = delete;
  GlobalClass& operator=(const GlobalClass&) = delete;
  /// The class.
  jclass get() const { return cls_; }

 private:
  JavaVM& vm_;
  jclass cls_;
};

/// If a Java exception is pending: clears it and throws HostCallError naming `what` and the
/// exception's text. Returns when none is pending.
void throwIfJavaException(JNIEnv& env, std::string_view what);

/// A new Java string (a local reference) of the UTF-8 text.
jstring toJavaString(JNIEnv& env, std::string_view text);

/// The UTF-8 text of a Java string; nullopt for null.
std::optional<std::string> fromJavaString(JNIEnv& env, jstring text);

/// "com.a.B" -> "com/a/B", the form FindClass takes.
std::string jniClassName(std::string_view dottedName);

}  // namespace skimap::jni
