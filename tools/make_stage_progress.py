#!/usr/bin/env python3
"""Puts the learning progress into the stage selection S1_Stage1 (a hand-written scene).

Adds (or replaces) the Canvas child "LearnProgress": a small label on every stage button with
its best accuracy and ★ once cleared, the 「下一關」 marker that StageProgressView moves onto the
first stage not yet cleared, and the buttons 錯題重練 (with how many items wait) and 學習紀錄 in
the free middle of the timed quizzes' caption row. Rerun after changing the layout:

    python3 tools/make_stage_progress.py [RESOURCES_DIR]
"""
import json

from scene_kit import ACCENT, MUTED, SECONDARY_LOOK, WHITE, Kit, call, label, resources_dir

kit = Kit()
obj, image = kit.obj, kit.image

# stage scene, its button on the selection
LEVELS = [("S2_Stage1_1", "Stage1_1"), ("S2_Stage1_2", "Stage1_2"), ("S2_Stage2_1", "Stage2_1"),
          ("S2_Stage2_2", "Stage2_2"), ("S2_Stage3_1", "Stage3_1"), ("S2_Stage3_2", "Stage3_2")]
QUIZZES = [("S2_Stage1", "PanelQuiz"), ("S2_Panel_Entry", "PanelEntry"), ("S2_Panel_Basic", "PanelBasic"),
           ("S2_Panel_Mix", "PanelMix")]


def loader_button(name, position, size, text, scene):
    return kit.text_button(name, position, size, text, [call("", "SceneLoader", "Load")],
                           extra=[{"class": "SceneLoader", "scene_name": scene}], **dict(SECONDARY_LOOK, text_size=26))


def learn_progress(canvas):
    by_name = {c["name"]: c for c in canvas["children"]}
    labels = []
    for stage, button in LEVELS:
        x, y = by_name[button]["position"][:2]
        # Inside the level button, right of its centred caption, clear of the button's edge.
        labels.append(obj(f"Best_{stage}", (x + 85, y), (100, 40), [label("", 22, WHITE, 2)]))
    for stage, button in QUIZZES:
        x, y = by_name[button]["position"][:2]
        labels.append(obj(f"Best_{stage}", (x, y + 52), (240, 28), [label("", 20, MUTED)]))
    stages = LEVELS + QUIZZES
    view = {"class": "StageProgressView", "Stages": [s for s, _ in stages],
            "Buttons": [f"Canvas/{b}" for _, b in stages],
            "Labels": [f"Canvas/LearnProgress/Best_{s}" for s, _ in stages],
            # Under a quiz's button there is room to say what the figure is.
            "Words": ["" for _ in LEVELS] + ["最佳正確率 " for _ in QUIZZES],
            "NextMarker": "Canvas/LearnProgress/NextMarker",
            "ReviewCaption": "Canvas/LearnProgress/Review/Text"}
    marker = obj("NextMarker", (0, 0), (92, 30), [image(ACCENT, 15)], [
        obj("Text", (0, 0), (92, 30), [label("下一關", 20, WHITE)])], active=False)
    return obj("LearnProgress", (640, 360), None, [view], labels + [
        marker,
        loader_button("Review", (420, 522), (300, 52), "錯題重練　錯題 0", "S5_Review"),
        loader_button("Records", (680, 522), (190, 52), "學習紀錄", "S5_Records"),
    ])


def main():
    path = resources_dir() / "scenes" / "S1_Stage1.json"
    scene = json.loads(path.read_text(encoding="utf-8"))
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    canvas["children"] = [c for c in canvas["children"] if c["name"] != "LearnProgress"]
    # Before the shop's and the modes' full-screen panels, so those still cover it when open.
    at = next((i for i, c in enumerate(canvas["children"]) if c["name"] in ("ModesPanel", "MoneyPanel")),
              len(canvas["children"]))
    canvas["children"].insert(at, learn_progress(canvas))
    path.write_text(json.dumps(scene, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    print(f"wrote {path}")


if __name__ == "__main__":
    main()
