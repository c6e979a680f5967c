#!/usr/bin/env python3
"""Writes the class's screens and puts the class strip into the stage selection:

  S0_Class     設定 → 班級: the server's address, the class code, the seat and a nickname, 加入班級,
               what came of it, and 換人
  S0_Students  換人: the students of this computer (eight a page), and a new one by name
  S1_Stage1    (a hand-written scene) gets the Canvas child "ClassBar", in the 計時測驗 caption
               row: who is playing and 換人,
               the class with 「已同步」 or 「N 筆尚未上傳」, the 作業 button and its dialog

Rerun after changing the layout:  python3 tools/make_class_scenes.py [RESOURCES_DIR]
"""
import json

from scene_kit import (ACCENT, BACKGROUND, BODY, MUTED, PANEL, PRIMARY, PRIMARY_LOOK, RADIUS, SECONDARY, SECONDARY_LOOK,
                       WHITE, Kit, call, label, resources_dir, write_scenes)

kit = Kit()
obj, image = kit.obj, kit.image

FIELD = "#EEF3F8"  # a box to type into: dark text on it reads at 9:1


def loader(name, position, size, text, scene, look=SECONDARY_LOOK, keys=()):
    extra = [{"class": "SceneLoader", "scene_name": scene}]
    if keys:
        extra.append(kit.keys(*keys))
    return kit.text_button(name, position, size, text, [call("", "SceneLoader", "Load")], extra=extra, **look)


def text_field(name, position, size, placeholder, max_chars, allowed="", text_size=30):
    """A box to type into: its TextField shows what is typed in the child "Text"."""
    x, y = position
    field = {"class": "TextField", "Shown": None, "placeholder": placeholder, "max_chars": max_chars}
    if allowed:
        field["allowed"] = allowed
    o = obj(name, position, size, [image(FIELD, 10, raycast=True), field],
            [obj("Text", (x, y), (size[0] - 28, size[1]), [label("", text_size, PRIMARY, 0, min_size=18)])])
    return o


def set_shown(field, path):
    next(c for c in field["components"] if c["class"] == "TextField")["Shown"] = f"{path}/Text"
    return field


# --- 設定 → 班級 ------------------------------------------------------------------------------

CLASS_ROWS = [("Server", "伺服器網址", "老師給的網址，例如 http://192.168.1.20:8080", 48, ""),
              ("Code", "班級代碼", "老師給的 6 個字，例如 K7QWXR", 12, ""),
              ("Seat", "座號", "1 到 99", 2, "0123456789"),
              ("Nickname", "暱稱", "不必用真實姓名，最多 16 個字", 16, "")]


def class_scene():
    base = "Canvas/ClassPage"
    rows = []
    for i, (name, caption, placeholder, most, allowed) in enumerate(CLASS_ROWS):
        y = 222 + i * 82
        rows.append(obj(f"{name}Caption", (320, y), (200, 60), [label(caption, 30, BODY, 2)]))
        rows.append(set_shown(text_field(name, (730, y), (580, 62), placeholder, most, allowed), f"{base}/{name}"))
    page = {"class": "ClassPage", **{name: f"{base}/{name}" for name, *_ in CLASS_ROWS},
            "Status": f"{base}/Status", "Notice": f"{base}/Notice"}
    join = kit.text_button("Join", (520, 572), (280, 64), "加入班級", [call(base, "ClassPage", "Join")],
                           **dict(PRIMARY_LOOK, text_size=32))
    return kit.canvas([
        obj("Title", (640, 62), (600, 70), [label("班級", 48, PRIMARY)]),
        loader("Back", (1130, 62), (200, 60), "返回", "S0_Settings", keys=("Escape",)),
        obj("ClassPage", (640, 390), (1000, 600), [image(PANEL, RADIUS), page], [
            obj("Status", (640, 140), (920, 44), [label("", 26, BODY, 1, min_size=18)]),
            *rows,
            join,
            loader("Students", (810, 572), (240, 64), "換人", "S0_Students"),
            obj("Notice", (640, 640), (920, 44), [label("", 26, ACCENT, 1, min_size=18)]),
        ]),
    ])


# --- 換人 ---------------------------------------------------------------------------------------

def students_scene():
    base = "Canvas/StudentsPage"
    act = lambda routine: [call(base, "StudentsPage", routine)]  # noqa: E731
    buttons = []
    for i in range(8):
        x, y = (400, 880)[i % 2], 208 + (i // 2) * 78
        buttons.append(kit.text_button(f"Student{i + 1}", (x, y), (440, 64), f"學生 {i + 1}", act(f"Choose{i + 1}"),
                                       **dict(SECONDARY_LOOK, text_size=30)))
        buttons[-1]["children"][0]["components"][0]["min_size"] = 20
    page = {"class": "StudentsPage", "Buttons": [f"{base}/Student{i + 1}" for i in range(8)],
            "Names": [f"{base}/Student{i + 1}/Text" for i in range(8)], "Paging": f"{base}/Paging",
            "Page": f"{base}/Paging/Page",
            "NewName": f"{base}/NewName", "Notice": f"{base}/Notice", "ThenScene": "S1_Stage1"}
    small = dict(SECONDARY_LOOK, text_size=26)
    return kit.canvas([
        obj("Title", (640, 62), (600, 70), [label("換人", 48, PRIMARY)]),
        loader("Back", (1130, 62), (200, 60), "返回", "S1_Stage1", keys=("Escape",)),
        obj("StudentsPage", (640, 400), (1080, 580), [image(PANEL, RADIUS), page], [
            obj("Note", (640, 142), (1000, 40), [label("選一位學生：每個人的金幣、紀錄和班級分開保存", 24, MUTED)]),
            *buttons,
            obj("Paging", (640, 516), None, [], [
                kit.text_button("Previous", (260, 516), (160, 52), "上一頁", act("PreviousPage"), **small),
                obj("Page", (640, 516), (300, 44), [label("", 24, MUTED)]),
                kit.text_button("Next", (1020, 516), (160, 52), "下一頁", act("NextPage"), **small),
            ]),
            obj("NewCaption", (250, 592), (150, 60), [label("新同學", 28, BODY, 2)]),
            set_shown(text_field("NewName", (560, 592), (420, 62), "名字或暱稱", 12), f"{base}/NewName"),
            kit.text_button("Add", (930, 592), (260, 62), "新增並換人", act("Add"), **dict(PRIMARY_LOOK, text_size=30)),
            obj("Notice", (640, 650), (1000, 40), [label("", 24, ACCENT)]),
        ]),
    ])


# --- the strip on the stage selection and its 作業 dialog ------------------------------------------

ROWS = 5


def homework_dialog():
    base = "Canvas/ClassBar/Homework"
    rows = []
    for i in range(ROWS):
        y = 214 + i * 78
        rows.append(obj(f"Row{i + 1}", (640, y), (940, 70), [], [
            obj("Title", (440, y - 15), (480, 36), [label("", 26, BODY, 0, min_size=18)]),
            obj("Due", (440, y + 19), (480, 30), [label("", 20, MUTED, 0)]),
            obj("Progress", (830, y), (260, 40), [label("", 22, PRIMARY, 2, min_size=16)]),
            kit.text_button("Start", (1040, y), (120, 56), "開始", [call("Canvas/ClassBar", "ClassBar", f"Start{i + 1}")],
                            **dict(PRIMARY_LOOK, text_size=28)),
        ]))
    return obj("Homework", (640, 360), (1280, 720), [image("#1E1E1ECC", raycast=True)], [
        obj("Face", (640, 386), (1000, 588), [image(PANEL, RADIUS)]),
        obj("Title", (640, 136), (600, 60), [label("作業", 40, PRIMARY)]),
        *rows,
        obj("More", (640, 600), (900, 34), [label("", 22, MUTED)]),
        kit.text_button("Close", (640, 646), (220, 56), "關閉", [call("Canvas/ClassBar", "ClassBar", "CloseHomework")],
                        extra=[kit.keys("Escape")], **dict(SECONDARY_LOOK, text_size=28)),
    ], active=False)


def class_bar():
    base = "Canvas/ClassBar"
    y = 522
    bar = {"class": "ClassBar", "Student": f"{base}/Student", "StudentAlone": f"{base}/StudentAlone", "Sync": f"{base}/Sync",
           "HomeworkButton": f"{base}/HomeworkButton", "HomeworkCaption": f"{base}/HomeworkButton/Text",
           "Dialog": f"{base}/Homework",
           "Rows": [f"{base}/Homework/Row{i + 1}" for i in range(ROWS)],
           "Titles": [f"{base}/Homework/Row{i + 1}/Title" for i in range(ROWS)],
           "Dues": [f"{base}/Homework/Row{i + 1}/Due" for i in range(ROWS)],
           "Progresses": [f"{base}/Homework/Row{i + 1}/Progress" for i in range(ROWS)],
           "StartButtons": [f"{base}/Homework/Row{i + 1}/Start" for i in range(ROWS)],
           "More": f"{base}/Homework/More"}
    chip = dict(SECONDARY_LOOK, text_size=22)
    # In the 計時測驗 caption row, between its title (which ends near x 213) and its note (which
    # starts near x 818): 換人, who plays and the class on two lines, and 作業, with about 20 px
    # between each and its neighbours even at their longest texts, so that none reads as part of the next.
    return obj("ClassBar", (506, y), None, [bar], [
        loader("Switch", (273, y), (80, 44), "換人", "S0_Students", look=chip),
        obj("Student", (506, y - 13), (340, 26), [label("", 20, PRIMARY, 0, min_size=16)]),
        obj("Sync", (506, y + 13), (340, 24), [label("", 18, MUTED, 0, min_size=16)]),
        # A student in no class: who plays, on the row's middle line, alone.
        obj("StudentAlone", (506, y), (340, 30), [label("", 20, PRIMARY, 0, min_size=16)]),
        fitting_caption(kit.text_button("HomeworkButton", (751, y), (100, 44), "作業",
                                        [call(base, "ClassBar", "OpenHomework")], colour=ACCENT, text_colour=WHITE,
                                        text_size=20)),
        homework_dialog(),
    ])


def fitting_caption(button):
    button["children"][0]["components"][0]["min_size"] = 16
    return button


def put_class_bar(resources):
    path = resources / "scenes" / "S1_Stage1.json"
    scene = json.loads(path.read_text(encoding="utf-8"))
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    canvas["children"] = [c for c in canvas["children"] if c["name"] != "ClassBar"]
    # After the selection, so that its 作業 dialog covers it, but before the shop's and the modes'
    # full-screen panels, so those still cover the strip when open.
    at = next((i for i, c in enumerate(canvas["children"]) if c["name"] in ("ModesPanel", "MoneyPanel")),
              len(canvas["children"]))
    canvas["children"].insert(at, class_bar())
    text = json.dumps(scene, ensure_ascii=False, indent=1) + "\n"
    if path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")
        print(f"wrote {path}")


def main():
    resources = resources_dir()
    for path in write_scenes(resources, {"S0_Class": class_scene(), "S0_Students": students_scene()}):
        print(f"wrote {path}")
    put_class_bar(resources)


if __name__ == "__main__":
    main()
