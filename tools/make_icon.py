#!/usr/bin/env python3
"""The game's application icon: packaging/jiedai-256.png and packaging/jiedai-48.png.

A rounded square in the game's blue with the two characters 借 貸 stacked on a white page, the
page's ruled line between them in the accent orange (the line that splits debit from credit).
Drawn four times larger and reduced, for smooth edges. Rerun after changing anything here:

    python3 tools/make_icon.py [OUT_DIR]
"""

import os
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFont

SUPER = 4
PRIMARY = (31, 78, 121, 255)      # #1F4E79
ACCENT = (224, 122, 31, 255)      # #E07A1F
PAGE = (255, 255, 255, 255)
INK = (30, 30, 30, 255)
SIZES = [256, 48]


def font_file(pattern):
    """The font file and face index of a fontconfig pattern (Noto Sans CJK TC)."""
    out = subprocess.run(["fc-match", "-f", "%{file}\n%{index}", pattern],
                         capture_output=True, text=True, check=True).stdout.split("\n")
    return out[0], int(out[1] or 0)


def draw_icon():
    size = 256 * SUPER
    picture = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(picture)
    d.rounded_rectangle([8 * SUPER, 8 * SUPER, size - 8 * SUPER, size - 8 * SUPER], radius=48 * SUPER, fill=PRIMARY)
    page = [44 * SUPER, 28 * SUPER, size - 44 * SUPER, size - 28 * SUPER]
    d.rounded_rectangle(page, radius=14 * SUPER, fill=PAGE)
    middle = size // 2
    d.rectangle([page[0] + 14 * SUPER, middle - 5 * SUPER, page[2] - 14 * SUPER, middle + 5 * SUPER], fill=ACCENT)
    path, index = font_file("Noto Sans CJK TC:bold")
    face = ImageFont.truetype(path, 78 * SUPER, index=index)
    d.text((middle, (page[1] + middle) // 2 + 2 * SUPER), "借", font=face, fill=INK, anchor="mm")
    d.text((middle, (middle + page[3]) // 2 - 2 * SUPER), "貸", font=face, fill=INK, anchor="mm")
    return picture


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "packaging")
    os.makedirs(out, exist_ok=True)
    icon = draw_icon()
    for px in SIZES:
        icon.resize((px, px), Image.LANCZOS).save(os.path.join(out, f"jiedai-{px}.png"), optimize=True)


if __name__ == "__main__":
    main()
