#!/usr/bin/env python3
"""Says which includes reach up the order of the source families, however they are spelled.

The build gives every family a view of the families up to itself, which stops an include
written as "quiz/question_draw.h" from a family below quiz. A quoted include is looked up
beside the including file first, though, so "../quiz/question_draw.h" would slip past the
view; and the host's view holds its own sdl/ folder, which the host's engine files must not
use. This reads every #include of every file under src/, resolves it the way the compiler
would, and prints each one that names a later family, a platform layer (the SDL backend, or the
browser's page layer, which may build on the SDL backend) from outside it, or a file outside src/. The order is read from JIEDAI_FAMILIES in src/CMakeLists.txt.

usage: check_includes.py [SRC_DIR]      exit status 1 when anything is printed
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)


def family_order(src):
    text = (src / "CMakeLists.txt").read_text(encoding="utf-8")
    found = re.search(r"set\(JIEDAI_FAMILIES\s+([^)]*)\)", text)
    if not found:
        raise SystemExit(f"{src}/CMakeLists.txt: no set(JIEDAI_FAMILIES ...)")
    return found.group(1).split()


# The platform layers under the host: the SDL backend, and the browser's page built on it.
PLATFORM = ("host/sdl", "host/web")


def area(rel):
    """The family a src-relative path belongs to; each platform layer counts as an area of its own."""
    parts = rel.parts
    if len(parts) >= 2 and parts[0] == "host" and f"host/{parts[1]}" in PLATFORM:
        return f"host/{parts[1]}"
    return parts[0] if parts else ""


def resolve(src, including, spelled, quoted):
    """The src-relative path an include names, None for one outside the tree (a library)."""
    candidates = []
    if quoted:
        candidates.append(including.parent / spelled)
    candidates.append(src / spelled)
    for c in candidates:
        if c.is_file():
            resolved = c.resolve()
            try:
                return resolved.relative_to(src.resolve())
            except ValueError:
                return pathlib.Path("..") / spelled  # a file of the tree's surroundings
    return None


def problems(src):
    src = pathlib.Path(src)
    order = family_order(src)
    rank = {family: i for i, family in enumerate(order)}
    found = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".hpp", ".cc") or not path.is_file():
            continue
        rel = path.relative_to(src)
        own = area(rel)
        if own not in rank and own not in PLATFORM:
            continue
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            quoted, spelled = match.group(1) == '"', match.group(2)
            target = resolve(src, path, spelled, quoted)
            if target is None:
                continue
            line = text.count("\n", 0, match.start()) + 1
            close = '"' if quoted else ">"
            where = f"{rel}:{line}: #include {match.group(1)}{spelled}{close}"
            if target.parts and target.parts[0] == "..":
                found.append(f"{where} reaches outside src/")
                continue
            theirs = area(target)
            if theirs in PLATFORM:
                # The page may build on the SDL backend; nothing else reaches a platform layer.
                layer = "the SDL backend" if theirs == "host/sdl" else "the browser's page layer"
                if own != theirs and not (own == "host/web" and theirs == "host/sdl"):
                    found.append(f"{where} uses {layer} from {own}/")
                continue
            if theirs not in rank:
                continue
            mine = rank["host"] if own in PLATFORM else rank[own]
            if rank[theirs] > mine:
                found.append(f"{where} reaches up from {own}/ to {theirs}/")
    return found


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src")
    found = problems(src)
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
