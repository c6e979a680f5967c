#!/usr/bin/env python3
"""Checks that the generated resources in the checkout are the ones the generators make now.

The card pictures, the stage scenes, the panel-quiz scenes, the answer sounds and the interface
art are committed, and the build never writes them. After changing a table, a layout or a
generator, rerun the generator by hand and commit both; this check (a test of the build) says
which files are stale and which generator makes them.

    python3 tools/check_generated.py [RESOURCES_DIR] [WORK_DIR]

The generators run on a copy of the resources in WORK_DIR (a temporary folder by default), so
the checkout is never touched. Exit 0 when every generated file is current.
"""

import filecmp
import os
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

TOOLS = Path(__file__).resolve().parent

# Each generator with the resource folders it writes. The music and the videos are encoded by
# the ffmpeg tool, whose output changes with its version, so they are not compared here.
GENERATORS = [
    ("make_cards.py", ["Lumeria"]),
    ("make_card_scenes.py", ["scenes"]),
    ("make_entry_scenes.py", ["scenes"]),
    ("make_panel_scenes.py", ["scenes"]),
    ("make_sounds.py", ["audio"]),
    ("make_ui_art.py", ["ui"]),
]


def differences(committed, generated):
    """Relative paths that differ, exist only in one tree, or only in the other."""
    found = []
    compare = filecmp.dircmp(committed, generated)
    stack = [(compare, Path())]
    while stack:
        node, prefix = stack.pop()
        found += [(prefix / name, "only in the checkout") for name in node.left_only]
        found += [(prefix / name, "missing from the checkout") for name in node.right_only]
        _, mismatch, errors = filecmp.cmpfiles(node.left, node.right, node.common_files, shallow=False)
        found += [(prefix / name, "differs") for name in mismatch + errors]
        stack += [(sub, prefix / name) for name, sub in node.subdirs.items()]
    return sorted(found)


def main():
    resources = Path(sys.argv[1] if len(sys.argv) > 1 else TOOLS.parent / "resources").resolve()
    work = Path(sys.argv[2]) if len(sys.argv) > 2 else Path(tempfile.mkdtemp(prefix="jiedai-generated-"))
    copy = work / "resources"
    shutil.rmtree(copy, ignore_errors=True)
    shutil.copytree(resources, copy, symlinks=True)

    stale = []
    for script, folders in GENERATORS:
        run = subprocess.run([sys.executable, "-B", str(TOOLS / script), str(copy)],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            print(f"{script} failed:\n{run.stderr}", file=sys.stderr)
            return 1
    for _, folders in GENERATORS:
        for folder in dict.fromkeys(folders):
            for path, how in differences(resources / folder, copy / folder):
                stale.append((folder + "/" + str(path), how))
    for path, how in dict.fromkeys(stale):
        makers = [s for s, folders in GENERATORS if path.split("/")[0] in folders]
        print(f"stale: resources/{path} ({how}); rerun {' or '.join('tools/' + m for m in makers)} and commit",
              file=sys.stderr)
    if len(sys.argv) <= 2:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
