#!/usr/bin/env python3
"""Draws the game's interface pictures into resources/ui/.

  hp1.png .. hp4.png   the health meter: four hearts, N of them full (hp4 = full health)
  coin.png             the coin of the score and the coin effect

Every picture is drawn four times larger than it is saved and scaled down, which gives smooth
edges without an anti-aliasing library. The colours are the game's palette (docs/visual_style.md).
Rerun after changing anything here:  python3 tools/make_ui_art.py [RESOURCES_DIR]
"""
import math
import sys
from pathlib import Path

from PIL import Image, ImageDraw

SUPER = 4  # drawing scale before the final downsample

WRONG_RED = (192, 57, 43, 255)      # #C0392B
HEART_EMPTY = (221, 213, 198, 255)  # a warm grey that reads as "lost" on the #F5F1E8 background
HEART_EDGE = (130, 35, 26, 255)
EMPTY_EDGE = (176, 166, 148, 255)
GOLD = (242, 178, 51, 255)
GOLD_DARK = (201, 138, 18, 255)
GOLD_LIGHT = (255, 221, 128, 255)
INK = (122, 78, 6, 255)


def heart_polygon(cx, cy, size, steps=120):
    """Points of the classic parametric heart, centred on (cx, cy), about size wide."""
    points = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((cx + x * size / 34, cy - y * size / 34 - size * 0.04))
    return points


def draw_heart(draw, cx, cy, size, full):
    fill, edge = (WRONG_RED, HEART_EDGE) if full else (HEART_EMPTY, EMPTY_EDGE)
    draw.polygon(heart_polygon(cx, cy, size), fill=edge)
    draw.polygon(heart_polygon(cx, cy, size * 0.86), fill=fill)
    if full:
        # A highlight on the upper left lobe makes the full hearts read at a glance.
        r = size * 0.09
        hx, hy = cx - size * 0.2, cy - size * 0.16
        draw.ellipse([hx - r, hy - r * 0.8, hx + r, hy + r * 0.8], fill=(255, 255, 255, 150))


def health_meter(full_hearts, width=240, height=60):
    w, h = width * 2 * SUPER, height * 2 * SUPER  # saved at twice the canvas size
    img = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    slot = w / 4
    for i in range(4):
        draw_heart(draw, slot * (i + 0.5), h / 2, min(slot, h) * 0.86, i < full_hearts)
    return img.resize((w // SUPER, h // SUPER), Image.LANCZOS)


def coin(size=64):
    s = size * 2 * SUPER
    img = Image.new("RGBA", (s, s), (0, 0, 0, 0))
    draw = ImageDraw.Draw(img)
    pad = s * 0.03
    draw.ellipse([pad, pad, s - pad, s - pad], fill=GOLD_DARK)
    rim = s * 0.09
    draw.ellipse([pad + rim * 0.5, pad + rim * 0.3, s - pad - rim * 0.5, s - pad - rim * 0.7], fill=GOLD)
    inner = s * 0.2
    draw.ellipse([inner, inner, s - inner, s - inner], outline=GOLD_DARK, width=int(s * 0.035))
    draw_dollar(draw, s / 2, s / 2, s * 0.44)
    # A light arc on the upper left edge gives the coin its shine.
    draw.arc([pad * 3, pad * 3, s - pad * 3, s - pad * 3], 200, 260, fill=GOLD_LIGHT, width=int(s * 0.04))
    return img.resize((s // SUPER, s // SUPER), Image.LANCZOS)


def draw_dollar(draw, cx, cy, height):
    """A dollar sign built from arcs and a bar, so the picture needs no font."""
    r = height * 0.24
    width = int(height * 0.11)
    draw.arc([cx - r, cy - 2 * r, cx + r, cy], 70, 340, fill=INK, width=width)
    draw.arc([cx - r, cy, cx + r, cy + 2 * r], 250, 160, fill=INK, width=width)
    draw.line([cx, cy - height * 0.5, cx, cy + height * 0.5], fill=INK, width=int(width * 0.8))


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources"
    out = root / "ui"
    out.mkdir(parents=True, exist_ok=True)
    for n in range(1, 5):
        health_meter(n).save(out / f"hp{n}.png", optimize=True)
    coin().save(out / "coin.png", optimize=True)
    print(f"wrote {out}/hp1..hp4.png and coin.png")


if __name__ == "__main__":
    main()
