#!/usr/bin/env python3
"""Writes the two journal entry stage scenes, resources/scenes/S2_Stage3_1.json (two-line
entries) and S2_Stage3_2.json (four-line entries).

Every line of the entry is a row: the account chip in its home slot (drag it), the amount, then
the line's 借方 and 貸方 cells. The player drags each chip into one of the two cells of its own
row; when every row is placed the entry is scored and the next-question window shows the
verdict and the correct entry. Rows 1 and 2 are answer fields that the controller may exchange,
so each row (slot, chip, amount, cells) is one subtree that moves as a whole.

The fourth row of the four-line stage is hidden when the entry has no fourth account ("無").
Its chip must keep running its judge while hidden, so its home cell sits outside the row and
only the chip's face follows the row's activity (FollowActive).

Rerun after changing the layout:  python3 tools/make_entry_scenes.py [RESOURCES_DIR]
"""
from scene_kit import (ACCENT, BODY, PANEL, PRIMARY, MUTED, RIGHT, RIGHT_TEXT, SECONDARY_LOOK, WHITE, WRONG, Kit, call, label,
                       resources_dir, write_scenes)

SLOT = "#ECE6DA"
CELL_EMPTY = "#E6EEF6"
CELL_FULL = "#FCEBD7"

CHIP_MIN_TEXT = 18                # a long account name shrinks to this before it leaves its chip
COLUMNS = {"home": 240, "amount": 500, "debit": 770, "credit": 1040}


kit = Kit()
obj, image = kit.obj, kit.image


class Stage:
    def __init__(self, lines, level, title, seconds, row_ys, row_height, chip, cell, text_size):
        self.lines = lines
        self.level = level
        self.title = title
        self.seconds = seconds
        self.row_ys = row_ys
        self.row_height = row_height
        self.chip = chip
        self.cell = cell
        self.text_size = text_size

    def four(self):
        return self.lines == 4

    def judge(self, n):
        return f"RightOrWrongFor_002_0{n}" if self.four() else f"RightOrWrongFor0{n}"

    def field_path(self, n):
        return f"Canvas/Lines/AnswerField_0{n}"

    def home_path(self, n):
        # The hidden fourth line keeps its home cell outside the row (see the module text).
        if self.four() and n == 4:
            return "Canvas/Lines/Parent_Cell04"
        return f"{self.field_path(n)}/Parent_Cell0{n}"

    def item_path(self, n):
        return f"{self.home_path(n)}/Children_Money0{n}"

    def cell_path(self, n, side):
        return f"{self.field_path(n)}/{side}_Cell0{n}"


def question_card(stage):
    return obj("QuestionCard", (640, 156), (1200, 124), [image(PANEL, 18)], [
        obj("Stage", (640, 116), (1140, 34), [label(stage.title, 24, ACCENT, 0)]),
        obj("Progress", (1010, 116), (400, 34), [label("完成 0 / 10 題", 24, PRIMARY, 2),
                                                 {"class": "ProgressLabel", "counted": "Canvas/Entry",
                                                  "label": "Canvas/QuestionCard/Progress"}]),
        obj("QuestionTitle", (640, 170), (1140, 84), [label("", 32, BODY, 0, min_size=22)]),
    ])


def header(stage):
    y = stage.row_ys[0] - stage.row_height / 2 - 26
    names = [("Account", "home", "會計科目"), ("Amount", "amount", "金額"),
             ("Debit", "debit", "借方"), ("Credit", "credit", "貸方")]
    return obj("Header", (640, y), None, [], [
        obj(name, (COLUMNS[col], y), (260, 40), [label(text, 28, PRIMARY)]) for name, col, text in names])


def chip(stage, n, y, face_follows_row=False):
    cx = COLUMNS["home"]
    components = [{"class": "DragItem"}, {"class": stage.judge(n)}]
    if face_follows_row:
        components.append({"class": "FollowActive", "Source": stage.field_path(n),
                           "Target": f"{stage.item_path(n)}/Face"})
    face = obj("Face", (cx, y), stage.chip, [image(PRIMARY, 14, True),
                                             label("", stage.text_size, WHITE, min_size=CHIP_MIN_TEXT)])
    item = obj(f"Children_Money0{n}", (cx, y), stage.chip, components, [face])
    # The home cell takes its own chip back. Its clear pad is what a drop or a tap finds; the
    # hidden fourth line's pad follows its row, so nothing unseen takes presses.
    pad = obj("Pad", (cx, y), stage.chip, [image("#00000000", raycast=True)])
    home_cell = [image(CELL_FULL), {"class": "DropCell", "empty_colour": "#00000000", "full_colour": "#00000000"}]
    if face_follows_row:
        home_cell.append({"class": "FollowActive", "Source": stage.field_path(n), "Target": f"{stage.home_path(n)}/Pad"})
    return obj(f"Parent_Cell0{n}", (cx, y), (0, 0), home_cell, [pad, item], tag="Unanswered")


def cell(stage, n, side, y):
    x = COLUMNS["debit" if side == "J" else "credit"]
    caption = "借方" if side == "J" else "貸方"
    return obj(f"{side}_Cell0{n}", (x, y), stage.cell,
               [image(CELL_EMPTY, 14, True), {"class": "DropCell", "empty_colour": CELL_EMPTY, "full_colour": CELL_FULL}],
               [obj("Caption", (x, y), stage.cell, [label(f"放到{caption}", 26, MUTED)])], tag=f"{side}_0{n}")


def row(stage, n):
    y = stage.row_ys[n - 1]
    children = [
        obj("Row", (640, y), (1200, stage.row_height), [image(PANEL, 18)]),
        obj("Slot", (COLUMNS["home"], y), (stage.chip[0] + 12, stage.chip[1] + 10), [image(SLOT, 16)]),
        obj(f"Amount_0{n}", (COLUMNS["amount"], y), (220, stage.row_height), [label("", stage.text_size, BODY)]),
        cell(stage, n, "J", y),
        cell(stage, n, "D", y),
    ]
    if not (stage.four() and n == 4):
        children.insert(2, chip(stage, n, y))
    return obj(f"AnswerField_0{n}", (640, y), None, [], children)


def lines(stage):
    children = [row(stage, n) for n in range(1, stage.lines + 1)]
    if stage.four():
        children.append(chip(stage, 4, stage.row_ys[3], face_follows_row=True))
    return obj("Lines", (640, 400), None, [], children)


def entry_object(stage):
    four = stage.four()
    suffix = "_002_01" if four else ""
    controller = {"class": "QuestionDataController" + suffix, "QuestionTitle": "Canvas/QuestionCard/QuestionTitle"}
    for n in range(1, stage.lines + 1):
        controller[f"Item_0{n}"] = f"{stage.item_path(n)}/Face"
        controller[f"Amount_0{n}"] = f"{stage.field_path(n)}/Amount_0{n}"
    for n in range(1, stage.lines + 1):
        controller[f"AnswerField_0{n}"] = stage.field_path(n)
    scorer = {"class": "ScoringJudgment" + suffix}
    for n in range(1, stage.lines + 1):
        scorer[f"{stage.judge(n)}Script"] = stage.item_path(n)
    for n in range(1, stage.lines + 1):
        scorer[f"DragAndDropCell0{n}Script"] = stage.cell_path(n, "J")
    scorer["HPPointScript"] = "Canvas/HP"
    scorer["CountDownTimeScript"] = "Canvas/Quiz"
    for n in range(1, stage.lines + 1):
        scorer[f"Children_Money0{n}"] = stage.item_path(n)
        scorer[f"Parent_Cell0{n}"] = stage.home_path(n)
        scorer[f"J_Cell0{n}"] = stage.cell_path(n, "J")
        scorer[f"D_Cell0{n}"] = stage.cell_path(n, "D")
    scorer.update({"YesAudio": "Canvas/Sounds/Yes", "NoAudio": "Canvas/Sounds/No", "NextQuestion": "Canvas/NextQuestion"})
    closer = {"class": "NextQuestionWindowControl" + suffix, "NextQuestion": "Canvas/NextQuestion",
              "CountDownTimeScript": "Canvas/Quiz",
              ("ScoringJudgment_002_01Script" if four else "ScoringJudgmentScript"): "Canvas/Entry"}
    return obj("Entry", (640, 360), None, [controller, scorer, closer])


def hint(stage):
    y = stage.row_ys[-1] + stage.row_height / 2 + 40
    return obj("Hint", (640, y), (1200, 44), [
        label("把每一列的科目拖到（或先點科目、再點格子）這一列的「借方」或「貸方」，放好就計分。", 26, PRIMARY)])


def time_up_panel(stage):
    if stage.four():
        return kit.stage_time_up(380, "TimeUP", "扣一顆心，時間重新計算")
    return kit.stage_time_up(380, "TimeUp_01", "扣一顆心，換下一題")


def next_question_window(stage):
    four = stage.four()
    panel_h = 300 + 44 * stage.lines
    top = 380 - panel_h / 2
    # Each line of the right entry, and beside it in words what the player did with that line.
    answers = [obj(f"Answer{n}", (480, top + 160 + 44 * (n - 1)), (600, 44), [label("", 32, BODY, 0, min_size=24)])
               for n in range(1, stage.lines + 1)]
    marks = [obj(f"Mark{n}", (965, top + 160 + 44 * (n - 1)), (350, 44), [label("", 24, RIGHT_TEXT, 0, min_size=18)])
             for n in range(1, stage.lines + 1)]
    button_y = top + panel_h - 62
    view = {"class": "EntryResultView" + ("_002_01" if four else ""), "ScorerScript": "Canvas/Entry",
            "ControllerScript": "Canvas/Entry", "Verdict": "Canvas/NextQuestion/Panel/Verdict",
            "Hint": "Canvas/NextQuestion/Panel/Hint",
            "AnswerLines": [f"Canvas/NextQuestion/Panel/Answer{n}" for n in range(1, stage.lines + 1)],
            "Marks": [f"Canvas/NextQuestion/Panel/Mark{n}" for n in range(1, stage.lines + 1)],
            "TextColour": BODY, "RightColour": RIGHT, "WrongColour": WRONG}
    closer = "NextQuestionWindowControl" + ("_002_01" if four else "")
    panel = obj("Panel", (640, 380), (1020, panel_h), [image(PANEL, 18)], [
        obj("Verdict", (640, top + 52), (960, 72), [label("", 56, RIGHT)]),
        obj("Hint", (640, top + 112), (960, 40), [label("", 28, MUTED)]),
        *answers,
        *marks,
        kit.text_button("NextButton", (640, button_y), (300, 76), "下一題",
                        [call("Canvas/Entry", closer, "CloseNextQuestionWindow")], text_size=38,
                        extra=[kit.keys("Enter", "Space", "Escape")]),
    ])
    # The backdrop takes every press, so nothing under the window can be dragged while it is open.
    return obj("NextQuestion", (640, 360), (1280, 720), [image("#1E1E1E99", 0, True), view], [panel], active=False)


def feedback_strip(stage):
    """Below the last row (and over the hint, once there is feedback), down to the canvas's edge."""
    top = max(stage.row_ys[-1] + stage.row_height // 2 + 6, 600)
    return (640, (top + 716) // 2), (1240, 716 - top)


def scene(stage):
    return kit.canvas([
        *kit.stage_top_bar(stage.seconds, SECONDARY_LOOK),
        kit.stage_countdown(stage.seconds),
        question_card(stage),
        header(stage),
        lines(stage),
        entry_object(stage),
        hint(stage),
        kit.answer_sounds(),
        time_up_panel(stage),
        next_question_window(stage),
        kit.answer_feedback("S3L2" if stage.four() else "S3L1", *feedback_strip(stage)),
        kit.pause_overlay(),
    ])


STAGES = {
    "S2_Stage3_1": Stage(2, 1, "第三關 分錄練習 1級：兩行分錄", 30, [356, 484], 110, (236, 68), (256, 84), 34),
    "S2_Stage3_2": Stage(4, 2, "第三關 分錄練習 2級：三行或四行分錄", 45, [320, 404, 488, 572], 78, (220, 56), (240, 64), 30),
}


def main():
    for path in write_scenes(resources_dir(), {name: scene(stage) for name, stage in STAGES.items()}):
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
