#!/usr/bin/env python3
"""The resources as the browser build preloads them: a copy of RESOURCES in OUT, the same files,
with the card pictures (Lumeria/) stored with a palette of 64 colours. Those flat cards look the
same and weigh a fifth, which is most of the first start's download. Only files whose source
changed are written again; files no longer in RESOURCES are removed. STAMP is touched whenever
anything in OUT changed, for the link of the preloaded package to follow.

    pack_resources.py RESOURCES OUT STAMP
"""
import pathlib
import shutil
import sys

from PIL import Image

PALETTE_FOLDERS = ("Lumeria",)
SKIPPED = {".md"}


def packed(source: pathlib.Path, target: pathlib.Path, relative: pathlib.Path) -> None:
    if relative.parts[0] in PALETTE_FOLDERS and source.suffix.lower() == ".png":
        with Image.open(source) as picture:
            picture.convert("RGBA").quantize(colors=64, method=Image.Quantize.FASTOCTREE).save(target, optimize=True)
    else:
        shutil.copyfile(source, target)


def main() -> int:
    resources, out, stamp = (pathlib.Path(a) for a in sys.argv[1:4])
    wanted = set()
    changed = not stamp.exists()
    for source in sorted(resources.rglob("*")):
        if not source.is_file() or source.suffix in SKIPPED:
            continue
        relative = source.relative_to(resources)
        target = out / relative
        wanted.add(target)
        if target.exists() and target.stat().st_mtime_ns >= source.stat().st_mtime_ns:
            continue
        target.parent.mkdir(parents=True, exist_ok=True)
        packed(source, target, relative)
        changed = True
    for stale in sorted(out.rglob("*"), reverse=True):
        if stale.is_file() and stale not in wanted:
            stale.unlink()
            changed = True
        elif stale.is_dir() and not any(stale.iterdir()):
            stale.rmdir()
    if changed:
        stamp.touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
