#!/usr/bin/env python3
"""Makes assets/ar/backdrop.jpg, the still picture the headless viewer composes under the map's
transparent sky in the augmented-reality view (skimap --ar-backdrop): a winter sky over a far
ridge and a snowfield, drawn here from gradients and seeded noise. Needs cjpeg
(libjpeg-turbo-progs). Run from the repository root: scripts/make-ar-backdrop.py"""
import math
import random
import subprocess
import sys

WIDTH, HEIGHT = 1280, 800
HORIZON = 0.56  # share of the height, from the top, where the snowfield begins


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def ridge_height(x, rng_phases):
    """The far ridge's top, in shares of the height from the top, at column x."""
    u = x / WIDTH
    h = 0.0
    for amplitude, frequency, phase in rng_phases:
        h += amplitude * math.sin(2 * math.pi * frequency * u + phase)
    return HORIZON - 0.09 - h


def main():
    rng = random.Random(21)
    phases = [(0.035, 1.3, rng.random() * 6), (0.018, 3.7, rng.random() * 6), (0.007, 11.0, rng.random() * 6)]
    zenith, horizon_sky = (38, 92, 168), (196, 222, 242)
    ridge_far, ridge_near = (150, 170, 196), (206, 216, 230)
    snow_far, snow_near = (226, 234, 244), (250, 252, 255)
    rows = []
    for y in range(HEIGHT):
        v = y / HEIGHT
        row = bytearray()
        for x in range(WIDTH):
            top = ridge_height(x, phases)
            if v < top:
                colour = mix(zenith, horizon_sky, (v / top) ** 0.8)
            elif v < HORIZON:
                colour = mix(ridge_far, ridge_near, (v - top) / (HORIZON - top))
            else:
                t = (v - HORIZON) / (1 - HORIZON)
                colour = mix(snow_far, snow_near, t)
                shade = 6 * math.sin(x * 0.021 + y * 0.05) * (1 - t)
                colour = tuple(c + shade for c in colour)
            grain = rng.uniform(-2.0, 2.0)
            row += bytes(max(0, min(255, int(round(c + grain)))) for c in colour)
        rows.append(bytes(row))
    ppm = b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT) + b"".join(rows)
    out = "assets/ar/backdrop.jpg"
    with open(out, "wb") as f:
        subprocess.run(["cjpeg", "-quality", "82", "-optimize"], input=ppm, stdout=f, check=True)
    print(out)


if __name__ == "__main__":
    sys.exit(main())
