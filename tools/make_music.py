#!/usr/bin/env python3
"""Makes the menu music: a quiet, seamless loop for the music keeper's BGM_01 template.

Sixteen bars at 100 beats a minute (38.4 s): a soft electric piano melody over broken chords,
a warm pad, a round bass and a brushed shaker, in C major (Cmaj7 Am7 Dm7 G7 / Fmaj7 Em7 Dm7 G7,
twice, the second time with a varied tune). Every note tail and the reverb wrap around the end
of the buffer, so the last sample runs straight into the first and the loop has no seam.

    python3 tools/make_music.py [--out resources/audio/bgm.ogg]

Needs numpy and the ffmpeg command-line tool (for the Ogg Vorbis encoding). Deterministic: the
same script writes the same music.
"""
import argparse
import pathlib
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100
BPM = 100
BEAT = 60.0 / BPM
BARS = 16
LENGTH = int(round(BARS * 4 * BEAT * RATE))

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def freq(name):
    """'A4' -> 440.0; sharps as 'F#4'."""
    pitch, octave = name[:-1], int(name[-1])
    semis = NOTE_INDEX[pitch[0]] + (1 if pitch.endswith("#") else 0) + (octave + 1) * 12
    return 440.0 * 2 ** ((semis - 69) / 12)


CHORDS = [
    ("C3", ["E4", "G4", "B4", "C5"]),   # Cmaj7
    ("A2", ["E4", "G4", "A4", "C5"]),   # Am7
    ("D3", ["F4", "A4", "C5", "D5"]),   # Dm7
    ("G2", ["F4", "G4", "B4", "D5"]),   # G7
    ("F2", ["E4", "F4", "A4", "C5"]),   # Fmaj7
    ("E3", ["D4", "E4", "G4", "B4"]),   # Em7
    ("D3", ["F4", "A4", "C5", "D5"]),   # Dm7
    ("G2", ["F4", "G4", "B4", "D5"]),   # G7 leads back to the top
]

# (note or None for a rest, length in beats); each line is one bar of four beats.
MELODY = [
    [("E5", 1), ("G5", 1), ("A5", 1), ("G5", 1)],
    [("E5", 2), ("C5", 1), ("D5", 1)],
    [("F5", 1), ("E5", 1), ("D5", 1), ("A4", 1)],
    [("B4", 2), ("D5", 1.5), (None, 0.5)],
    [("A5", 1), ("G5", 1), ("E5", 1), ("C5", 1)],
    [("D5", 1), ("E5", 1), ("G5", 2)],
    [("F5", 1.5), ("E5", 0.5), ("D5", 1), ("C5", 1)],
    [("D5", 3), (None, 1)],
    [("G5", 1), ("E5", 0.5), ("G5", 0.5), ("C6", 1), ("B5", 1)],
    [("A5", 2), ("E5", 1), ("G5", 1)],
    [("F5", 1), ("A5", 1), ("D5", 1), ("F5", 1)],
    [("D5", 1), ("B4", 1), ("G4", 2)],
    [("C5", 1), ("E5", 1), ("A5", 1.5), ("G5", 0.5)],
    [("G5", 1), ("E5", 1), ("B4", 2)],
    [("A4", 1), ("C5", 1), ("F5", 1), ("E5", 1)],
    [("D5", 2), ("B4", 1.5), (None, 0.5)],
]


def envelope(n, attack, decay):
    t = np.arange(n) / RATE
    env = np.exp(-t / decay)
    a = max(1, int(attack * RATE))
    env[:a] *= np.linspace(0.0, 1.0, a)
    return env


def release(env, held):
    """Fades the envelope out over 80 ms once the note has been held for `held` samples."""
    if held < len(env):
        tail = len(env) - held
        env[held:] *= np.exp(-np.arange(tail) / (0.08 * RATE))
    return env


def epiano(f, seconds, held):
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    # A bell-like tine over a mellow body: two partials that die away at different rates.
    body = np.sin(2 * np.pi * f * t + 0.6 * np.sin(2 * np.pi * f * t) * np.exp(-t / 0.4))
    tine = 0.25 * np.sin(2 * np.pi * 4 * f * t) * np.exp(-t / 0.15)
    return (body + tine) * release(envelope(n, 0.004, 1.1), int(held * RATE))


def pad(f, seconds):
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    tone = sum(np.sin(2 * np.pi * f * d * t + p) for d, p in ((1.0, 0.0), (1.003, 1.3), (0.997, 2.1)))
    tone += 0.3 * np.sin(2 * np.pi * 2 * f * t)
    env = np.minimum(1.0, t / 0.6) * np.minimum(1.0, (seconds - t) / 0.8).clip(0, 1)
    return tone * env / 3.3


def bass(f, seconds, held):
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    tone = np.sin(2 * np.pi * f * t) + 0.2 * np.sin(2 * np.pi * 2 * f * t)
    return tone * release(envelope(n, 0.01, 1.5), int(held * RATE))


def shaker(rng, seconds, accent):
    n = int(seconds * RATE)
    noise = rng.standard_normal(n)
    # A brushed sound: high-passed noise with a quick swell and a short fade.
    noise = np.diff(noise, prepend=0.0)
    env = envelope(n, 0.006, 0.035)
    return noise * env * accent


def add(track, sound, start_beat, pan=0.0):
    """Mixes a mono sound into the stereo track, wrapping past the end of the loop."""
    start = int(round(start_beat * BEAT * RATE))
    idx = (start + np.arange(len(sound))) % LENGTH
    left, right = np.sqrt(0.5 * (1 - pan)), np.sqrt(0.5 * (1 + pan))
    np.add.at(track[0], idx, sound * left)
    np.add.at(track[1], idx, sound * right)


def compose():
    rng = np.random.default_rng(7)
    track = np.zeros((2, LENGTH))
    for bar in range(BARS):
        root, tones = CHORDS[bar % len(CHORDS)]
        b0 = bar * 4
        add(track, 0.10 * sum(pad(freq(n), 4 * BEAT + 0.6) for n in tones[:3]), b0, pan=-0.3)
        add(track, 0.34 * bass(freq(root), 2 * BEAT + 0.4, 1.8 * BEAT), b0)
        fifth = freq(root) * 1.5
        add(track, 0.26 * bass(fifth, 2 * BEAT + 0.4, 1.8 * BEAT), b0 + 2)
        for step in range(8):
            note = tones[[0, 1, 2, 3, 2, 1, 2, 3][step]]
            add(track, 0.07 * epiano(freq(note), 1.4, 0.5 * BEAT), b0 + 0.5 * step, pan=0.35)
            accent = 1.0 if step % 2 else 0.55
            add(track, 0.025 * shaker(rng, 0.2, accent), b0 + 0.5 * step + 0.01 * rng.random(), pan=0.5)
        beat = b0
        for note, beats in MELODY[bar]:
            if note:
                add(track, 0.16 * epiano(freq(note), beats * BEAT + 1.2, beats * BEAT * 0.95), beat, pan=-0.1)
            beat += beats
    return track


def reverb(track):
    """A small warm room, by circular convolution so that the tail wraps into the loop start."""
    rng = np.random.default_rng(11)
    n = int(1.6 * RATE)
    t = np.arange(n) / RATE
    out = np.empty_like(track)
    for ch in range(2):
        ir = rng.standard_normal(n) * np.exp(-t / 0.45)
        ir = np.convolve(ir, np.ones(12) / 12, mode="same")  # darker tail
        ir[: int(0.012 * RATE)] = 0.0
        ir /= np.sqrt(np.sum(ir ** 2))
        padded = np.zeros(LENGTH)
        padded[:n] = ir
        wet = np.fft.irfft(np.fft.rfft(track[ch]) * np.fft.rfft(padded), LENGTH)
        out[ch] = track[ch] + 0.22 * wet
    return out


def master(track, peak=0.42):
    # A gentle low-pass keeps the top end soft for long listening.
    spectrum = np.fft.rfft(track, axis=1)
    f = np.fft.rfftfreq(LENGTH, 1 / RATE)
    spectrum *= 1 / np.sqrt(1 + (f / 6500.0) ** 4)
    track = np.fft.irfft(spectrum, LENGTH, axis=1)
    return track * (peak / np.max(np.abs(track)))


def write_wav(path, track):
    pcm = (np.clip(track.T, -1, 1) * 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = pathlib.Path(__file__).resolve().parent.parent
    parser.add_argument("--out", type=pathlib.Path, default=root / "resources/audio/bgm.ogg")
    args = parser.parse_args()
    track = master(reverb(compose()))
    args.out.parent.mkdir(parents=True, exist_ok=True)
    if args.out.suffix == ".wav":
        write_wav(args.out, track)
    else:
        with tempfile.TemporaryDirectory() as tmp:
            wav = pathlib.Path(tmp) / "bgm.wav"
            write_wav(wav, track)
            subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", str(wav), "-map_metadata", "-1",
                            "-c:a", "libvorbis", "-q:a", "4", "-fflags", "+bitexact",
                            str(args.out)], check=True)
    rms = np.sqrt(np.mean(track ** 2))
    print(f"{args.out}: {LENGTH / RATE:.1f} s, peak {np.max(np.abs(track)):.2f}, "
          f"RMS {20 * np.log10(rms):.1f} dBFS")


if __name__ == "__main__":
    main()
