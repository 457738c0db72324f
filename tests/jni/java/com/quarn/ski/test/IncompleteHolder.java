// A host class that lacks most operations and declares one with another signature.
package com.quarn.ski.test;

public final class IncompleteHolder {
    private IncompleteHolder() {}

    public static String getAreaJsonHash() { return "only this one"; }

    public static long getVersion() { return 1L; }
}
