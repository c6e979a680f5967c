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
RADIUS_SMALL = 14
# The transaction text shrinks to fit its box; entry_check.h holds every compose entry to it.
COMPOSE_TITLE_MIN = 20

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
        obj("QuestionTitle", (640, 154), (1140, 52), [label("", 30, BODY, 0, min_size=COMPOSE_TITLE_MIN)]),
    ])


def palette():
    homes = []
    for i in range(CHIPS):
        x = palette_x(i)
        chip = obj(f"Chip{i}", (x, PALETTE_Y), (136, 56), [{"class": "DragItem"}],
                   [obj("Face", (x, PALETTE_Y), (136, 56), [image(PRIMARY, 14, True), label("", 24, WHITE, min_size=16)])])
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
            # The keyboard's digits type through the pad's own keys.
            shortcut = [kit.keys(key)] if len(key) == 1 else []
            keys.append(kit.text_button(f"Key{key}", (xs[c], 330 + 60 * r), (82, 52), key,
                                        [call(STAGE, "ComposeEntry", f"Digit{key}")], text_size=30, extra=shortcut))
    keys.append(kit.text_button("KeyBack", (1032, 570), (126, 52), "← 退格", [call(STAGE, "ComposeEntry", "Backspace")],
                                colour=SECONDARY, text_colour=PRIMARY, text_size=26, extra=[kit.keys("Backspace")]))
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
        # Room for two lines: the reason a wrongly chosen account does not fit is longer.
        reasons.append(obj(f"Reason{i}", (930, y + 38), (540, 46), [label("", 20, MUTED, 0, min_size=16)]))
    panel = obj("Panel", (640, 376), (1200, 640), [image(PANEL, 18)], [
        obj("Verdict", (640, 100), (1100, 70), [label("", 52, RIGHT)]),
        obj("GivenHeading", (340, 164), (540, 40), [label("你的分錄", 30, PRIMARY, 0)]),
        *given,
        obj("AnswerHeading", (930, 164), (540, 40), [label("正確分錄與理由", 30, PRIMARY, 0)]),
        *answers, *reasons,
        kit.text_button("Next", (640, 636), (300, 76), "下一題", [call(STAGE, "ComposeEntry", "CloseResult")],
                        text_size=38, extra=[kit.keys("Enter", "Space", "Escape")]),
    ])
    return obj("Result", (640, 360), (1280, 720), [image("#1E1E1E99", 0, True)], [panel], active=False)


def compose_unbalanced():
    """The question 送出 asks of an entry whose sides differ; 回去修改 is the default."""
    panel = obj("Panel", (640, 360), (720, 300), [image(PANEL, 18)], [
        obj("Text", (640, 290), (660, 96), [label("", 34, PRIMARY)]),
        kit.text_button("Submit", (520, 420), (240, 72), "仍要送出", [call(STAGE, "ComposeEntry", "SubmitAnyway")],
                        colour=ACCENT, text_size=32),
        kit.text_button("Back", (780, 420), (240, 72), "回去修改", [call(STAGE, "ComposeEntry", "KeepEditing")],
                        extra=[kit.keys("Enter", "Space", "Escape")], **SECONDARY_LOOK),
    ])
    return obj("Unbalanced", (640, 360), (1280, 720), [image("#1E1E1E99", 0, True)], [panel], active=False)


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
        "UnbalancedWindow": "Canvas/Unbalanced", "UnbalancedText": "Canvas/Unbalanced/Panel/Text",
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
        compose_unbalanced(),
        kit.pause_overlay(),
    ])


# --- 模擬考 ------------------------------------------------------------------------------------
EXAM = "Canvas/Exam"
LIST_COLUMNS, LIST_ROWS = 8, 10


def list_cell_position(i):
    return 1060 + (i % LIST_COLUMNS - 3.5) * 46, 206 + (i // LIST_COLUMNS) * 50


def exam_top_bar():
    return [
        kit.text_button("Back", (110, 48), (180, 60), "離開", [call("Canvas/Back", "SceneScriptManager", "SwitchScene")],
                        extra=[{"class": "SceneScriptManager", "SceneName": 3}], **SECONDARY_LOOK),
        kit.pause_button((290, 48)),
        obj("Title", (530, 48), (340, 60), [label("模擬考　會計事務丙級學科", 28, PRIMARY, min_size=22)]),
        obj("Clock", (860, 48), (280, 60), [image(PANEL, RADIUS_SMALL)], [
            obj("Text", (860, 48), (280, 60), [label("剩餘時間 100:00", 30, PRIMARY)])]),
        kit.text_button("HandIn", (1150, 48), (180, 60), "交卷", [call(EXAM, "MockExam", "HandIn")], colour=ACCENT,
                        text_size=34),
    ]


def exam_question():
    choices = []
    for k in range(4):
        y = 305 + 80 * k
        choices.append(obj(f"Choice{k}", (440, y), (760, 68), [
            image(WHITE, 14, True), {"class": "ExamTarget", "Exam": EXAM, "Kind": "choice", "Index": k},
            kit.keys(str(k + 1), "ABCD"[k])],
            [obj("Text", (450, y), (720, 64), [label("", 28, BODY, 0)])]))
    return obj("Question", (440, 400), (820, 560), [image(PANEL, 18)], [
        obj("Number", (440, 150), (760, 40), [label("", 26, ACCENT, 0)]),
        obj("Text", (440, 215), (760, 96), [label("", 30, BODY, 0)]),
        obj("Choices", (440, 420), None, [], choices),
        kit.text_button("Previous", (250, 640), (240, 64), "上一題", [call(EXAM, "MockExam", "Previous")],
                        extra=[kit.keys("Left")], **SECONDARY_LOOK),
        kit.text_button("Next", (630, 640), (240, 64), "下一題", [call(EXAM, "MockExam", "Next")], text_size=32,
                        extra=[kit.keys("Right")]),
    ])


def exam_list():
    cells = []
    for i in range(LIST_COLUMNS * LIST_ROWS):
        x, y = list_cell_position(i)
        cells.append(obj(f"Q{i + 1}", (x, y), (42, 44), [
            image(SLOT, 8, True), {"class": "ExamTarget", "Exam": EXAM, "Kind": "list", "Index": i}],
            [obj("Text", (x, y), (42, 44), [label(str(i + 1), 16, BODY)])]))
    return obj("List", (1060, 400), (400, 560), [image(PANEL, 18)], [
        obj("Heading", (1060, 140), (380, 28), [label("題目列表（✓ 已作答，點題號跳題）", 20, PRIMARY)]),
        obj("Progress", (1060, 170), (380, 26), [label("", 20, MUTED)]),
        obj("Cells", (1060, 420), None, [], cells),
    ])


def exam_confirm():
    panel = obj("Panel", (640, 360), (720, 320), [image(PANEL, 18)], [
        obj("Title", (640, 270), (660, 60), [label("確定要交卷嗎？", 44, PRIMARY)]),
        obj("Text", (640, 340), (660, 60), [label("", 28, MUTED)]),
        kit.text_button("Confirm", (520, 440), (220, 70), "交卷", [call(EXAM, "MockExam", "ConfirmHandIn")],
                        colour=ACCENT),
        kit.text_button("Cancel", (760, 440), (220, 70), "繼續作答", [call(EXAM, "MockExam", "CancelHandIn")],
                        extra=[kit.keys("Enter", "Space", "Escape")], **SECONDARY_LOOK),
    ])
    return obj("Confirm", (640, 360), (1280, 720), [image("#1E1E1E99", 0, True)], [panel], active=False)


def exam_result():
    choices = [obj(f"Choice{k}", (640, 318 + 40 * k), (1100, 38), [label("", 26, BODY, 0)]) for k in range(4)]
    panel = obj("Panel", (640, 370), (1200, 660), [image(PANEL, 18)], [
        obj("Score", (640, 86), (1140, 64), [label("", 44, RIGHT)]),
        obj("Summary", (640, 140), (1140, 36), [label("", 26, MUTED)]),
        obj("ReviewTitle", (640, 196), (1100, 40), [label("", 28, WRONG, 0)]),
        obj("ReviewQuestion", (640, 254), (1100, 72), [label("", 28, BODY, 0)]),
        *choices,
        obj("Explanation", (640, 508), (1100, 96), [label("", 24, MUTED, 0)]),
        obj("Position", (640, 576), (400, 32), [label("", 22, MUTED)]),
        kit.text_button("Previous", (370, 640), (220, 64), "上一題", [call(EXAM, "MockExam", "ReviewPrevious")],
                        extra=[kit.keys("Left")], **SECONDARY_LOOK),
        kit.text_button("Leave", (640, 640), (260, 64), "回關卡選擇",
                        [call("Canvas/Result/Panel/Leave", "SceneScriptManager", "SwitchScene")],
                        extra=[{"class": "SceneScriptManager", "SceneName": 3}, kit.keys("Escape")], text_size=32),
        kit.text_button("Next", (910, 640), (220, 64), "下一題", [call(EXAM, "MockExam", "ReviewNext")], text_size=32,
                        extra=[kit.keys("Right")]),
    ])
    return obj("Result", (640, 360), (1280, 720), [image("#1E1E1E99", 0, True)], [panel], active=False)


def exam_object():
    fields = {
        "class": "MockExam", "Clock": "Canvas/Clock/Text", "QuestionNumber": "Canvas/Question/Number",
        "QuestionText": "Canvas/Question/Text",
        "Choices": [f"Canvas/Question/Choices/Choice{k}" for k in range(4)],
        "ListCells": [f"Canvas/List/Cells/Q{i + 1}" for i in range(LIST_COLUMNS * LIST_ROWS)],
        "Progress": "Canvas/List/Progress",
        "ConfirmWindow": "Canvas/Confirm", "ConfirmText": "Canvas/Confirm/Panel/Text",
        "ResultWindow": "Canvas/Result", "ResultScore": "Canvas/Result/Panel/Score",
        "ResultSummary": "Canvas/Result/Panel/Summary", "ReviewTitle": "Canvas/Result/Panel/ReviewTitle",
        "ReviewQuestion": "Canvas/Result/Panel/ReviewQuestion",
        "ReviewChoices": [f"Canvas/Result/Panel/Choice{k}" for k in range(4)],
        "ReviewExplanation": "Canvas/Result/Panel/Explanation", "ReviewPosition": "Canvas/Result/Panel/Position",
        "TextColour": BODY, "RightColour": RIGHT, "WrongColour": WRONG, "ChoiceColour": WHITE,
        "ChosenColour": PRIMARY, "ChosenTextColour": WHITE, "CurrentColour": ACCENT, "UnansweredColour": SLOT,
    }
    return obj("Exam", (640, 360), None, [fields])


def exam_scene():
    # The paper is kept in the save, so leaving loses nothing: the question says so.
    return kit.canvas([*exam_top_bar(), exam_question(), exam_list(), exam_object(), exam_confirm(), exam_result(),
                       kit.pause_overlay(("離開模擬考？", "作答與剩餘時間會保留，下次可接著寫"), sheets=False)])


def main():
    scenes = {"S2_Stage3_3": compose_scene(), "S2_MockExam": exam_scene()}
    for path in write_scenes(resources_dir(), scenes):
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
