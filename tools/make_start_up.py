#!/usr/bin/env python3
"""Gives the start-up's two hand-written scenes what a returning player needs.

  S0_Openvideo  OpeningChoice on the canvas: with 片頭：略過 a start goes straight on from the
                video, as its end would
  S0_Menu222    the how-to page's 開始遊戲 takes Enter and Space for a returning player
                (ReturningStart beside its KeyShortcut)

Rerun after editing either scene:  python3 tools/make_start_up.py [RESOURCES_DIR]
"""
import json

from scene_kit import resources_dir


def with_component(components, component):
    """The list with component in place of any of its class."""
    return [c for c in components if c["class"] != component["class"]] + [component]


def main():
    scenes = resources_dir() / "scenes"
    video = scenes / "S0_Openvideo.json"
    scene = json.loads(video.read_text(encoding="utf-8"))
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    canvas["components"] = with_component(canvas["components"], {"class": "OpeningChoice"})
    video.write_text(json.dumps(scene, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    print(f"wrote {video}")

    how_to = scenes / "S0_Menu222.json"
    scene = json.loads(how_to.read_text(encoding="utf-8"))
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    play = next(o for o in canvas["children"] if o["name"] == "Play")
    play["components"] = with_component(play["components"], {"class": "KeyShortcut", "keys": ["Enter", "Space"]})
    play["components"] = with_component(play["components"], {"class": "ReturningStart"})
    how_to.write_text(json.dumps(scene, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    print(f"wrote {how_to}")


if __name__ == "__main__":
    main()
