#!/usr/bin/env python3
"""Makes the game's two video clips from drawn frames, encoded with the ffmpeg command-line tool.

  resources/video/opening.mp4   1280 x 720, 6 s: the title 借貸大挑戰, then the five account
                                categories 資產 負債 權益 收入 費用 with the side each one's
                                increase is recorded on, then the accounting equation.
  resources/video/gameover.mp4  512 x 512, 3.2 s, on white: the four hearts of the health meter
                                empty one by one, then 挑戰失敗 (shown at half size on a card
                                at the head of the game-over page).

    python3 tools/make_video.py [--out-dir resources/video]

Needs PIL, numpy, fontconfig's fc-match (for Noto Sans CJK TC) and ffmpeg with libx264.
Deterministic: the same script writes the same clips.
"""
import argparse
import math
import pathlib
import subprocess

import numpy as np
from PIL import Image, ImageDraw, ImageFont

FPS = 30
SS = 4  # supersampling of the pre-drawn pieces, for smooth edges

BACKGROUND = (0xF5, 0xF1, 0xE8)
PANEL = (0xFF, 0xFF, 0xFF)
PRIMARY = (0x1F, 0x4E, 0x79)
ACCENT = (0xE0, 0x7A, 0x1F)
RIGHT = (0x2E, 0x8B, 0x57)
WRONG = (0xC0, 0x39, 0x2B)
BODY = (0x1E, 0x1E, 0x1E)
MUTED = (0xC9, 0xC2, 0xB4)

# Where an increase of each category is recorded (and so its normal balance).
CATEGORIES = [("資產", "借方"), ("負債", "貸方"), ("權益", "貸方"), ("收入", "貸方"), ("費用", "借方")]


def font_file(style):
    out = subprocess.run(["fc-match", "-f", "%{file}:%{index}", f"Noto Sans CJK TC:style={style}"],
                         check=True, capture_output=True, text=True).stdout
    path, index = out.rsplit(":", 1)
    return path, int(index)


FONTS = {}


def font(size, bold=False):
    key = (size, bold)
    if key not in FONTS:
        path, index = font_file("Bold" if bold else "Regular")
        FONTS[key] = ImageFont.truetype(path, size, index=index)
    return FONTS[key]


def sprite(w, h, paint):
    """A piece drawn once at SS times its size and scaled down: an RGBA image w x h."""
    big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    paint(ImageDraw.Draw(big), SS)
    return big.resize((w, h), Image.LANCZOS)


def text_sprite(text, size, colour, bold=False):
    f = font(size * SS, bold)
    left, top, right, bottom = f.getbbox(text)
    w, h = (right - left) // SS + 4, (bottom - top) // SS + 4
    return sprite(w, h, lambda d, s: d.text((2 * s - left, 2 * s - top), text, font=f, fill=colour))


def card_sprite(name, side):
    w, h = 200, 170

    def paint(d, s):
        d.rounded_rectangle((2 * s, 6 * s, (w - 2) * s, (h - 2) * s), 18 * s, fill=(0, 0, 0, 28))
        d.rounded_rectangle((0, 0, (w - 4) * s, (h - 8) * s), 18 * s, fill=PANEL)
        colour = PRIMARY if side == "借方" else ACCENT
        d.rounded_rectangle((0, 0, (w - 4) * s, 14 * s), 7 * s, fill=colour)
        title = font(56 * s, True)
        tw = title.getlength(name)
        d.text(((w - 4) * s / 2 - tw / 2, 26 * s), name, font=title, fill=PRIMARY)
        badge = font(26 * s, True)
        label = "增加記" + side
        bw = badge.getlength(label)
        bx0, by0 = (w - 4) * s / 2 - bw / 2 - 12 * s, 108 * s
        tint = tuple(int(c + (255 - c) * 0.82) for c in colour)
        d.rounded_rectangle((bx0, by0, bx0 + bw + 24 * s, by0 + 42 * s), 21 * s, fill=tint)
        d.text((bx0 + 12 * s, by0 + 2 * s), label, font=badge, fill=colour)

    return sprite(w, h, paint)


def bar_sprite(w, h, colour):
    return sprite(w, h, lambda d, s: d.rounded_rectangle((0, 0, w * s - 1, h * s - 1), h * s / 2, fill=colour))


def heart_sprite(size, fill, outline):
    def paint(d, s):
        pts = []
        for i in range(120):
            t = 2 * math.pi * i / 120
            x = 16 * math.sin(t) ** 3
            y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append(((size / 2 + x * size / 36) * s, (size * 0.45 - y * size / 36) * s))
        d.polygon(pts, fill=fill, outline=outline, width=int(3 * s))

    return sprite(size, size, paint)


def ease_out(u):
    u = min(1.0, max(0.0, u))
    return 1 - (1 - u) ** 3


def ease_back(u):
    u = min(1.0, max(0.0, u))
    c = 1.70158
    return 1 + (c + 1) * (u - 1) ** 3 + c * (u - 1) ** 2


def place(frame, piece, cx, cy, alpha=1.0, scale=1.0):
    """Composites piece centred at (cx, cy) with the given opacity and scale."""
    if alpha <= 0:
        return
    if scale != 1.0:
        piece = piece.resize((max(1, int(piece.width * scale)), max(1, int(piece.height * scale))), Image.BILINEAR)
    if alpha < 1.0:
        a = np.asarray(piece.getchannel("A"), dtype=np.float32) * alpha
        piece = piece.copy()
        piece.putalpha(Image.fromarray(a.astype(np.uint8)))
    frame.alpha_composite(piece, (int(round(cx - piece.width / 2)), int(round(cy - piece.height / 2))))


def fade(t, start, length=0.5):
    return ease_out((t - start) / length)


def decor(w, h):
    """The still background: the page colour with two soft discs of the game's colours."""
    base = Image.new("RGBA", (w, h), BACKGROUND + (255,))
    for cx, cy, r, colour in ((0.08 * w, 0.1 * h, 0.22 * w, PRIMARY), (0.95 * w, 0.92 * h, 0.2 * w, ACCENT)):
        disc = sprite(int(2 * r), int(2 * r), lambda d, s, c=colour: d.ellipse((0, 0, 2 * r * s, 2 * r * s), fill=c + (22,)))
        base.alpha_composite(disc, (int(cx - r), int(cy - r)))
    return base


def opening_frames():
    w, h, seconds = 1280, 720, 6.0
    background = decor(w, h)
    title = text_sprite("借貸大挑戰", 120, PRIMARY, bold=True)
    underline = bar_sprite(440, 10, ACCENT)
    subtitle = text_sprite("會計的五大要素", 40, BODY)
    cards = [card_sprite(name, side) for name, side in CATEGORIES]
    equation = text_sprite("資產 ＝ 負債 ＋ 權益", 44, PRIMARY, bold=True)
    for i in range(int(seconds * FPS)):
        t = i / FPS
        frame = background.copy()
        place(frame, title, w / 2, 190 + 40 * (1 - ease_out((t - 0.2) / 0.8)), fade(t, 0.2, 0.8))
        grow = ease_out((t - 0.8) / 0.5)
        if grow > 0:
            place(frame, underline.resize((max(1, int(440 * grow)), 10), Image.BILINEAR), w / 2, 282)
        place(frame, subtitle, w / 2, 340, fade(t, 1.2))
        for k, card in enumerate(cards):
            start = 1.7 + 0.45 * k
            u = (t - start) / 0.4
            place(frame, card, 68 + 100 + k * 236, 480, fade(t, start, 0.3), 0.8 + 0.2 * ease_back(u) if u < 1 else 1.0)
        place(frame, equation, w / 2, 640, fade(t, 4.3))
        yield w, h, frame


def gameover_frames():
    w, h, seconds = 512, 512, 3.2
    # Plain white: the clip sits on a white card of the game-over page, and white survives the
    # video's colour conversion exactly, so the clip shows no edges. The page shows it at about
    # half size, so everything in it is drawn large.
    background = Image.new("RGBA", (w, h), PANEL + (255,))
    full = heart_sprite(104, WRONG, WRONG)
    empty = heart_sprite(104, PANEL, MUTED)
    lost = text_sprite("挑戰失敗", 112, WRONG, bold=True)
    for i in range(int(seconds * FPS)):
        t = i / FPS
        frame = background.copy()
        for k in range(4):
            x = w / 2 + (k - 1.5) * 116
            gone = fade(t, 0.3 + 0.35 * k, 0.3)
            place(frame, empty, x, 170)
            place(frame, full, x, 170, 1 - gone, 1 + 0.15 * math.sin(math.pi * min(1, gone)))
        place(frame, lost, w / 2, 360 + 24 * (1 - fade(t, 1.8)), fade(t, 1.8))
        yield w, h, frame


def encode(frames, out):
    proc = None
    for w, h, frame in frames:
        if proc is None:
            proc = subprocess.Popen(
                ["ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s", f"{w}x{h}",
                 "-r", str(FPS), "-i", "-", "-c:v", "libx264", "-preset", "slow", "-crf", "20",
                 "-pix_fmt", "yuv420p", "-profile:v", "main", "-g", str(FPS), "-threads", "1",
                 "-map_metadata", "-1", "-fflags", "+bitexact", "-movflags", "+faststart", str(out)],
                stdin=subprocess.PIPE)
        proc.stdin.write(frame.convert("RGB").tobytes())
    proc.stdin.close()
    if proc.wait() != 0:
        raise SystemExit(f"ffmpeg failed on {out}")
    print(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = pathlib.Path(__file__).resolve().parent.parent
    parser.add_argument("--out-dir", type=pathlib.Path, default=root / "resources/video")
    args = parser.parse_args()
    args.out_dir.mkdir(parents=True, exist_ok=True)
    encode(opening_frames(), args.out_dir / "opening.mp4")
    encode(gameover_frames(), args.out_dir / "gameover.mp4")


if __name__ == "__main__":
    main()
