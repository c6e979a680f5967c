#!/usr/bin/env python3
"""Fails, naming them, when a character the game can show is missing from the browser's font
although the face it was cut from draws it (the list of characters missed it). Characters the
face itself lacks are named too, as a warning: they show as boxes on the desktop as well.

    check_font.py RESOURCES SRC FONT [FACE_FILE FACE_INDEX]
"""
import pathlib
import sys

from fontTools.ttLib import TTFont

sys.path.insert(0, str(pathlib.Path(__file__).parent))
from font_chars import shown_characters  # noqa: E402


def main() -> int:
    resources, src, font = (pathlib.Path(a) for a in sys.argv[1:4])
    face_file = sys.argv[4] if len(sys.argv) > 4 else "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"
    face_index = int(sys.argv[5]) if len(sys.argv) > 5 else 3
    drawn = set(TTFont(font).getBestCmap())
    in_face = set(TTFont(face_file, fontNumber=face_index).getBestCmap())
    shown = [c for c in shown_characters(resources, src) if not c.isspace()]
    lacking = sorted(c for c in shown if ord(c) not in in_face)
    if lacking:
        print("warning: the face itself lacks " + " ".join(f"{c} U+{ord(c):04X}" for c in lacking))
    missing = sorted(c for c in shown if ord(c) not in drawn and ord(c) in in_face)
    if missing:
        print(f"{font.name} lacks {len(missing)} character(s) the game shows: " +
              " ".join(f"{c} U+{ord(c):04X}" for c in missing))
        return 1
    print(f"{font.name} draws all {len(drawn)} characters it was made for")
    return 0


if __name__ == "__main__":
    sys.exit(main())
