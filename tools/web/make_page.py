#!/usr/bin/env python3
"""Writes the page around the browser's program into OUT: index.html, page-start.js, the web
app manifest, the icons, and the service worker with the build's file list and a version made
from the files' contents (so a new build replaces the old one in the browser's cache).

    make_page.py PAGE_SOURCE PACKAGING OUT
"""
import hashlib
import json
import pathlib
import shutil
import sys


def main() -> int:
    page, packaging, out = (pathlib.Path(a) for a in sys.argv[1:4])
    for name in ("index.html", "page-start.js", "manifest.webmanifest"):
        shutil.copyfile(page / name, out / name)
    shutil.copyfile(packaging / "jiedai-48.png", out / "icon-48.png")
    shutil.copyfile(packaging / "jiedai-256.png", out / "icon-256.png")
    files = ["./", "index.html", "page-start.js", "manifest.webmanifest", "icon-48.png", "icon-256.png",
             "jiedai.js", "jiedai.wasm", "jiedai.data"]
    digest = hashlib.sha256()
    for name in files[1:]:
        digest.update((out / name).read_bytes())
    worker = (page / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace("__VERSION__", "jiedai-" + digest.hexdigest()[:16]).replace("__FILES__", json.dumps(files))
    (out / "sw.js").write_text(worker, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
