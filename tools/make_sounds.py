#!/usr/bin/env python3
"""The answer sounds of the card quizzes: resources/audio/right.wav and wrong.wav.

right: a bright rising chime of two bell-like notes (about 0.5 s).
wrong: a soft falling two-tone buzz (about 0.45 s).
16-bit mono PCM at 44.1 kHz. Rerun by hand or by the build:

    python3 tools/make_sounds.py [RESOURCES_DIR]
"""
import os
import sys
import wave

import numpy as np

RATE = 44100


def bell(freq, seconds, decay):
    t = np.arange(int(RATE * seconds)) / RATE
    partials = np.sin(2 * np.pi * freq * t) + 0.35 * np.sin(2 * np.pi * 2 * freq * t) \
        + 0.12 * np.sin(2 * np.pi * 3 * freq * t)
    attack = np.minimum(1.0, t / 0.005)
    return partials * attack * np.exp(-t * decay)


def buzz(freq, seconds):
    t = np.arange(int(RATE * seconds)) / RATE
    tone = np.sign(np.sin(2 * np.pi * freq * t)) * 0.5 + np.sin(2 * np.pi * freq * t) * 0.5
    envelope = np.minimum(1.0, t / 0.01) * np.minimum(1.0, (seconds - t) / 0.04)
    return tone * envelope


def place(parts, total_seconds):
    out = np.zeros(int(RATE * total_seconds))
    for start, samples in parts:
        i = int(RATE * start)
        out[i:i + len(samples)] += samples[:len(out) - i]
    return out


def write(path, samples, peak=0.6):
    samples = samples / np.max(np.abs(samples)) * peak
    data = (samples * 32767).astype("<i2").tobytes()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data)


def main():
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    folder = os.path.join(resources, "audio")
    os.makedirs(folder, exist_ok=True)
    right = place([(0.0, bell(1046.5, 0.45, 9)), (0.09, bell(1568.0, 0.42, 8))], 0.52)
    wrong = place([(0.0, buzz(220.0, 0.18)), (0.2, buzz(164.8, 0.25))], 0.46)
    write(os.path.join(folder, "right.wav"), right)
    write(os.path.join(folder, "wrong.wav"), wrong, peak=0.45)
    print("audio: right.wav, wrong.wav")


if __name__ == "__main__":
    main()
