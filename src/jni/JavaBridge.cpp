// Installation of the production host bridge from the host's JavaVM.
#include "jni/JavaBridge.h"

#include "bridge/AppCommunication.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "jni/AndroidAppCommunicationServiceImpl.h"

#include <exception>
#include <memory>

namespace skimap::jni {

void installJavaVM(JavaVM& vm) {
  // The bridge is made here, on the host's thread, so that it finds the host class.
  std::shared_ptr<AppCommunicationService> bridge = std::make_shared<AndroidAppCommunicationServiceImpl>(vm);
  AppCommunication::setProductionFactory([bridge] { return bridge; });
  // A map handed a Java VM runs inside an Android app, whatever system the library was built for.
  engine::Device::setProcessPlatform(engine::Platform::Android);
}

}  // namespace skimap::jni

extern "C" {

// No exception may cross into the host's C or Java frames: a failed installation is logged,
// and the map then reports every host call as failing.
static void installOrLog(JavaVM* vm) {
  try {
    if (vm) skimap::jni::installJavaVM(*vm);
  } catch (const std::exception& error) {
    engine::Log::error(std::string("The map's host bridge could not be installed: ") + error.what());
  }
}

JNIEXPORT void skimap_set_java_vm(JavaVM* vm) { installOrLog(vm); }

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
  installOrLog(vm);
  return JNI_VERSION_1_6;
}

}  // extern "C"
