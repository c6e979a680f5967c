#!/usr/bin/env python3
"""Puts the results panel of a stage's run into S4_StageClear (過關) and S3_GameOver (遊戲結束).

Both scenes are written by hand; this script only adds (or replaces) their last child "Results"
under the Canvas, so it can be rerun after changing the panel's layout:

    python3 tools/make_results_panel.py [RESOURCES_DIR]

The panel (RunResults) stays hidden unless a stage's run has just ended: right, wrong,
time-outs, accuracy, time, coins, accuracy per category or topic, the run's misses with their
right answers and reasons, and the buttons 再玩一次 下一關 今日複習 關卡選擇.
"""
import json

from scene_kit import (BODY, MUTED, PANEL, PRIMARY, SECONDARY_LOOK, Kit, call, label,
                       resources_dir)

kit = Kit()
obj, image = kit.obj, kit.image
MISS_SLOTS = 8
LIST = (620, 444, 1040, 306)  # centre x, centre y, width, height of the misses' list
BLOCK = "#F1ECE2"
WRONG_TEXT = "#C0392B"
RESULTS = "Canvas/Results"
# Between a miss block's edge and its text (RunResults's kBlockPadding): the slots' text boxes are
# as wide as the list lays them out, so that a miss's line rendered ahead of the screen is the one
# it shows.
BLOCK_PADDING = 10


def scroll_button(name, y, text, routine, keys):
    return kit.text_button(name, (1185, y), (70, 64), text, [call(RESULTS, "RunResults", routine)],
                           text_size=24, extra=[kit.keys(*keys)], **SECONDARY_LOOK_SMALL)


SECONDARY_LOOK_SMALL = {k: v for k, v in SECONDARY_LOOK.items() if k != "text_size"}


def celebration():
    """過關's burst of stars from the title (Celebration), over the panel; it takes no press."""
    return obj("Celebration", (640, 70), None, [{"class": "Celebration"}], kit.celebration_stars((640, 70)))


def panel(cleared):
    x, y, w, h = LIST
    rows = [
        obj("Title", (640, 70), (1100, 60), [label("過關！本關成績" if cleared else "遊戲結束：本關成績", 44, PRIMARY)]),
        obj("Stats", (640, 124), (1100, 40), [label("", 28, BODY)]),
        obj("Categories", (640, 164), (1100, 36), [label("", 24, MUTED)]),
        obj("Last", (640, 218), (1120, 60), [label("", 22, WRONG_TEXT, 0, min_size=20)]),
        obj("MissTitle", (380, 272), (560, 40), [label("", 28, PRIMARY, 0)]),
        obj("MissMore", (880, 272), (640, 40), [label("", 20, MUTED, 2)]),
        # A drag on the list scrolls it; its clear face is what the press finds.
        obj("MissArea", (x, y), (w, h), [image("#00000000", 0, True),
                                          {"class": "DragScroll", "Results": RESULTS}]),
    ]
    rows += [obj(f"Miss{n}", (x, y), (w, 40), [image(BLOCK, 10)], [
        obj("Text", (x, y), (w - 2 * BLOCK_PADDING, 28), [label("", 22, BODY, 0)])]) for n in range(1, MISS_SLOTS + 1)]
    rows.append(obj("Scroll", (1185, y), None, [], [
        scroll_button("ScrollUp", 322, "▲", "ScrollUp", ("Up", "WheelUp")),
        scroll_button("PageUp", 398, "上頁", "PageUp", ("PageUp",)),
        scroll_button("PageDown", 486, "下頁", "PageDown", ("PageDown",)),
        scroll_button("ScrollDown", 562, "▼", "ScrollDown", ("Down", "WheelDown"))]))
    buttons = [("Again", "再玩一次", "PlayAgain"), ("Next", "下一關", "NextStage"),
               ("Review", "今日複習", "Review"), ("Stages", "關卡選擇", "StageSelect")]
    for i, (name, text, routine) in enumerate(buttons):
        look = SECONDARY_LOOK if name == "Stages" else {}
        rows.append(kit.text_button(name, (250 + 260 * i, 646), (236, 72), text,
                                    [call(RESULTS, "RunResults", routine)], **look))
    if cleared:
        rows.append(celebration())
    return obj("Panel", (640, 360), (1280, 720), [image("#1E1E1E99", 0, True)], [
        obj("Face", (640, 360), (1200, 690), [image(PANEL, 18)]), *rows], active=False)


def results(cleared):
    base = f"{RESULTS}/Panel"
    fields = {"class": "RunResults", "Panel": base, "Stats": f"{base}/Stats", "Categories": f"{base}/Categories", "Last": f"{base}/Last",
              "MissTitle": f"{base}/MissTitle", "MissArea": f"{base}/MissArea",
              "Misses": [f"{base}/Miss{n}/Text" for n in range(1, MISS_SLOTS + 1)],
              "MissMore": f"{base}/MissMore", "Scroll": f"{base}/Scroll"}
    return obj("Results", (640, 360), None, [fields], [panel(cleared)])


def main():
    scenes = resources_dir() / "scenes"
    for name in ("S4_StageClear", "S3_GameOver"):
        path = scenes / f"{name}.json"
        scene = json.loads(path.read_text(encoding="utf-8"))
        canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
        canvas["children"] = [c for c in canvas["children"] if c["name"] != "Results"] + [results(name == "S4_StageClear")]
        path.write_text(json.dumps(scene, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
