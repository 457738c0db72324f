// The host class as the map's tests play it: every answer is a field the test sets, every
// report is recorded in fields the test reads back, and the thread of the last call is kept.
package com.quarn.ski.app.view.map;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

public final class StaticDataHolder {
    public static int version;
    public static String areaJson;
    public static String areaJsonHash;
    public static String localizedStringsJson;
    public static String latestAreaId;
    public static String latestLocationJson;
    public static String picturesJson;
    public static String friendsLocationJson;
    public static int distanceForCapping;
    public static int maxEntryPointHighlightRadius;
    public static int replayAnimationDuration;
    public static boolean showReplayButton;
    public static boolean disableLiftPlates;
    public static boolean disableAllPois;
    public static int cutoffDurationInMinutes;
    public static String commandJson;

    public static int backClicks;
    public static String lastLog;
    public static String lastCrashMessage;
    public static String lastCrashStackTrace;
    public static String lastPoiId;
    public static String lastPoiType;
    public static String lastBookingKind;
    public static String lastWebcamId;
    public static String lastCallThread;
    public static String failWith;

    // Every string handed to or received from the map while tracking, weakly held: a string
    // the map still holds a reference to cannot be collected.
    public static boolean trackStrings;
    private static final List<WeakReference<String>> tracked = new ArrayList<>();

    private StaticDataHolder() {}

    private static String track(String text) {
        if (trackStrings && text != null) tracked.add(new WeakReference<>(text));
        return text;
    }

    /** Number of tracked strings still reachable after collecting garbage. */
    public static int reachableTrackedStrings() throws InterruptedException {
        for (int i = 0; i < 5; i++) {
            System.gc();
            Thread.sleep(20);
        }
        int reachable = 0;
        for (WeakReference<String> ref : tracked) if (ref.get() != null) reachable++;
        tracked.clear();
        return reachable;
    }

    private static void enter() {
        lastCallThread = Thread.currentThread().getName();
        if (failWith != null) throw new IllegalStateException(failWith);
    }

    public static int getVersion() { enter(); return version; }
    public static String getAreaJson() { enter(); return track(areaJson == null ? null : new String(areaJson)); }
    public static String getAreaJsonHash() { enter(); return areaJsonHash; }
    public static String getLocalizedStringsJson() { enter(); return localizedStringsJson; }
    public static String getLatestAreaId() { enter(); return latestAreaId; }
    public static String getLatestLocationJson() { enter(); return latestLocationJson; }
    public static String getPicturesJson() { enter(); return picturesJson; }
    public static String getFriendsLocationJson() { enter(); return friendsLocationJson; }
    public static int getDistanceForCapping() { enter(); return distanceForCapping; }
    public static int getMaxEntryPointHighlightRadius() { enter(); return maxEntryPointHighlightRadius; }
    public static int getReplayAnimationDuration() { enter(); return replayAnimationDuration; }
    public static boolean getShowReplayButton() { enter(); return showReplayButton; }
    public static boolean getDisableLiftPlates() { enter(); return disableLiftPlates; }
    public static boolean getDisableAllPois() { enter(); return disableAllPois; }
    public static int getCutoffDurationInMinutes() { enter(); return cutoffDurationInMinutes; }

    public static String getAndClearCommandJson() {
        enter();
        String command = commandJson;
        commandJson = null;
        return command;
    }

    public static String backClickedOnMap() { enter(); backClicks++; return "ignored"; }
    public static String doLog(String message) { enter(); lastLog = track(message); return new String("ignored"); }

    public static String mapCrashed(String message, String stackTrace) {
        enter();
        lastCrashMessage = message;
        lastCrashStackTrace = stackTrace;
        return "ignored";
    }

    public static void kelmoToMobileApp(String id, String type, boolean toBooking) {
        enter();
        lastPoiId = id;
        lastPoiType = type;
        lastBookingKind = "primitive " + toBooking;
    }

    // A boxed overload: the map must reach the primitive one above.
    public static void kelmoToMobileApp(String id, String type, Boolean toBooking) {
        lastBookingKind = "boxed " + toBooking;
    }

    public static void kelmoToShowWebcam(String id) { enter(); lastWebcamId = id; }
}
