#!/usr/bin/env python3
"""Checks that the generated files in the checkout are the ones the generators make now.

The card pictures, the stage scenes, the panel-quiz scenes, the answer sounds, the interface
art and the application icon are committed, and the build never writes them. After changing a table, a layout or a
generator, rerun the generator by hand and commit both; this check (a test of the build) says
which files are stale and which generator makes them.

    python3 tools/check_generated.py [CHECKOUT_DIR] [WORK_DIR]

The generators run on a copy of the resources and packaging folders in WORK_DIR (a temporary folder by default), so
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

# Each generator, the folder it is given and the folders it writes, relative to the checkout.
# The music and the videos are encoded by the ffmpeg tool, whose output changes with its
# version, so they are not compared here.
GENERATORS = [
    ("make_cards.py", "resources", ["resources/Lumeria"]),
    ("make_card_scenes.py", "resources", ["resources/scenes"]),
    ("make_entry_scenes.py", "resources", ["resources/scenes"]),
    ("make_panel_scenes.py", "resources", ["resources/scenes"]),
    ("make_mode_scenes.py", "resources", ["resources/scenes"]),
    ("make_menu_scenes.py", "resources", ["resources/scenes"]),
    ("make_results_panel.py", "resources", ["resources/scenes"]),
    ("make_review_scenes.py", "resources", ["resources/scenes"]),
    ("make_stage_progress.py", "resources", ["resources/scenes"]),
    ("make_start_up.py", "resources", ["resources/scenes"]),
    ("make_cycle_scenes.py", "resources", ["resources/scenes"]),
    ("make_sounds.py", "resources", ["resources/audio"]),
    ("make_ui_art.py", "resources", ["resources/ui"]),
    ("make_icon.py", "packaging", ["packaging"]),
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
    checkout = Path(sys.argv[1] if len(sys.argv) > 1 else TOOLS.parent).resolve()
    work = Path(sys.argv[2]) if len(sys.argv) > 2 else Path(tempfile.mkdtemp(prefix="jiedai-generated-"))
    for folder in ("resources", "packaging"):
        shutil.rmtree(work / folder, ignore_errors=True)
        shutil.copytree(checkout / folder, work / folder, symlinks=True)

    for script, given, _ in GENERATORS:
        run = subprocess.run([sys.executable, "-B", str(TOOLS / script), str(work / given)],
                             stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            print(f"{script} failed:\n{run.stderr}", file=sys.stderr)
            return 1
    stale = []
    for folder in dict.fromkeys(f for _, _, written in GENERATORS for f in written):
        makers = [script for script, _, written in GENERATORS if folder in written]
        for path, how in differences(checkout / folder, work / folder):
            stale.append(f"stale: {folder}/{path} ({how}); rerun {' or '.join('tools/' + m for m in makers)} and commit")
    for line in stale:
        print(line, file=sys.stderr)
    if len(sys.argv) <= 2:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
