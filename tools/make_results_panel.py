#!/usr/bin/env python3
"""Puts the results panel of a stage's run into S4_StageClear (過關) and S3_GameOver (遊戲結束).

Both scenes are written by hand; this script only adds (or replaces) their last child "Results"
under the Canvas, so it can be rerun after changing the panel's layout:

    python3 tools/make_results_panel.py [RESOURCES_DIR]

The panel (RunResults) stays hidden unless a stage's run has just ended: right, wrong,
time-outs, accuracy, time, coins, accuracy per category or topic, the run's misses with their
right answers and reasons, and the buttons 再玩一次 下一關 錯題重練 關卡選擇.
"""
import json

from scene_kit import BODY, MUTED, PANEL, PRIMARY, SECONDARY_LOOK, Kit, call, label, resources_dir

kit = Kit()
obj, image = kit.obj, kit.image
MISS_LINES = 6


def panel():
    rows = [
        obj("Title", (640, 78), (1100, 64), [label("", 44, PRIMARY)]),
        obj("Stats", (640, 138), (1100, 44), [label("", 28, BODY)]),
        obj("Categories", (640, 186), (1100, 40), [label("", 24, MUTED)]),
        obj("MissTitle", (640, 232), (1080, 40), [label("", 28, PRIMARY, 0)]),
    ]
    rows += [obj(f"Miss{n}", (640, 278 + 46 * (n - 1)), (1080, 44), [label("", 24, BODY, 0)])
             for n in range(1, MISS_LINES + 1)]
    rows.append(obj("MissMore", (640, 278 + 46 * MISS_LINES), (1080, 40), [label("", 22, MUTED, 0)]))
    buttons = [("Again", "再玩一次", "PlayAgain"), ("Next", "下一關", "NextStage"),
               ("Review", "錯題重練", "Review"), ("Stages", "關卡選擇", "StageSelect")]
    for i, (name, text, routine) in enumerate(buttons):
        look = SECONDARY_LOOK if name == "Stages" else {}
        rows.append(kit.text_button(name, (250 + 260 * i, 636), (236, 72), text,
                                    [call("Canvas/Results", "RunResults", routine)], **look))
    return obj("Panel", (640, 360), (1280, 720), [image("#1E1E1E99", 0, True)], [
        obj("Face", (640, 360), (1200, 680), [image(PANEL, 18)]), *rows], active=False)


def results():
    fields = {"class": "RunResults", "Panel": "Canvas/Results/Panel", "Title": "Canvas/Results/Panel/Title",
              "Stats": "Canvas/Results/Panel/Stats", "Categories": "Canvas/Results/Panel/Categories",
              "MissTitle": "Canvas/Results/Panel/MissTitle",
              "Misses": [f"Canvas/Results/Panel/Miss{n}" for n in range(1, MISS_LINES + 1)],
              "MissMore": "Canvas/Results/Panel/MissMore"}
    return obj("Results", (640, 360), None, [fields], [panel()])


def main():
    scenes = resources_dir() / "scenes"
    for name in ("S4_StageClear", "S3_GameOver"):
        path = scenes / f"{name}.json"
        scene = json.loads(path.read_text(encoding="utf-8"))
        canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
        canvas["children"] = [c for c in canvas["children"] if c["name"] != "Results"] + [results()]
        path.write_text(json.dumps(scene, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
