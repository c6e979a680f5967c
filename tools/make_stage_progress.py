#!/usr/bin/env python3
"""Puts the learning progress into the stage selection S1_Stage1 (a hand-written scene).

Lays the three stage cards a little lower and shorter, to make room above them for the path,
and adds (or replaces) the Canvas child "LearnProgress": a small label on every stage button
with its best accuracy and ★ once cleared, the 「下一關」 marker that StageProgressView moves onto
the first stage not yet cleared, the path 第一關 1級 → … → 模擬考 with its first-clear
celebration, and the row between the cards and the timed quizzes: 今日複習 (with how many items
are due), the day's goal and streak, and 學習紀錄. Rerun after changing the layout:

    python3 tools/make_stage_progress.py [RESOURCES_DIR]
"""
import json

from scene_kit import ACCENT, BODY, MUTED, PRIMARY, SECONDARY_LOOK, WHITE, Kit, call, label, resources_dir

kit = Kit()
obj, image = kit.obj, kit.image

# stage scene, its button on the selection
LEVELS = [("S2_Stage1_1", "Stage1_1"), ("S2_Stage1_2", "Stage1_2"), ("S2_Stage2_1", "Stage2_1"),
          ("S2_Stage2_2", "Stage2_2"), ("S2_Stage3_1", "Stage3_1"), ("S2_Stage3_2", "Stage3_2")]
QUIZZES = [("S2_Stage1", "PanelQuiz"), ("S2_Panel_Entry", "PanelEntry"), ("S2_Panel_Basic", "PanelBasic"),
           ("S2_Panel_Mix", "PanelMix")]


# the path, in its order: scene, the node's words
PATH = [("S2_Stage1_1", "第一關 1級"), ("S2_Stage1_2", "第一關 2級"), ("S2_Stage2_1", "第二關 1級"),
        ("S2_Stage2_2", "第二關 2級"), ("S2_Stage3_1", "第三關 1級"), ("S2_Stage3_2", "第三關 2級"),
        ("S2_Stage3_3", "自己做分錄"), ("S2_MockExam", "模擬考")]
PATH_Y, NODE_W, NODE_H, ARROW_W = 114, 138, 36, 10
LOCKED = "#ECE7DE"
ROW_Y = 455  # 今日複習, the goal, 學習紀錄

# The cards' pieces, laid out shorter: (child, y, height); the level buttons are moved apart.
CARD_Y, CARD_H = 283, 282
CARD_PIECES = [("Number", 164, 44), ("Rule", 195, 6), ("Subject", 228, 40)]
LEVEL_Y = {"_1": 300, "_2": 378}
LEVEL_H = 64


def loader_button(name, position, size, text, scene, text_size=26):
    return kit.text_button(name, position, size, text, [call("", "SceneLoader", "Load")],
                           extra=[{"class": "SceneLoader", "scene_name": scene}], **dict(SECONDARY_LOOK, text_size=text_size))


def lay_out_cards(canvas):
    for child in canvas["children"]:
        name = child["name"]
        if name in ("Stage1", "Stage2", "Stage3"):
            child["position"][1], child["size"][1] = CARD_Y, CARD_H
            for piece in child["children"]:
                if piece["name"] == "Shadow":
                    piece["position"][1], piece["size"][1] = CARD_Y + 6, CARD_H
                elif piece["name"] == "Face":
                    piece["position"][1], piece["size"][1] = CARD_Y, CARD_H
                for part, y, h in CARD_PIECES:
                    if piece["name"] == part:
                        piece["position"][1], piece["size"][1] = y, h
        elif name[:-2] in ("Stage1", "Stage2", "Stage3") and name[-2:] in LEVEL_Y:
            for o in [child] + child.get("children", []):
                o["position"][1], o["size"][1] = LEVEL_Y[name[-2:]], LEVEL_H


def path():
    total = len(PATH) * NODE_W + (len(PATH) - 1) * ARROW_W
    x0 = 640 - total // 2 + NODE_W // 2
    nodes = []
    for i, (stage, words) in enumerate(PATH):
        x = x0 + i * (NODE_W + ARROW_W)
        nodes.append(kit.text_button(f"Node{i + 1}", (x, PATH_Y), (NODE_W, NODE_H), words,
                                     [call("", "SceneLoader", "Load")], colour=LOCKED, text_colour=MUTED,
                                     text_size=18, extra=[{"class": "SceneLoader", "scene_name": stage}]))
        nodes[-1]["children"][0]["components"][0]["min_size"] = 16
        if i + 1 < len(PATH):
            nodes.append(obj(f"Arrow{i + 1}", (x + NODE_W // 2 + ARROW_W // 2, PATH_Y), (ARROW_W, NODE_H),
                             [label("›", 22, MUTED)]))
    return obj("Path", (640, PATH_Y), None, [], nodes)


def celebration():
    """The first clear's banner, shown by StageProgressView, with 過關's burst of stars from it
    (Celebration); the banner hides with the burst."""
    base = "Canvas/LearnProgress/Celebration"
    stars = kit.celebration_stars((640, 226))  # above the banner, on the page
    return obj("Celebration", (640, 300), (820, 96),
               [image(ACCENT, 18), {"class": "Celebration", "Frames": 120, "HideWhenDone": True,
                                    "Pieces": [f"{base}/{star['name']}" for star in stars]},
                kit.notice_sound("audio/clear")],
               [*stars, obj("Text", (640, 300), (780, 80), [label("", 32, WHITE, min_size=20)])], active=False)


def sheet_shop():
    """更多小抄: the pages bought once with coins (SheetShop), over the shop; 關閉 and Escape close it."""
    base = "Canvas/SheetShop"
    rows = []
    for n in range(1, 4):
        y = 264 + 88 * (n - 1)
        rows.append(obj(f"Row{n}", (640, y), (760, 76), [image("#F5F1E8", 14)], [
            obj("Title", (470, y), (380, 60), [label("", 32, BODY, 0)]),
            kit.text_button("Action", (840, y), (300, 64), "", [call(base, "SheetShop", f"Row{n}")],
                            colour=ACCENT, text_size=28)]))
    fields = {"class": "SheetShop", "Titles": [f"{base}/Row{n}/Title" for n in range(1, 4)],
              "Actions": [f"{base}/Row{n}/Action/Text" for n in range(1, 4)],
              "Notice": f"{base}/Notice", "Viewer": "Canvas/Sheets"}
    close = kit.text_button("Close", (640, 590), (220, 64), "關閉", [call("", "PanelSwitch", "Hide")],
                            extra=[{"class": "PanelSwitch", "Target": base}, kit.keys("Escape")], **SECONDARY_LOOK)
    return obj("SheetShop", (640, 360), (1280, 720), [image("#1E1E1E99", 0, True), fields], [
        obj("Face", (640, 380), (860, 520), [image(WHITE, 18)]),
        obj("Title", (640, 156), (700, 60), [label("更多小抄", 44, PRIMARY)]),
        obj("Note", (640, 200), (760, 30), [label("用金幣買一次，就一直保留；在每一關按「小抄」打開", 22, MUTED)]),
        *rows,
        obj("Notice", (640, 530), (780, 36), [label("", 22, ACCENT, min_size=16)]),
        close], active=False)


def with_more_sheets(money_panel):
    """The shop's 更多小抄 beside its 關閉, which moves right to make room."""
    children = [c for c in money_panel["children"] if c["name"] != "MoreSheets"]
    for c in children:
        if c["name"] == "Close":
            for o in [c] + c.get("children", []):
                o["position"][0] = 770
    more = kit.text_button("MoreSheets", (510, 566), (240, 64), "更多小抄", [call("", "PanelSwitch", "Show")],
                           extra=[{"class": "PanelSwitch", "Target": "Canvas/SheetShop"}], **SECONDARY_LOOK)
    money_panel["children"] = children + [more]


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
            "ReviewCaption": "Canvas/LearnProgress/Review/Text",
            "GoalCaption": "Canvas/LearnProgress/Goal",
            "PathStages": [s for s, _ in PATH], "PathNames": [w for _, w in PATH],
            "PathNodes": [f"Canvas/LearnProgress/Path/Node{i + 1}" for i in range(len(PATH))],
            "Celebration": "Canvas/LearnProgress/Celebration",
            "CelebrationText": "Canvas/LearnProgress/Celebration/Text"}
    marker = obj("NextMarker", (0, 0), (92, 30), [image(ACCENT, 15)], [
        obj("Text", (0, 0), (92, 30), [label("下一關", 20, WHITE)])], active=False)
    return obj("LearnProgress", (640, 360), None, [view], labels + [
        marker,
        path(),
        loader_button("Review", (200, ROW_Y), (300, 44), "今日複習 0", "S5_Review", 26),
        obj("Goal", (640, ROW_Y), (560, 44), [label("", 26, PRIMARY)]),
        loader_button("Records", (1090, ROW_Y), (240, 44), "學習紀錄", "S5_Records", 26),
        celebration(),
    ])


def main():
    path = resources_dir() / "scenes" / "S1_Stage1.json"
    scene = json.loads(path.read_text(encoding="utf-8"))
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    lay_out_cards(canvas)
    canvas["children"] = [c for c in canvas["children"] if c["name"] != "LearnProgress"]
    # Before the shop's and the modes' full-screen panels, so those still cover it when open.
    at = next((i for i, c in enumerate(canvas["children"]) if c["name"] in ("ModesPanel", "MoneyPanel")),
              len(canvas["children"]))
    canvas["children"].insert(at, learn_progress(canvas))
    # Over the shop: the pages to buy, and the viewer their 查看 opens.
    canvas["children"] = [c for c in canvas["children"] if c["name"] not in ("SheetShop", "Sheets")]
    with_more_sheets(next(c for c in canvas["children"] if c["name"] == "MoneyPanel"))
    canvas["children"] += [sheet_shop(), kit.cheat_sheet_viewer("Canvas/Sheets")]
    path.write_text(json.dumps(scene, ensure_ascii=False, indent=1) + "\n", encoding="utf-8")
    print(f"wrote {path}")


if __name__ == "__main__":
    main()
