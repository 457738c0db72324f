// The Java entry points on the real JVM, as an Android host uses them: the test loads
// libskimap.so with System.loadLibrary, answers the map's host bridge from StaticDataHolder with
// the bundled area, drives a headless map through MapNative (frames, a touch pan, named
// messages, the back key, resize), checks the rendered PNG and the host calls, and that a
// destroyed handle and a call from another thread are refused.
//
// Arguments: the bundled data folder and the PNG to write. Exit status 0 when every check held.
package com.quarn.ski.test;

import com.quarn.ski.app.view.map.MapNative;
import com.quarn.ski.app.view.map.StaticDataHolder;

import java.awt.image.BufferedImage;
import java.io.File;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.concurrent.atomic.AtomicInteger;
import javax.imageio.ImageIO;

public final class MapNativeTest {
    private static int failures = 0;

    private static void check(boolean condition, String what) {
        if (!condition) {
            failures++;
            System.err.println("check failed: " + what + " (last error: " + MapNative.lastError() + ")");
        }
    }

    private static void frames(long map, int count) {
        for (int i = 0; i < count; i++) check(MapNative.frame(map, 1.0 / 30) == MapNative.OK, "frame");
    }

    private static float distance(float[] a, float[] b) {
        float sum = 0;
        for (int i = 0; i < 3; i++) sum += (a[i] - b[i]) * (a[i] - b[i]);
        return (float) Math.sqrt(sum);
    }

    private static void answerWithTheBundledArea(Path data) throws Exception {
        Path folder = data.resolve("Editor").resolve("FakeDataSource");
        StaticDataHolder.areaJson = Files.readString(folder.resolve("steyr.json"), StandardCharsets.UTF_8);
        StaticDataHolder.latestLocationJson = Files.readString(folder.resolve("steyr.location.own.json"));
        StaticDataHolder.areaJsonHash = "123";
        StaticDataHolder.latestAreaId = "steyr";
        StaticDataHolder.localizedStringsJson = "{}";
        StaticDataHolder.distanceForCapping = 300;
        StaticDataHolder.maxEntryPointHighlightRadius = 400;
        StaticDataHolder.replayAnimationDuration = 6;
        StaticDataHolder.showReplayButton = true;
        StaticDataHolder.cutoffDurationInMinutes = 15;
    }

    public static void main(String[] args) throws Exception {
        System.loadLibrary("skimap");
        answerWithTheBundledArea(Path.of(args[0]));
        File png = new File(args[1]);

        long map = MapNative.create(320, 240, 160, MapNative.PLATFORM_ANDROID, MapNative.TARGET_HEADLESS,
                                    null, null, "\u00a9 OpenStreetMap contributors");
        check(map != 0, "create");
        if (map == 0) System.exit(1);

        int[] state = MapNative.state(map);
        for (int i = 0; i < 120 && state[0] == 0; i++) {
            frames(map, 1);
            state = MapNative.state(map);
        }
        check(state[0] == 1, "the area is shown");
        check("main".equals(StaticDataHolder.lastCallThread), "the host class is called on the map's thread");
        frames(map, 5);

        // One finger drags the ground, starting on open forest away from the markers (a press
        // on a marker opens its popup instead): the camera moves.
        float[] before = MapNative.camera(map);
        check(MapNative.touch(map, 1, MapNative.TOUCH_DOWN, 220, 150) == MapNative.OK, "touch down");
        frames(map, 1);
        for (int k = 1; k <= 8; k++) {
            MapNative.touch(map, 1, MapNative.TOUCH_MOVE, 220 + 10 * k, 150);
            frames(map, 1);
        }
        MapNative.touch(map, 1, MapNative.TOUCH_UP, 300, 150);
        frames(map, 2);
        float[] after = MapNative.camera(map);
        check(before != null && after != null && distance(before, after) > 1, "a touch pan moves the camera");

        // Named messages: pause stops the drawing, resume brings it back.
        check(MapNative.sendMessage(map, MapNative.APP_COMMUNICATION, "MsgFromApp_JumpTo", "{\"command\":\"pause\"}")
              == MapNative.OK, "pause message");
        frames(map, 1);
        check(MapNative.state(map)[2] == 0 && MapNative.camera(map) == null, "paused: nothing drawn");
        check(MapNative.sendMessage(map, MapNative.APP_COMMUNICATION, "MsgFromApp_JumpTo", "{\"command\":\"resume\"}")
              == MapNative.OK, "resume message");
        frames(map, 1);
        check(MapNative.state(map)[2] == 1, "resumed: drawn again");
        check(MapNative.sendMessage(map, MapNative.APP_COMMUNICATION, "NoSuchHandler", null) == MapNative.ERROR_NOT_FOUND,
              "an unanswered message is reported");
        check(MapNative.sendMessage(map, null, "x", "y") == MapNative.ERROR_NULL_ARGUMENT, "a null object is refused");

        // The back key reaches the host class once.
        StaticDataHolder.backClicks = 0;
        check(MapNative.addDeviceCamera(map, "Back Camera", false) == MapNative.OK, "a device camera");
        check(MapNative.addDeviceCamera(map, null, false) == MapNative.ERROR_NULL_ARGUMENT, "a camera needs a name");
        check(MapNative.setGyroscope(map, true) == MapNative.OK, "gyroscope");
        check(MapNative.setHeading(map, 95f, 93f) == MapNative.OK, "heading");
        check(MapNative.setHeading(map, Float.NaN, 0f) == MapNative.ERROR_INVALID_ARGUMENT, "a heading must be finite");
        check(MapNative.clearDeviceCameras(map) == MapNative.OK, "no cameras");
        check(MapNative.backKey(map) == MapNative.OK, "back key");
        frames(map, 2);
        check(StaticDataHolder.backClicks == 1, "backClickedOnMap called once, got " + StaticDataHolder.backClicks);

        // A rotated screen, then the picture.
        check(MapNative.resize(map, 240, 320) == MapNative.OK, "resize");
        check(MapNative.focus(map, false) == MapNative.OK && MapNative.focus(map, true) == MapNative.OK, "focus");
        frames(map, 3);
        check(MapNative.writePng(map, png.getPath()) == MapNative.OK, "writePng");
        BufferedImage image = ImageIO.read(png);
        check(image != null && image.getWidth() == 240 && image.getHeight() == 320, "the PNG has the screen's size");
        if (image != null) {
            int top = image.getRGB(120, 2);
            int blue = top & 0xff;
            int red = (top >> 16) & 0xff;
            check(blue > red, "sky at the top of the picture");
            java.util.Set<Integer> colours = new java.util.HashSet<>();
            for (int y = 0; y < image.getHeight(); y += 4)
                for (int x = 0; x < image.getWidth(); x += 4) colours.add(image.getRGB(x, y));
            check(colours.size() > 200, "a terrain, not a flat picture: " + colours.size() + " colours");
        }

        // Another thread is refused and the map goes on.
        AtomicInteger fromThread = new AtomicInteger(-1);
        Thread other = new Thread(() -> fromThread.set(MapNative.frame(map, 0.01)));
        other.start();
        other.join();
        check(fromThread.get() == MapNative.ERROR_WRONG_THREAD, "a call from another thread is refused");
        frames(map, 1);

        check(MapNative.destroy(map) == MapNative.OK, "destroy");
        check(MapNative.frame(map, 0.01) == MapNative.ERROR_DESTROYED, "a destroyed handle is refused");
        check(MapNative.lastError().contains("destroyed"), "the last error says so");
        check(MapNative.frame(0, 0.01) == MapNative.ERROR_NULL_ARGUMENT, "a null handle is refused");

        if (failures > 0) System.err.println(failures + " checks failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
