#!/usr/bin/env python3
"""The game's sound effects are levelled: no two differ by more than 2 LU (ITU-R BS.1770)."""
import sys
import unittest
import wave
from pathlib import Path

import numpy as np

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools"))
from loudness import lufs  # noqa: E402

EFFECTS = ["right", "wrong", "timeup", "clear", "gameover"]


def loudness_of(name):
    with wave.open(str(ROOT / "resources" / "audio" / (name + ".wav"))) as w:
        samples = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2") / 32768.0
        return lufs(samples, w.getframerate())


class SoundLevels(unittest.TestCase):
    def test_every_effect_is_within_two_loudness_units_of_every_other(self):
        levels = {name: loudness_of(name) for name in EFFECTS}
        self.assertLessEqual(max(levels.values()) - min(levels.values()), 2.0, levels)

    def test_the_measure_agrees_with_a_known_tone(self):
        # A 1 kHz sine at -20 dBFS peak reads about -23 LUFS (BS.1770's own check is 0 dBFS → -3.01).
        t = np.arange(44100 * 2) / 44100
        self.assertAlmostEqual(lufs(0.1 * np.sin(2 * np.pi * 1000 * t), 44100), -23.0, delta=0.2)


if __name__ == "__main__":
    unittest.main()
