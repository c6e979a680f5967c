#!/usr/bin/env python3
"""Every character the game can show, for the browser's subset of the font.

Reads the resources (scenes, tables, every text file under resources/) and the string literals
of the code (src/), and writes the characters, once each, in code point order, to OUT (one
UTF-8 line). Printable ASCII and the CJK and full-width punctuation blocks are always in, since
figures and names typed at run time are made of them.

    font_chars.py RESOURCES SRC OUT
"""
import pathlib
import re
import sys

TEXT_SUFFIXES = {".json", ".csv", ".txt", ".md"}
CODE_SUFFIXES = {".cpp", ".h"}
# A C++ string literal, plain or with a u8/U prefix; escapes are kept as written (they are ASCII).
LITERAL = re.compile(r'(?:u8|U|u|L)?"((?:[^"\\\n]|\\.)*)"')
ALWAYS = [range(0x20, 0x7F), range(0x3000, 0x3040), range(0xFF01, 0xFF5F)]


def shown_characters(resources: pathlib.Path, src: pathlib.Path) -> set:
    chars = set()
    for path in sorted(resources.rglob("*")):
        if path.is_file() and path.suffix.lower() in TEXT_SUFFIXES:
            chars.update(path.read_text(encoding="utf-8-sig"))
    for path in sorted(src.rglob("*")):
        if path.is_file() and path.suffix in CODE_SUFFIXES:
            for literal in LITERAL.findall(path.read_text(encoding="utf-8")):
                chars.update(literal)
    for block in ALWAYS:
        chars.update(chr(c) for c in block)
    return {c for c in chars if c.isprintable() or c == " "}


def main() -> int:
    resources, src, out = (pathlib.Path(a) for a in sys.argv[1:4])
    chars = "".join(sorted(shown_characters(resources, src)))
    out.parent.mkdir(parents=True, exist_ok=True)
    text = chars + "\n"
    if not out.exists() or out.read_text(encoding="utf-8") != text:
        out.write_text(text, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
