#!/usr/bin/env python3
"""Writes the scenes of the two modes beyond the stage tables: resources/scenes/S2_Stage3_3.json
(第三關 3級「自己做分錄」) and S2_MockExam.json (模擬考).

自己做分錄: the transaction text on top, a palette of up to eight account chips, four debit
and four credit lines (an account cell and an amount box each), the totals and whether they
balance, a number pad and 送出. The result window lists the player's lines with what is wrong
with each, and the right entry with the rule behind every line.

模擬考: the question with its four choices on the left, the list of all eighty questions on
the right (jump to any), the clock and 交卷 on top; a confirmation before handing in, and the
result with the review of every wrong or unanswered question.

Rerun after changing the layout:  python3 tools/make_mode_scenes.py [RESOURCES_DIR]
"""
from scene_kit import (ACCENT, BODY, MUTED, PANEL, PRIMARY, RIGHT, SECONDARY, SECONDARY_LOOK, WHITE, WRONG, Kit, call,
                       label, resources_dir, write_scenes)

SLOT = "#ECE6DA"
CELL_EMPTY = "#E6EEF6"
CELL_FULL = "#FCEBD7"
CHOSEN = "#FCEBD7"

kit = Kit()
obj, image = kit.obj, kit.image

# --- 自己做分錄 --------------------------------------------------------------------------------
STAGE = "Canvas/Stage"
CHIPS = 8
LINES = 4
GIVEN = 7  # lines of the player's entry the result window lists, missing ones included
PALETTE_Y = 236
ROW_YS = [352, 412, 472, 532]
SIDES = {"debit": {"account": 150, "amount": 370, "centre": 260, "word": "借方"},
         "credit": {"account": 610, "amount": 830, "centre": 720, "word": "貸方"}}


def palette_x(i):
    return 110 + 151 * i


def chip_path(i):
    return f"Canvas/Palette/Home{i}/Chip{i}"


def compose_question_card():
    return obj("QuestionCard", (640, 140), (1200, 92), [image(PANEL, 18)], [
        obj("Stage", (640, 110), (1140, 30), [label("第三關 分錄練習 3級：自己做分錄", 22, ACCENT, 0)]),
        obj("QuestionTitle", (640, 154), (1140, 52), [label("", 30, BODY, 0)]),
    ])


def palette():
    homes = []
    for i in range(CHIPS):
        x = palette_x(i)
        chip = obj(f"Chip{i}", (x, PALETTE_Y), (136, 56), [{"class": "DragItem"}, {"class": "ComposeChip", "Stage": STAGE}],
                   [obj("Face", (x, PALETTE_Y), (136, 56), [image(PRIMARY, 14, True), label("", 26, WHITE)])])
        homes.append(obj(f"Home{i}", (x, PALETTE_Y), (144, 64), [
            image(SLOT, 16, True), {"class": "DropCell", "empty_colour": SLOT, "full_colour": SLOT},
            {"class": "ComposeTarget", "Stage": STAGE, "Kind": "palette", "Index": i}], [chip]))
    return obj("Palette", (640, PALETTE_Y), (1220, 84), [image(PANEL, 18)], homes)


def side_lines(side):
    s = SIDES[side]
    children = [obj("Heading", (s["centre"], 300), (440, 40), [label(f"{s['word']}：科目　金額", 28, PRIMARY)])]
    for n, y in enumerate(ROW_YS):
        children.append(obj(f"Cell{n}", (s["account"], y), (200, 52), [
            image(CELL_EMPTY, 14, True), {"class": "DropCell", "empty_colour": CELL_EMPTY, "full_colour": CELL_FULL},
            {"class": "ComposeTarget", "Stage": STAGE, "Kind": side, "Index": n}],
            [obj("Caption", (s["account"], y), (200, 52), [label(f"放{s['word']}科目", 22, MUTED)])]))
        children.append(obj(f"Amount{n}", (s["amount"], y), (200, 52), [
            image(WHITE, 14, True), {"class": "ComposeTarget", "Stage": STAGE, "Kind": f"{side}_amount", "Index": n}],
            [obj("Text", (s["amount"], y), (200, 52), [label("金額", 26, MUTED)])]))
    children.append(obj("Total", (s["centre"], 586), (440, 40), [label("", 28, PRIMARY)]))
    return obj(side.capitalize(), (s["centre"], 440), (450, 330), [image(PANEL, 18)], children)


PAD_KEYS = [["7", "8", "9"], ["4", "5", "6"], ["1", "2", "3"], ["0", "00", "000"]]


def number_pad():
    keys = []
    xs = [1010, 1100, 1190]
    for r, row in enumerate(PAD_KEYS):
        for c, key in enumerate(row):
            keys.append(kit.text_button(f"Key{key}", (xs[c], 330 + 60 * r), (82, 52), key,
                                        [call(STAGE, "ComposeEntry", f"Digit{key}")], text_size=30))
    keys.append(kit.text_button("KeyBack", (1032, 570), (126, 52), "← 退格", [call(STAGE, "ComposeEntry", "Backspace")],
                                colour=SECONDARY, text_colour=PRIMARY, text_size=26))
    keys.append(kit.text_button("KeyClear", (1168, 570), (126, 52), "清除", [call(STAGE, "ComposeEntry", "ClearAmount")],
                                colour=SECONDARY, text_colour=PRIMARY, text_size=26))
    return obj("Pad", (1100, 440), (290, 330), [image(PANEL, 18)], keys)


def compose_bottom():
    return [
        obj("Balance", (490, 636), (910, 40), [label("", 30, WRONG)]),
        obj("Notice", (490, 680), (910, 36), [label("", 22, MUTED)]),
        kit.text_button("Submit", (1100, 650), (290, 76), "送出", [call(STAGE, "ComposeEntry", "Submit")],
                        colour=ACCENT, text_size=38),
    ]


def compose_result():
    given = []
    for i in range(GIVEN):
        y = 210 + 56 * i
        given.append(obj(f"Given{i}", (340, y), (540, 30), [label("", 24, BODY, 0)]))
        given.append(obj(f"Diagnosis{i}", (340, y + 25), (540, 26), [label("", 21, WRONG, 0)]))
    answers, reasons = [], []
    for i in range(LINES):
        y = 214 + 84 * i
        answers.append(obj(f"Answer{i}", (930, y), (540, 40), [label("", 28, BODY, 0)]))
        reasons.append(obj(f"Reason{i}", (930, y + 36), (540, 34), [label("", 22, MUTED, 0)]))
    panel = obj("Panel", (640, 376), (1200, 640), [image(PANEL, 18)], [
        obj("Verdict", (640, 100), (1100, 70), [label("", 52, RIGHT)]),
        obj("GivenHeading", (340, 164), (540, 40), [label("你的分錄", 30, PRIMARY, 0)]),
        *given,
        obj("AnswerHeading", (930, 164), (540, 40), [label("正確分錄與理由", 30, PRIMARY, 0)]),
        *answers, *reasons,
        kit.text_button("Next", (640, 636), (300, 76), "下一題", [call(STAGE, "ComposeEntry", "CloseResult")],
                        text_size=38),
    ])
    return obj("Result", (640, 360), (1280, 720), [image("#1E1E1E99", 0, True)], [panel], active=False)


def compose_stage_object():
    fields = {
        "class": "ComposeEntry", "HPPointScript": "Canvas/HP", "CountDownTimeScript": "Canvas/Quiz",
        "QuestionTitle": "Canvas/QuestionCard/QuestionTitle",
        "Chips": [chip_path(i) for i in range(CHIPS)],
        "Homes": [f"Canvas/Palette/Home{i}" for i in range(CHIPS)],
        "DebitCells": [f"Canvas/Debit/Cell{n}" for n in range(LINES)],
        "CreditCells": [f"Canvas/Credit/Cell{n}" for n in range(LINES)],
        "DebitAmounts": [f"Canvas/Debit/Amount{n}" for n in range(LINES)],
        "CreditAmounts": [f"Canvas/Credit/Amount{n}" for n in range(LINES)],
        "DebitTotal": "Canvas/Debit/Total", "CreditTotal": "Canvas/Credit/Total",
        "Balance": "Canvas/Balance", "Notice": "Canvas/Notice",
        "YesAudio": "Canvas/Sounds/Yes", "NoAudio": "Canvas/Sounds/No",
        "ResultWindow": "Canvas/Result", "ResultVerdict": "Canvas/Result/Panel/Verdict",
        "GivenLines": [f"Canvas/Result/Panel/Given{i}" for i in range(GIVEN)],
        "DiagnosisLines": [f"Canvas/Result/Panel/Diagnosis{i}" for i in range(GIVEN)],
        "AnswerLines": [f"Canvas/Result/Panel/Answer{i}" for i in range(LINES)],
        "ReasonLines": [f"Canvas/Result/Panel/Reason{i}" for i in range(LINES)],
        "NextLabel": "Canvas/Result/Panel/Next/Text",
        "TextColour": BODY, "RightColour": RIGHT, "WrongColour": WRONG, "BoxColour": WHITE, "ChosenColour": CHOSEN,
        "ChipColour": PRIMARY, "ChosenChipColour": ACCENT,
    }
    return obj("Stage", (640, 360), None, [fields])


def compose_scene():
    return kit.canvas([
        *kit.stage_top_bar(90, SECONDARY_LOOK),
        kit.stage_countdown(90),
        compose_question_card(),
        palette(),
        side_lines("debit"),
        side_lines("credit"),
        number_pad(),
        *compose_bottom(),
        compose_stage_object(),
        kit.answer_sounds(),
        kit.stage_time_up(380, "TimeUP", "扣一顆心，換下一題"),
        compose_result(),
    ])


def main():
    scenes = {"S2_Stage3_3": compose_scene()}
    for path in write_scenes(resources_dir(), scenes):
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
