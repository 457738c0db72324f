// The production host bridge against a real JVM and the test host class StaticDataHolder:
// every operation's arguments and results cross the boundary intact (texts with any
// characters, null, integers, booleans), the boolean reaches the primitive overload, a missing
// class or method and an exception of the host raise HostCallError, calls from threads the JVM
// does not know work, no call leaves a local reference behind, and the JVM's own JNI checks
// (-Xcheck:jni) find no fault such as an exception left unchecked.
#include "jni/AndroidAppCommunicationServiceImpl.h"
#include "jni/JavaBridge.h"
#include "jni/Utf16.h"

#include "bridge/AppCommunication.h"
#include "bridge/EnglishStrings.h"
#include "engine/device/Device.h"
#include "engine/io/JsonRecord.h"
#include "engine/ui/UiServices.h"
#include "scene/MapScene.h"
#include "terrain/CreateTerrain.h"
#include "tests/map_bridge/MapFixture.h"

#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

// The JVM keeps its own allocations until the process ends; the leak checker of sanitizer
// builds leaves them alone (the hook is unused in other builds).
extern "C" const char* __lsan_default_suppressions() { return "leak:libjvm.so\n"; }

namespace skimap::testing {
namespace {

// What the JVM prints (its -Xcheck:jni warnings among it), gathered through its vfprintf hook.
std::mutex jvmOutputMutex;
// Guarded by the mutex above, since the JVM may print from its own threads while a test reads.
std::string jvmOutput;

// Installed as the JVM's replacement for vfprintf. A message longer than 2047 characters is cut in
// the buffer, while the return value is still the full length, as vsnprintf reports it.
jint JNICALL captureJvmOutput(FILE*, const char* format, va_list args) {
  char buffer[2048];
  const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
  const std::lock_guard lock(jvmOutputMutex);
  jvmOutput += buffer;
  return written;
}

// Hands over what has gathered and empties it under the same lock, so a message printed meanwhile
// lands either in this result or in the next one, not in both.
std::string takeJvmOutput() {
  const std::lock_guard lock(jvmOutputMutex);
  return std::exchange(jvmOutput, {});
}

// The one JVM of this process, created on first use with the test classes on its class path.
JavaVM& testJvm() {
  // The static local is initialised once, even if several threads arrive together. A process can
  // create just one JVM, so the tests share it and its static Java fields. A failed creation
  // leaves null here for good, and each later call throws instead of trying again.
  static JavaVM* vm = [] {
    // The option keeps a bare pointer into this string, so it has to live until JNI_CreateJavaVM
    // returns.
    std::string classPath = std::string("-Djava.class.path=") + SKIMAP_JNI_TEST_CLASSES;
    JavaVMOption options[3];
    options[0].optionString = classPath.data();
    options[1].optionString = const_cast<char*>("-Xcheck:jni");
    options[2].optionString = const_cast<char*>("vfprintf");
    // For the option named "vfprintf" the JVM takes the function from extraInfo, not from the
    // option's text.
    options[2].extraInfo = reinterpret_cast<void*>(&captureJvmOutput);
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    // An option the JVM does not know makes the creation fail instead of being skipped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* created = nullptr;
    JNIEnv* env = nullptr;
    // Creation also attaches the calling thread to the JVM, which is why env() below finds an
    // environment on the test thread.
    if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
    return created;
  }();
  if (!vm) throw std::runtime_error("the JVM could not be created");
  return *vm;
}

class JavaHostBridgeTest : public ::testing::Test {
 protected:
  // JNI's FindClass wants the name with slashes; the bridge constructor is given dotted names in
  // the tests below.
  static constexpr const char* kHolder = "com/quarn/ski/app/view/map/StaticDataHolder";

  // The Java side's static fields outlive a test, so they are reset first. The output is emptied
  // after that, so a test answers just for messages printed from here on.
  JavaHostBridgeTest() : vm_(testJvm()), bridge_(vm_) {
    resetHolder();
    takeJvmOutput();
  }
  // Runs after every test, so a complaint of the JNI checks fails the test that caused it. The
  // platform is process-wide and is set back because handing over the Java VM makes later engines
  // take the run for a phone's.
  ~JavaHostBridgeTest() override {
    EXPECT_EQ(takeJvmOutput(), "") << "the JVM's JNI checks complained";
    engine::Device::setProcessPlatform(engine::buildPlatform());
  }

  // An environment belongs to one thread. GetEnv yields null on a thread that is not attached, so
  // this helper and those built on it are for the test thread.
  JNIEnv& env() {
    void* env = nullptr;
    vm_.GetEnv(&env, JNI_VERSION_1_6);
    return *static_cast<JNIEnv*>(env);
  }
  // Returns a new local reference that the caller has to delete; on this long-lived native thread
  // it would otherwise stay.
  jclass holder() { return env().FindClass(kHolder); }

  // Writes a static String field directly, without going through the bridge under test; nullopt
  // becomes Java null.
  void setString(const char* field, const std::optional<std::string>& value) {
    JNIEnv& e = env();
    jclass cls = holder();
    jstring text = nullptr;
    if (value) {
      // The text goes over as UTF-16 because NewStringUTF expects JNI's modified UTF-8, which
      // codes characters above U+FFFF and the null character differently.
      const std::u16string utf16 = jni::utf8ToUtf16(*value);
      text = e.NewString(reinterpret_cast<const jchar*>(utf16.data()), static_cast<jsize>(utf16.size()));
    }
    e.SetStaticObjectField(cls, e.GetStaticFieldID(cls, field, "Ljava/lang/String;"), text);
    if (text) e.DeleteLocalRef(text);
    e.DeleteLocalRef(cls);
  }
  // The counterpart of setString: null becomes nullopt, while an empty Java string becomes an
  // empty text.
  std::optional<std::string> getString(const char* field) {
    JNIEnv& e = env();
    jclass cls = holder();
    auto text = static_cast<jstring>(e.GetStaticObjectField(cls, e.GetStaticFieldID(cls, field, "Ljava/lang/String;")));
    std::optional<std::string> out;
    if (text) {
      // GetStringLength counts UTF-16 units, so a character above U+FFFF takes two places.
      // GetStringRegion copies into this buffer, and nothing has to be released afterwards.
      std::u16string utf16(static_cast<std::size_t>(e.GetStringLength(text)), u'\0');
      e.GetStringRegion(text, 0, e.GetStringLength(text), reinterpret_cast<jchar*>(utf16.data()));
      out = jni::utf16ToUtf8(utf16);
      e.DeleteLocalRef(text);
    }
    e.DeleteLocalRef(cls);
    return out;
  }
  // The "I" descriptor must match the field's declared type int, or the lookup of the field fails.
  void setInt(const char* field, jint value) {
    JNIEnv& e = env();
    jclass cls = holder();
    e.SetStaticIntField(cls, e.GetStaticFieldID(cls, field, "I"), value);
    e.DeleteLocalRef(cls);
  }
  jint getInt(const char* field) {
    JNIEnv& e = env();
    jclass cls = holder();
    const jint value = e.GetStaticIntField(cls, e.GetStaticFieldID(cls, field, "I"));
    e.DeleteLocalRef(cls);
    return value;
  }
  void setBoolean(const char* field, bool value) {
    JNIEnv& e = env();
    jclass cls = holder();
    e.SetStaticBooleanField(cls, e.GetStaticFieldID(cls, field, "Z"), value ? JNI_TRUE : JNI_FALSE);
    e.DeleteLocalRef(cls);
  }
  // Clears the strings named here and the click counter. The other numbers and switches keep what
  // an earlier test left in them, so a test has to set those it reads. Clearing failWith matters
  // most: left set, it would make the host throw in the next test.
  void resetHolder() {
    for (const char* field : {"areaJson", "areaJsonHash", "localizedStringsJson", "latestAreaId", "latestLocationJson",
                              "picturesJson", "friendsLocationJson", "commandJson", "lastLog", "lastCrashMessage",
                              "lastCrashStackTrace", "lastPoiId", "lastPoiType", "lastBookingKind", "lastWebcamId",
                              "lastCallThread", "failWith"})
      setString(field, std::nullopt);
    setInt("backClicks", 0);
  }

  // Declared before the bridge because members are initialised in this order and the bridge is
  // built from it.
  JavaVM& vm_;
  AndroidAppCommunicationServiceImpl bridge_;
};

TEST_F(JavaHostBridgeTest, TextPullsArriveWhateverTheirCharactersAndNullStaysNull) {
  // Holds characters of two, three and four UTF-8 bytes, the last one a surrogate pair in UTF-16,
  // along with quotes, a backslash and braces.
  const std::string tricky = "Grandvalira \xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8F\x82 \"q\" \\ {\"x\":[1,2]}";
  const struct {
    const char* field;
    std::optional<std::string> (AndroidAppCommunicationServiceImpl::*pull)();
  } pulls[] = {
      {"areaJson", &AndroidAppCommunicationServiceImpl::GetAreaJson},
      {"areaJsonHash", &AndroidAppCommunicationServiceImpl::GetAreaJsonHash},
      {"localizedStringsJson", &AndroidAppCommunicationServiceImpl::GetLocalizedStringsJson},
      {"latestAreaId", &AndroidAppCommunicationServiceImpl::GetAreaId},
      {"latestLocationJson", &AndroidAppCommunicationServiceImpl::GetMyLocationJson},
      {"picturesJson", &AndroidAppCommunicationServiceImpl::GetFriendPicturesJson},
      {"friendsLocationJson", &AndroidAppCommunicationServiceImpl::GetFriendsLocationJson},
  };
  // Every pull goes through null, a text and an empty text. The field's name is added to the text,
  // so a pull wired to the wrong field would not match.
  for (const auto& p : pulls) {
    SCOPED_TRACE(p.field);
    EXPECT_EQ((bridge_.*p.pull)(), std::nullopt);
    setString(p.field, tricky + p.field);
    EXPECT_EQ((bridge_.*p.pull)(), tricky + p.field);
    // An empty text has to stay distinct from null: the pull gives an empty string, not nullopt.
    setString(p.field, "");
    EXPECT_EQ((bridge_.*p.pull)(), "");
  }
}

TEST_F(JavaHostBridgeTest, TheAreaTextArrivesWithTheRoomThatLetsItBeParsedInPlace) {
  setString("areaJson", R"({"name":"Testalp"})");
  const std::optional<std::string> area = bridge_.GetAreaJson();
  ASSERT_EQ(area, R"({"name":"Testalp"})");
  // The room lies beyond the size, so the text itself compares equal above while a parser may
  // still use the bytes behind it.
  EXPECT_GE(area->capacity(), area->size() + engine::kJsonTextPadding);
}

TEST_F(JavaHostBridgeTest, NumberAndSwitchPullsArriveAsTheHostSetsThem) {
  const struct {
    const char* field;
    std::int32_t (AndroidAppCommunicationServiceImpl::*pull)();
  } ints[] = {
      {"version", &AndroidAppCommunicationServiceImpl::GetSlopeLiftVersion},
      {"distanceForCapping", &AndroidAppCommunicationServiceImpl::GetDistanceForCapping},
      {"maxEntryPointHighlightRadius", &AndroidAppCommunicationServiceImpl::GetEntryPointHLRadius},
      {"replayAnimationDuration", &AndroidAppCommunicationServiceImpl::GetReplayAnimationDuration},
      {"cutoffDurationInMinutes", &AndroidAppCommunicationServiceImpl::GetCutoffDurationInMinutes},
  };
  for (const auto& p : ints) {
    SCOPED_TRACE(p.field);
    // Covers both ends of the 32-bit range. The smallest value is written as a subtraction because
    // 2147483648 does not fit an int literal.
    for (const jint value : {0, -1, 2147483647, -2147483647 - 1, 460}) {
      setInt(p.field, value);
      EXPECT_EQ((bridge_.*p.pull)(), value);
    }
  }
  const struct {
    const char* field;
    bool (AndroidAppCommunicationServiceImpl::*pull)();
  } switches[] = {
      {"showReplayButton", &AndroidAppCommunicationServiceImpl::GetShowReplayButton},
      {"disableLiftPlates", &AndroidAppCommunicationServiceImpl::GetDisableLiftPlates},
      {"disableAllPois", &AndroidAppCommunicationServiceImpl::GetDisableAllPois},
  };
  for (const auto& p : switches) {
    SCOPED_TRACE(p.field);
    // Trying both values catches a pull that gives a constant answer.
    for (const bool value : {true, false}) {
      setBoolean(p.field, value);
      EXPECT_EQ((bridge_.*p.pull)(), value);
    }
  }
}

TEST_F(JavaHostBridgeTest, TheCommandIsHandedOutOnceByTheHost) {
  setString("commandJson", R"({"command":"jumpToLift","data1":"lift-1"})");
  EXPECT_EQ(bridge_.GetAndClearCommandJson(), R"({"command":"jumpToLift","data1":"lift-1"})");
  // The second pull finds null, so the bridge must ask the host again and not keep the first
  // answer.
  EXPECT_EQ(bridge_.GetAndClearCommandJson(), std::nullopt);
}

TEST_F(JavaHostBridgeTest, ReportsCarryTheirArgumentsAndTheBooleanAsAPrimitive) {
  bridge_.BackTouchedOnMap();
  // Called twice so that the counter tells a repeated report from a single one.
  bridge_.BackTouchedOnMap();
  EXPECT_EQ(getInt("backClicks"), 2);

  bridge_.log("line \xE2\x9C\x93");
  EXPECT_EQ(getString("lastLog"), "line \xE2\x9C\x93");

  bridge_.mapCrashed("JsonSyntaxError: bad", "  at CreateTerrain.lateUpdate\n  at frame");
  EXPECT_EQ(getString("lastCrashMessage"), "JsonSyntaxError: bad");
  EXPECT_EQ(getString("lastCrashStackTrace"), "  at CreateTerrain.lateUpdate\n  at frame");

  bridge_.kelmoToMobileApp("poi-7", "hut", true);
  EXPECT_EQ(getString("lastPoiId"), "poi-7");
  EXPECT_EQ(getString("lastPoiType"), "hut");
  // The holder's text shows which overload was reached: a boolean passed as an object would not be
  // recorded as "primitive".
  EXPECT_EQ(getString("lastBookingKind"), "primitive true");
  bridge_.kelmoToMobileApp("poi-8", "webcam", false);
  EXPECT_EQ(getString("lastBookingKind"), "primitive false");

  bridge_.kelmoToShowWebcam("cam-3");
  EXPECT_EQ(getString("lastWebcamId"), "cam-3");
}

TEST_F(JavaHostBridgeTest, TheLocalAnswersNeedNoHost) {
  EXPECT_FALSE(bridge_.inDebug());
  EXPECT_EQ(bridge_.systemLanguage(), "test");
  // The number comes as text, so it is compared with a string.
  EXPECT_EQ(bridge_.GetFieldOfView(), "69");
}

TEST_F(JavaHostBridgeTest, AnExceptionOfTheHostRaisesAndTheNextCallWorks) {
  // While this field is set, the host's methods throw an exception with this message.
  setString("failWith", "host not ready");
  try {
    bridge_.GetAreaJson();
    FAIL() << "no exception";
  } catch (const HostCallError& error) {
    // The error has to name the Java class and method called as well as the exception's type and
    // message, so a report tells where the host failed.
    EXPECT_NE(std::string(error.what()).find("StaticDataHolder.getAreaJson"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("java.lang.IllegalStateException: host not ready"), std::string::npos)
        << error.what();
  }
  // The same failure is tried on a call without a result and on a boolean pull, since JNI has a
  // separate call function for each kind of result.
  EXPECT_THROW(bridge_.kelmoToMobileApp("a", "b", true), HostCallError);
  EXPECT_THROW(bridge_.GetShowReplayButton(), HostCallError);
  setString("failWith", std::nullopt);
  setString("areaJson", "{}");
  // JNI allows hardly any call while a Java exception is pending, so this succeeds only if the
  // bridge cleared the earlier ones.
  EXPECT_EQ(bridge_.GetAreaJson(), "{}");
}

TEST_F(JavaHostBridgeTest, AMissingMethodOrSignatureOrClassRaises) {
  AndroidAppCommunicationServiceImpl incomplete(vm_, "com.quarn.ski.test.IncompleteHolder");
  // Shows that the class is found and its one fitting method works, so the failures below come
  // from the methods and not from the class.
  EXPECT_EQ(incomplete.GetAreaJsonHash(), "only this one");
  try {
    incomplete.GetAreaJson();
    FAIL() << "no exception";
  } catch (const HostCallError& error) {
    EXPECT_NE(std::string(error.what()).find("NoSuchMethodError"), std::string::npos) << error.what();
  }
  EXPECT_THROW(incomplete.GetSlopeLiftVersion(), HostCallError);  // declared, but returning long
  EXPECT_THROW(incomplete.mapCrashed("m", "s"), HostCallError);

  // Built outside the try block on purpose: the missing class is expected to raise at the first
  // call, not in the constructor.
  AndroidAppCommunicationServiceImpl nowhere(vm_, "com.quarn.ski.Nowhere");
  try {
    nowhere.GetAreaId();
    FAIL() << "no exception";
  } catch (const HostCallError& error) {
    EXPECT_NE(std::string(error.what()).find("NoClassDefFoundError"), std::string::npos) << error.what();
  }
}

TEST_F(JavaHostBridgeTest, AThreadTheJvmDoesNotKnowIsAttachedForItsCalls) {
  setString("areaJson", "from a worker");
  // Written by the worker and read after join, which orders the two accesses, so no lock is
  // needed.
  std::optional<std::string> seen;
  std::string failure;
  std::thread worker([&] {
    // An exception leaving a thread's function would end the whole process, so it is carried out
    // as text and checked on the test thread.
    try {
      seen = bridge_.GetAreaJson();
      bridge_.mapCrashed("from", "worker");
    } catch (const std::exception& error) {
      failure = error.what();
    }
  });
  worker.join();
  EXPECT_EQ(failure, "");
  EXPECT_EQ(seen, "from a worker");
  // The host noted the name of the thread that called it. Reading the field runs no Java method,
  // so the check does not disturb the record.
  EXPECT_EQ(getString("lastCallThread"), "skimap");
  EXPECT_EQ(getString("lastCrashStackTrace"), "worker");
}

TEST_F(JavaHostBridgeTest, ACallLeavesNoLocalReferenceBehind) {
  // The test thread is a native thread the JVM attached: a local reference left behind would
  // live as long as the thread and keep its string from being collected.
  setString("areaJson", "x");
  // Tracking starts after the area text is set and covers the loop below, where the host counts
  // the strings that pass through it.
  setBoolean("trackStrings", true);
  // Each round covers both directions, a string returned by the host and one passed to it; 200
  // rounds make a leak per call plain.
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(bridge_.GetAreaJson(), "x");
    bridge_.log("line " + std::to_string(i));
  }
  setBoolean("trackStrings", false);
  // The holder itself still refers to the last line logged; without this, that string would count
  // as reachable though the bridge had let it go.
  setString("lastLog", std::nullopt);
  JNIEnv& e = env();
  jclass cls = holder();
  // Asks the host how many tracked strings are still alive; a single reference kept by the bridge
  // would make this more than 0.
  const jint reachable = e.CallStaticIntMethod(cls, e.GetStaticMethodID(cls, "reachableTrackedStrings", "()I"));
  e.DeleteLocalRef(cls);
  EXPECT_EQ(reachable, 0);
}

TEST_F(JavaHostBridgeTest, TheJavaVmHandedOverBecomesTheBridgeOfPhonePlatforms) {
  // Service and factory are static, so one installed earlier is dropped before this test sets up
  // its own.
  AppCommunication::useService(nullptr);
  // Comes before init, which can build the phone's bridge only once it has a Java VM to give it.
  skimap_set_java_vm(&vm_);
  AppCommunication::init(engine::Platform::Android);
  setString("latestAreaId", "area-42");
  ASSERT_NE(AppCommunication::appCommunicationService, nullptr);
  EXPECT_EQ(AppCommunication::appCommunicationService->GetAreaId(), "area-42");
  // The library's load hook must return the JNI version it needs; the JVM refuses to load a
  // library that returns a version it does not know.
  EXPECT_EQ(JNI_OnLoad(&vm_, nullptr), JNI_VERSION_1_6);
  AppCommunication::useService(nullptr);
  // The factory is taken away as well, or a later init in this process could still build a bridge
  // to the JVM.
  AppCommunication::setProductionFactory(nullptr);
}

TEST_F(JavaHostBridgeTest, TheMapOnAPhoneTakesItsAreaFromTheHostClassAndReportsItsCrashesThere) {
  AppCommunication::useService(nullptr);
  skimap_set_java_vm(&vm_);
  // The host's answers are in place before the scene is loaded, since the map pulls them during
  // its first frames.
  setString("localizedStringsJson", englishStringsJson());
  setString("areaJson", areaJson({}, "Phone Alp"));
  setString("latestAreaId", "area-1");
  setString("areaJsonHash", "hash-1");
  {
    // Handing over the Java VM alone makes the run a phone's: no platform is set by hand.
    engine::Engine engine({.clock = std::make_shared<engine::ManualClock>()});
    // Read from the services just installed, so it shows what a new engine concludes by itself.
    EXPECT_EQ(engine::installUi(engine).device.platform(), engine::Platform::Android);
    engine.loadScene(addMapScene(engine));
    // Three frames are enough here for the first build of the map, which the checks below rely on.
    for (int frame = 0; frame < 3; ++frame) engine.step(1.0 / 60);
    ASSERT_NE(CreateTerrain::Instance, nullptr);
    EXPECT_TRUE(CreateTerrain::Instance->firstInitDone);
    EXPECT_EQ(CreateTerrain::Instance->areaName, "Phone Alp");
    EXPECT_EQ(CreateTerrain::Instance->loadingTextString, "Loading area...");

    // The text breaks off after the key, so it cannot be parsed; the crash report must then have
    // gone through the bridge into the host class.
    engine.find("AppCommunication")->sendMessage("MsgFromApp_JumpTo", std::string("{\"command\""));
    EXPECT_NE(getString("lastCrashMessage").value_or("").find("JsonSyntaxError"), std::string::npos);
  }
  // The engine is already destroyed at this point. The static counter and the bridge's static
  // state are put back so that the provoked crash does not carry over into another test.
  ExceptionHandler::restartCount = 0;
  AppCommunication::useService(nullptr);
  AppCommunication::setProductionFactory(nullptr);
}

}  // namespace
}  // namespace skimap::testing
