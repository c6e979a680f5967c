#!/usr/bin/env python3
"""The game's sound effects in resources/audio/:

right:    a bright rising chime of two bell-like notes (about 0.5 s), on every right answer.
wrong:    a soft falling two-tone hum (about 0.45 s), on every wrong answer.
timeup:   three quick falling ticks (about 0.6 s), when a countdown runs out.
clear:    a rising major arpeggio (about 0.9 s), on the stage-clear screen.
gameover: a slow falling minor figure (about 1.1 s), on the game-over screen.

All are levelled to the same loudness (TARGET_LUFS, ITU-R BS.1770, loudness.py), so none is
louder than another by more than a fraction of a loudness unit. 16-bit mono PCM at 44.1 kHz.
Rerun by hand:

    python3 tools/make_sounds.py [RESOURCES_DIR]
"""
import os
import sys
import wave

import numpy as np

from loudness import lufs

RATE = 44100
TARGET_LUFS = -18.0


def bell(freq, seconds, decay):
    t = np.arange(int(RATE * seconds)) / RATE
    partials = np.sin(2 * np.pi * freq * t) + 0.35 * np.sin(2 * np.pi * 2 * freq * t) \
        + 0.12 * np.sin(2 * np.pi * 3 * freq * t)
    attack = np.minimum(1.0, t / 0.005)
    return partials * attack * np.exp(-t * decay)


def hum(freq, seconds):
    """A soft tone with a few low partials (no square wave: it must not grate)."""
    t = np.arange(int(RATE * seconds)) / RATE
    tone = np.sin(2 * np.pi * freq * t) + 0.3 * np.sin(2 * np.pi * 2 * freq * t) + 0.1 * np.sin(2 * np.pi * 3 * freq * t)
    envelope = np.minimum(1.0, t / 0.015) * np.minimum(1.0, (seconds - t) / 0.06)
    return tone * envelope


def place(parts, total_seconds):
    out = np.zeros(int(RATE * total_seconds))
    for start, samples in parts:
        i = int(RATE * start)
        out[i:i + len(samples)] += samples[:len(out) - i]
    return out


def write(path, samples):
    """Levelled to TARGET_LUFS, with the peak kept below full scale."""
    samples = samples / np.max(np.abs(samples)) * 0.5
    samples = samples * 10 ** ((TARGET_LUFS - lufs(samples, RATE)) / 20)
    assert np.max(np.abs(samples)) < 0.98, path + " would clip at the target loudness"
    data = (samples * 32767).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


SOUNDS = {
    "right": lambda: place([(0.0, bell(1046.5, 0.45, 9)), (0.09, bell(1568.0, 0.42, 8))], 0.52),
    "wrong": lambda: place([(0.0, hum(233.1, 0.18)), (0.2, hum(174.6, 0.25))], 0.46),
    "timeup": lambda: place([(0.0, bell(1318.5, 0.16, 26)), (0.2, bell(1174.7, 0.16, 26)),
                             (0.4, bell(987.8, 0.2, 20))], 0.62),
    "clear": lambda: place([(0.0, bell(523.3, 0.4, 7)), (0.15, bell(659.3, 0.4, 7)), (0.3, bell(784.0, 0.4, 7)),
                            (0.45, bell(1046.5, 0.45, 6))], 0.92),
    "gameover": lambda: place([(0.0, hum(392.0, 0.32)), (0.36, hum(311.1, 0.32)), (0.72, hum(261.6, 0.4))], 1.14),
}


def main():
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    folder = os.path.join(resources, "audio")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        write(os.path.join(folder, name + ".wav"), make())
    print("audio: " + ", ".join(name + ".wav" for name in SOUNDS))


if __name__ == "__main__":
    main()
