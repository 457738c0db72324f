// The map's entry points for an Android host: the native methods of libskimap.so over its C
// interface (skimap.h). Load the library once (System.loadLibrary("skimap")) before the first
// call; loading it also hands the map the JVM, so that its host bridge calls StaticDataHolder.
//
// Threads: a map belongs to the thread that created it. With a GLSurfaceView that is the GL
// thread: create the map in onSurfaceCreated, call frame in onDrawFrame and resize in
// onSurfaceChanged, and pass touches, focus and messages over with queueEvent. A call from
// another thread fails with ERROR_WRONG_THREAD.
//
// Every method but create and lastError returns a result: OK (0) or an ERROR_ code; create
// returns 0 on failure. lastError() says what the last failure on the calling thread was.
package com.quarn.ski.app.view.map;

public final class MapNative {
    public static final int OK = 0;
    public static final int ERROR_NULL_ARGUMENT = 1;
    public static final int ERROR_INVALID_ARGUMENT = 2;
    public static final int ERROR_INVALID_UTF8 = 3;
    public static final int ERROR_INVALID_HANDLE = 4;
    public static final int ERROR_DESTROYED = 5;
    public static final int ERROR_WRONG_THREAD = 6;
    public static final int ERROR_BUSY = 7;
    public static final int ERROR_NOT_FOUND = 8;
    public static final int ERROR_GRAPHICS = 9;
    public static final int ERROR_IO = 10;
    public static final int ERROR_INTERNAL = 11;

    public static final int PLATFORM_LINUX_EDITOR = 2;
    public static final int PLATFORM_ANDROID = 6;

    /** Draw with the GL context current on the calling thread (a GLSurfaceView's). */
    public static final int TARGET_HOST_GL = 0;
    /** Draw offscreen in a context of the map's own; read the frame with writePng. */
    public static final int TARGET_HEADLESS = 1;

    public static final int TOUCH_DOWN = 0;
    public static final int TOUCH_MOVE = 1;
    public static final int TOUCH_UP = 2;
    public static final int TOUCH_CANCEL = 3;

    /** The object the host's named messages go to. */
    public static final String APP_COMMUNICATION = "AppCommunication";

    private MapNative() {}

    /**
     * Creates the map on the current GL surface (or headless) for a screen of width x height
     * pixels at dpi. dataDir and assetsDir may be null (assetsDir: the installed share/skimap/assets);
     * credit is the data credit shown in a corner, or null. Returns the map's handle, 0 on failure.
     */
    public static native long create(int width, int height, float dpi, int platform, int target,
                                     String dataDir, String assetsDir, String credit);

    /** Steps the map by seconds since the last frame and draws it. */
    public static native int frame(long map, double seconds);

    /** The surface changed size (pixels). */
    public static native int resize(long map, int width, int height);

    /** The screen density changed. */
    public static native int setDpi(long map, float dpi);

    /** The app gained or lost focus. */
    public static native int focus(long map, boolean focused);

    /** A touch: id, phase (TOUCH_*; another value gives ERROR_INVALID_ARGUMENT), position in pixels from the lower-left corner. */
    public static native int touch(long map, int id, int phase, float x, float y);

    /** The back key was pressed. */
    public static native int backKey(long map);

    /** A named message to a scene object (APP_COMMUNICATION for the host's), text may be null. */
    public static native int sendMessage(long map, String object, String method, String text);

    /** Adds a device camera (in the platform's order); frontFacing for one that faces the user. */
    public static native int addDeviceCamera(long map, String name, boolean frontFacing);

    /** Forgets every device camera reported so far. */
    public static native int clearDeviceCameras(long map);

    /** The compass heading, degrees clockwise from true and from magnetic north. */
    public static native int setHeading(long map, float trueHeading, float magneticHeading);

    /** Whether the device has a gyroscope (the augmented-reality view follows the compass only then). */
    public static native int setGyroscope(long map, boolean supported);

    /** Writes the last frame drawn as a PNG file. */
    public static native int writePng(long map, String path);

    /** The camera: x, y, z, pitch, yaw, roll; null while the map is paused. */
    public static native float[] camera(long map);

    /** The map's state: area loaded (0/1), quit requested (0/1), drew the last frame (0/1); null on failure. */
    public static native int[] state(long map);

    /** Destroys the map; the handle stays invalid. */
    public static native int destroy(long map);

    /** The text of the calling thread's last failure ("" when none). */
    public static native String lastError();
}
