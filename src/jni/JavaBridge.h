// How a host app hands the map its JavaVM, so that the map's host bridge can call the host
// class. Two ways, either is enough:
//
//   - System.loadLibrary of the library that holds skimap_jni: the JVM calls JNI_OnLoad, which
//     installs the bridge (link skimap_jni whole into that library, e.g. with CMake's
//     $<LINK_LIBRARY:WHOLE_ARCHIVE,skimap_jni>, so that JNI_OnLoad is kept);
//   - an explicit call of skimap_set_java_vm(vm) (C) or skimap::jni::installJavaVM(vm) (C++)
//     from the host's native code, before the map's scene is first built, e.g. when the
//     library is loaded by other means or JNI_OnLoad belongs to another library.
//
// Call it on a thread the host app started (the thread of System.loadLibrary is one): the host
// class is looked up there, because on Android threads started from native code see only the
// system classes. The map may then call the bridge from any thread; threads the JVM does not
// know are attached on their first call and detached when they end.
#pragma once

#include <jni.h>

namespace skimap::jni {

/// Installs the production host bridge over the JVM (see the file comment) and declares the
/// process's platform Android. Installing again has no effect once the map has created its bridge.
void installJavaVM(JavaVM& vm);

}  // namespace skimap::jni

extern "C" {
/// C entry point of installJavaVM for hosts that do not load the library with System.loadLibrary.
JNIEXPORT void skimap_set_java_vm(JavaVM* vm);
/// Called by the JVM when System.loadLibrary loads the library; installs the bridge.
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
}
