// The production host bridge: every host operation is a call of a static method of the host
// app's Java class "com.quarn.ski.app.view.map.StaticDataHolder", by name, with the exact
// signature the host class must declare:
//
//   int getVersion()                      String getAreaJson()
//   String getAreaJsonHash()              String getLocalizedStringsJson()
//   String getLatestAreaId()              String getLatestLocationJson()
//   String getPicturesJson()              String getFriendsLocationJson()
//   int getDistanceForCapping()           int getMaxEntryPointHighlightRadius()
//   int getReplayAnimationDuration()      boolean getShowReplayButton()
//   boolean getDisableLiftPlates()        boolean getDisableAllPois()
//   int getCutoffDurationInMinutes()      String getAndClearCommandJson()
//   String backClickedOnMap()             String doLog(String)
//   String mapCrashed(String, String)     void kelmoToMobileApp(String, String, boolean)
//   void kelmoToShowWebcam(String)
//
// The String results of backClickedOnMap, doLog and mapCrashed are ignored; inDebug,
// systemLanguage and GetFieldOfView are answered here (false, "test", "69").
//
// Each call runs in its own local reference frame, so every local reference (the class
// handle, the argument strings, the result) is released whether the call returned or failed.
// A missing class or method, a signature that does not match and an exception thrown by the
// host all become a HostCallError carrying the Java exception's text; nothing stands in for
// the lost result. Calls may come from any thread: a thread the JVM does not know is attached.
#pragma once

#include "bridge/AppCommunicationService.h"
#include "jni/JniEnvironment.h"

#include <jni.h>

#include <memory>
#include <string>

namespace skimap {

/// The production host bridge over JNI (see the file comment).
class AndroidAppCommunicationServiceImpl final : public AppCommunicationService {
 public:
  /// The host class.
  static constexpr const char* staticJavaClass = "com.quarn.ski.app.view.map.StaticDataHolder";

  /// A bridge to the host class in the JVM. The class is looked up now, on the calling thread,
  /// and kept: on Android only threads that the app started can find the app's classes, so
  /// construct the bridge on such a thread (JNI_OnLoad does). When the class is not found now
  /// it is looked up again at each call (and a call fails while it stays missing).
  explicit AndroidAppCommunicationServiceImpl(JavaVM& vm, std::string javaClass = staticJavaClass);
  ~AndroidAppCommunicationServiceImpl() override;

  std::int32_t GetSlopeLiftVersion() override;
  std::optional<std::string> GetAreaJson() override;
  std::optional<std::string> GetAreaJsonHash() override;
  std::optional<std::string> GetLocalizedStringsJson() override;
  std::optional<std::string> GetAreaId() override;
  std::optional<std::string> GetMyLocationJson() override;
  std::optional<std::string> GetFriendPicturesJson() override;
  std::optional<std::string> GetFriendsLocationJson() override;
  std::int32_t GetDistanceForCapping() override;
  std::int32_t GetEntryPointHLRadius() override;
  std::int32_t GetReplayAnimationDuration() override;
  bool GetShowReplayButton() override;
  bool GetDisableLiftPlates() override;
  bool GetDisableAllPois() override;
  std::int32_t GetCutoffDurationInMinutes() override;
  std::optional<std::string> GetAndClearCommandJson() override;
  void BackTouchedOnMap() override;
  bool inDebug() override { return false; }
  void log(const std::string& message) override;
  void mapCrashed(const std::string& message, const std::string& stackTrace) override;
  void kelmoToMobileApp(const std::string& idString, const std::string& typeString, bool toBooking) override;
  void kelmoToShowWebcam(const std::string& idString) override;
  std::string systemLanguage() override { return "test"; }
  std::string GetFieldOfView() override { return "69"; }

 private:
  class Call;
  std::int32_t callInt(const char* method);
  bool callBoolean(const char* method);
  std::optional<std::string> callString(const char* method);

  JavaVM& vm_;
  std::string className_;
  std::unique_ptr<jni::GlobalClass> hostClass_;
};

}  // namespace skimap
