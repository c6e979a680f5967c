#!/usr/bin/env python3
"""Writes the scenes of the accounting cycle's tasks and puts their page on the stage selection:

  S6_Cycle      會計循環: the case and the clock, then a task
  S6_Posting    過帳: the journal on the left, the ledgers on the right, a number pad
  S6_Trial      試算表: the trial balance from the ledgers, then the posting-error drills
  S6_Adjusting  調整: the end-of-period facts, their adjusting entries written and posted
  S6_Worksheet  工作底稿: the ten-column worksheet, row by row, with a number pad
  S6_Closing    結帳: the closing entries written and posted with the adjusting task's form, taller
  S6_Statements 報表: the income statement, the statement of owner's equity and the balance sheet
  S6_PostingT   過帳 in T-accounts (1級): the posting task's scene with a T-account for the ledger
  S6_Practical  術科模擬: one case in the exam's form, item tabs over a sheet of figures, one clock

and adds the row 會計循環 to the stage selection's 更多練習 panel (S1_Stage1, a hand-written
scene: the panel grows to hold it; nothing else there changes).

Rerun after changing the layout:  python3 tools/make_cycle_scenes.py [RESOURCES_DIR]
"""
import json

from scene_kit import (ACCENT, BODY, MUTED, PANEL, PRIMARY, RADIUS, SECONDARY, SECONDARY_LOOK, WHITE, WRONG, Kit, button,
                       call, label, resources_dir, write_scenes)

kit = Kit()
obj, image = kit.obj, kit.image

SLOT = "#ECE6DA"
CHOSEN = "#FCEBD7"
TAB = "#DCE6F0"
RIGHT_TEXT = "#1E6E41"


def loader(name, position, size, text, scene, look=None, keys=()):
    extra = [{"class": "SceneLoader", "scene_name": scene}]
    if keys:
        extra.append(kit.keys(*keys))
    return kit.text_button(name, position, size, text, [call("", "SceneLoader", "Load")], extra=extra,
                           **(look or {"text_size": 32}))


def top_bar(title):
    return [
        loader("Back", (100, 40), (160, 56), "返回", "S6_Cycle", dict(SECONDARY_LOOK, text_size=28), ("Escape",)),
        obj("Title", (520, 40), (620, 56), [label(title, 30, PRIMARY, 0, min_size=20)]),
        obj("Clock", (950, 40), (190, 52), [image(PANEL, 14)], [obj("Text", (950, 40), (190, 52), [label("", 24, PRIMARY)])]),
        obj("Progress", (1160, 40), (220, 52), [label("", 22, MUTED)]),
    ]


def pad(task, cls, keys_y, xs, width=72, height=46, text_size=26):
    """The number pad: digit keys (the keyboard's digits type through them), 00, 000, 退格, 清除."""
    keys = []
    # Three columns read as a calculator's keys; a wider pad reads in counting order, as the
    # other tasks' pads do, instead of a calculator's rows laid end to end.
    if len(xs) == 3:
        names = ["7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "00", "000"]
    else:
        names = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "00", "000"]
    for i, key in enumerate(names):
        x, y = xs[i % len(xs)], keys_y[i // len(xs)]
        shortcut = [kit.keys(key)] if len(key) == 1 else []
        keys.append(kit.text_button(f"Key{key}", (x, y), (width, height), key, [call(task, cls, f"Digit{key}")], text_size=text_size,
                                    extra=shortcut))
    return keys


def result_window(task, cls, title):
    panel = obj("Panel", (640, 360), (760, 320), [image(PANEL, RADIUS)], [
        obj("Title", (640, 270), (700, 64), [label(title, 44, RIGHT_TEXT)]),
        obj("Summary", (640, 350), (700, 90), [label("", 26, BODY)]),
        loader("Leave", (640, 450), (300, 68), "回會計循環", "S6_Cycle", {"text_size": 30}),
    ])
    return obj("Result", (640, 360), (1280, 720), [image("#1E1E1E99", 0, True)], [panel], active=False)


# --- 會計循環 page --------------------------------------------------------------------------
# In the cycle's order, two to a row.
TASKS = [
    ("Posting", "過帳", "日記簿逐行過入分類帳，算出餘額", "S6_Posting"),
    ("Trial", "試算表", "由分類帳編試算表，再找出過帳錯誤", "S6_Trial"),
    ("Adjusting", "調整", "期末資料寫成調整分錄，再過帳", "S6_Adjusting"),
    ("Worksheet", "工作底稿", "十欄式工作底稿與本期損益", "S6_Worksheet"),
    ("Closing", "結帳", "虛帳戶結轉本期損益，再過帳", "S6_Closing"),
    ("Statements", "報表", "損益表、業主權益變動表、資產負債表", "S6_Statements"),
    ("Practical", "術科模擬", "一個案例、各項計點，交卷後逐項訂正", "S6_Practical"),
]


def cycle_page():
    page = "Canvas/Page"

    def act(routine):
        return [call(page, "CyclePage", routine)]

    rows = []
    for i, (name, words, note, scene) in enumerate(TASKS):
        x, y = 370 + 540 * (i % 2), 394 + 76 * (i // 2)
        if name == "Posting":
            # 過帳 in either ledger form: T-accounts for 1級, three-column ledgers for 2級.
            rows += [
                obj(f"{name}Heading", (x - 125, y - 18), (270, 40), [label(words, 30, PRIMARY, 0)]),
                obj(f"{name}Note", (x - 125, y + 20), (270, 34), [label("1級 T字帳、2級 三欄式", 20, MUTED, 0, min_size=16)]),
                loader("PostingT", (x + 75, y), (120, 64), "T字帳", "S6_PostingT", {"text_size": 26}),
                loader(name, (x + 200, y), (120, 64), "三欄式", scene, {"text_size": 26}),
            ]
            continue
        rows += [
            obj(f"{name}Heading", (x - 70, y - 18), (380, 40), [label(words, 30, PRIMARY, 0)]),
            obj(f"{name}Note", (x - 70, y + 20), (380, 34), [label(note, 20, MUTED, 0, min_size=16)]),
            loader(name, (x + 190, y), (130, 64), "開始", scene, {"text_size": 28}),
        ]
    return kit.canvas([
        obj("Title", (640, 56), (800, 70), [label("會計循環　丙級術科練習", 44, PRIMARY)]),
        loader("Back", (1130, 56), (200, 60), "關卡選擇", "S1_Stage1", dict(SECONDARY_LOOK, text_size=28), ("Escape",)),
        obj("CaseFace", (640, 205), (1100, 190), [image(PANEL, RADIUS)]),
        obj("CaseHeading", (240, 140), (200, 40), [label("案例", 26, ACCENT, 0)]),
        obj("CasePosition", (1060, 140), (200, 40), [label("", 22, MUTED, 2)]),
        obj("CaseTitle", (640, 190), (820, 50), [label("", 34, BODY, 1, min_size=22)]),
        obj("CaseNote", (640, 240), (820, 40), [label("", 22, MUTED, 1, min_size=16)]),
        kit.text_button("PreviousCase", (150, 205), (90, 90), "◀", act("PreviousCase"), extra=[kit.keys("Left")],
                        **dict(SECONDARY_LOOK, text_size=36)),
        kit.text_button("NextCase", (1130, 205), (90, 90), "▶", act("NextCase"), extra=[kit.keys("Right")],
                        **dict(SECONDARY_LOOK, text_size=36)),
        kit.text_button("Clock", (420, 324), (420, 50), "計時：不限時（正計時）", act("ToggleClock"),
                        **dict(SECONDARY_LOOK, text_size=24)),
        kit.text_button("PracticalClock", (860, 324), (420, 50), "術科計時：限時 120 分鐘", act("TogglePracticalClock"),
                        **dict(SECONDARY_LOOK, text_size=24)),
        obj("TasksFace", (640, 508), (1100, 302), [image(PANEL, RADIUS)]),
        *rows,
        obj("Hint", (640, 688), (1100, 40), [label("不扣愛心；每一格的答案都記入學習紀錄，答錯的格子會在「今日複習」再出現。", 20, MUTED)]),
        obj("Page", (640, 360), None, [{"class": "CyclePage", "CaseTitle": "Canvas/CaseTitle", "CaseNote": "Canvas/CaseNote",
                                         "CasePosition": "Canvas/CasePosition", "ClockCaption": "Canvas/Clock/Text",
                                         "PracticalClockCaption": "Canvas/PracticalClock/Text",
                                         "PracticalCaption": "Canvas/Practical/Text", "PracticalNote": "Canvas/PracticalNote"}]),
    ])


# --- 過帳 ------------------------------------------------------------------------------------
POSTING = "Canvas/Task"
JOURNAL_ROWS = 9
LEDGER_ROWS = 5
TABS, TAB_COLUMNS = 42, 6
J_COLUMNS = [("Date", 62, 70, 1), ("Account", 200, 200, 0), ("Ref", 345, 70, 1), ("Debit", 440, 110, 2), ("Credit", 545, 110, 2)]
L_COLUMNS = [("Date", 670, 60, 1), ("Memo", 790, 180, 0), ("Page", 905, 50, 1), ("Debit", 985, 110, 2),
             ("Credit", 1090, 100, 2), ("Balance", 1195, 120, 2)]


def posting_target(kind, index=0):
    return {"class": "PostingTarget", "Task": POSTING, "Kind": kind, "Index": index}


# A cell the player types into: a button of no calls of its own, so that the focus ring (Tab)
# reaches it and Enter taps it; its target tells the task.
TYPED_CELL = {"class": "Button", "calls": []}


def journal():
    children = [obj("Face", (310, 300), (590, 430), [image(PANEL, RADIUS)])]
    for name, x, w, align in J_COLUMNS:
        words = {"Date": "日期", "Account": "科目", "Ref": "類頁", "Debit": "借方", "Credit": "貸方"}[name]
        children.append(obj(f"Head{name}", (x, 104), (w, 30), [label(words, 22, PRIMARY, align)]))
    for i in range(JOURNAL_ROWS):
        y = 138 + 34 * i
        cells = [obj(name, (x, y), (w, 32), [label("", 22, BODY, align, min_size=16)]) for name, x, w, align in J_COLUMNS]
        children.append(obj(f"Row{i}", (310, y), (570, 32), [image("#FFFFFF00", 6)], cells))
    children += [
        obj("EntryText", (310, 452), (560, 34), [label("", 22, BODY, 0, min_size=16)]),
        obj("Home", (310, 494), (570, 52), [image(SLOT, 14, True),
                                            {"class": "DropCell", "empty_colour": SLOT, "full_colour": SLOT}], [
            obj("Chip", (310, 494), (556, 44), [{"class": "DragItem"}], [
                obj("Face", (310, 494), (556, 44), [image(PRIMARY, 12, True), label("", 24, WHITE, 1, min_size=16)])]),
        ]),
    ]
    return obj("Journal", (310, 300), None, [], children)


def tabs():
    children = [obj("Face", (955, 188), (620, 226), [image(PANEL, RADIUS)])]
    for i in range(TABS):
        x, y = 700 + 102 * (i % TAB_COLUMNS), 95 + 31 * (i // TAB_COLUMNS)
        children.append(obj(f"Tab{i}", (x, y), (98, 28), [
            image(TAB, 8, True), {"class": "DropCell", "empty_colour": TAB, "full_colour": TAB}, posting_target("tab", i)],
            [obj("Text", (x, y), (96, 28), [label("", 18, BODY, 1, min_size=16)])]))
    return obj("Tabs", (955, 188), None, [], children)


def ledger():
    children = [obj("Face", (955, 461), (620, 286), [image(PANEL, RADIUS)]),
                obj("Name", (955, 338), (580, 32), [label("", 24, PRIMARY, 0)])]
    for name, x, w, align in L_COLUMNS:
        words = {"Date": "日期", "Memo": "摘要", "Page": "日頁", "Debit": "借方", "Credit": "貸方", "Balance": "餘額"}[name]
        children.append(obj(f"Head{name}", (x, 366), (w, 26), [label(words, 18, PRIMARY, align)]))
    for i in range(LEDGER_ROWS):
        y = 392 + 28 * i
        children.append(obj(f"Row{i}", (955, y), (600, 28), [],
                            [obj(name, (x, y), (w, 28), [label("", 18, BODY, align, min_size=16)]) for name, x, w, align in L_COLUMNS]))
    y = 538
    new_row = obj("New", (955, y), (600, 50), [image(CHOSEN + "80", 8)], [
        obj("Date", (670, y), (60, 44), [label("", 19, BODY, 1)]),
        obj("Memo", (790, y), (180, 44), [label("", 19, BODY, 0, min_size=16)]),
        obj("Page", (905, y), (50, 44), [label("", 19, BODY, 1)]),
        obj("Debit", (985, y), (104, 44), [image(WHITE, 8, True), TYPED_CELL, posting_target("debit")],
            [obj("Text", (985, y), (100, 44), [label("", 20, BODY, 2, min_size=16)])]),
        obj("Credit", (1090, y), (100, 44), [image(WHITE, 8, True), TYPED_CELL, posting_target("credit")],
            [obj("Text", (1090, y), (96, 44), [label("", 20, BODY, 2, min_size=16)])]),
        obj("Balance", (1200, y), (104, 44), [image(WHITE, 8, True), TYPED_CELL, posting_target("balance")],
            [obj("Text", (1200, y), (100, 44), [label("", 20, BODY, 2, min_size=16)])]),
    ], active=False)
    new_row["children"] += [
        obj("SideCaption", (1095, 582), (120, 34), [label("餘額在", 20, PRIMARY, 2)]),
        kit.text_button("Side", (1200, 582), (80, 34), "借", [call(POSTING, "PostingTask", "ToggleSide")],
                        **dict(SECONDARY_LOOK, text_size=22)),
    ]
    children.append(new_row)
    return obj("Ledger", (955, 430), None, [], children)


def posting_scene():
    pad_keys = pad(POSTING, "PostingTask", (574, 628), [52 + 72 * i for i in range(6)], width=66)
    fields = {
        "class": "PostingTask", "Title": "Canvas/Title", "Clock": "Canvas/Clock/Text", "Progress": "Canvas/Progress",
        "Notice": "Canvas/Notice", "EntryText": "Canvas/Journal/EntryText",
        "JournalRows": [f"Canvas/Journal/Row{i}" for i in range(JOURNAL_ROWS)],
        "Chip": "Canvas/Journal/Home/Chip", "ChipHome": "Canvas/Journal/Home",
        "Tabs": [f"Canvas/Tabs/Tab{i}" for i in range(TABS)],
        "LedgerName": "Canvas/Ledger/Name", "LedgerRows": [f"Canvas/Ledger/Row{i}" for i in range(LEDGER_ROWS)],
        "NewRow": "Canvas/Ledger/New", "DebitCell": "Canvas/Ledger/New/Debit", "CreditCell": "Canvas/Ledger/New/Credit",
        "BalanceCell": "Canvas/Ledger/New/Balance", "SideButton": "Canvas/Ledger/New/Side",
        "ResultWindow": "Canvas/Result", "ResultTitle": "Canvas/Result/Panel/Title",
        "ResultSummary": "Canvas/Result/Panel/Summary",
        "TextColour": BODY, "MutedColour": MUTED, "RightColour": RIGHT_TEXT, "WrongColour": WRONG, "CellColour": WHITE,
        "ChosenColour": CHOSEN, "WrongFill": "#FADBD8", "TabColour": TAB, "OpenTabColour": PRIMARY,
        "RowColour": "#FFFFFF00", "CurrentRowColour": CHOSEN,
    }
    return kit.canvas([
        *top_bar("過帳"),
        journal(),
        tabs(),
        ledger(),
        *pad_keys,
        kit.text_button("KeyBack", (535, 574), (110, 46), "← 退格", [call(POSTING, "PostingTask", "Backspace")],
                        colour=SECONDARY, text_colour=PRIMARY, text_size=22, extra=[kit.keys("Backspace")]),
        kit.text_button("KeyClear", (535, 628), (110, 46), "清除", [call(POSTING, "PostingTask", "ClearCell")],
                        colour=SECONDARY, text_colour=PRIMARY, text_size=22),
        obj("Notice", (855, 660), (470, 100), [label("", 20, BODY, 0, min_size=16)]),
        kit.text_button("Confirm", (1180, 668), (170, 64), "確定", [call(POSTING, "PostingTask", "Confirm")], colour=ACCENT,
                        text_size=32, extra=[kit.keys("Enter")]),
        obj("Task", (640, 360), None, [fields]),
        result_window(POSTING, "PostingTask", "過帳完成！"),
    ])


# --- 調整 ------------------------------------------------------------------------------------
ADJUSTING = "Canvas/Task"
ENTRY_ROWS = 5
OPEN_CELL = "#EEF3F8"  # an empty cell stands out on the white face
E_COLUMNS = [("Account", 749, 188), ("Debit", 907, 128), ("Credit", 1035, 128), ("Balance", 1177, 156)]


def adjusting_target(kind, index=0):
    return {"class": "AdjustingTarget", "Task": ADJUSTING, "Kind": kind, "Index": index}


def adjusting_tabs():
    children = [obj("Face", (955, 188), (620, 226), [image(PANEL, RADIUS)])]
    for i in range(TABS):
        x, y = 700 + 102 * (i % TAB_COLUMNS), 95 + 31 * (i // TAB_COLUMNS)
        children.append(obj(f"Tab{i}", (x, y), (98, 28), [image(TAB, 8, True), TYPED_CELL, adjusting_target("tab", i)],
                            [obj("Text", (x, y), (96, 28), [label("", 18, BODY, 1, min_size=16)])]))
    return obj("Tabs", (955, 188), None, [], children)


def entry_form():
    children = [obj("Face", (955, 458), (620, 256), [image(PANEL, RADIUS)]),
                obj("LedgerLine", (955, 350), (590, 32), [label("", 20, ACCENT, 0, min_size=16)])]
    for name, x, w in E_COLUMNS:
        words = {"Account": "會計科目", "Debit": "借方", "Credit": "貸方", "Balance": "過帳後餘額"}[name]
        children.append(obj(f"Head{name}", (x, 380), (w, 26), [label(words, 18, PRIMARY)]))
    for r in range(ENTRY_ROWS):
        y = 414 + 38 * r
        kinds = {"Account": "account", "Debit": "debit", "Credit": "credit", "Balance": "balance"}
        cells = [obj(name, (x, y), (w - 4, 34), [image(OPEN_CELL, 8, True), TYPED_CELL, adjusting_target(kinds[name], r)],
                     [obj("Text", (x, y), (w - 10, 34), [label("", 18, BODY, 0 if name == "Account" else 2, min_size=16)])])
                 for name, x, w in E_COLUMNS]
        children.append(obj(f"Row{r}", (955, y), (600, 36), [], cells))
    return obj("Entry", (955, 458), None, [], children)


def adjusting_scene():
    pad_keys = pad(ADJUSTING, "AdjustingTask", (574, 628), [52 + 72 * i for i in range(6)], width=66)
    fields = {
        "class": "AdjustingTask", "Title": "Canvas/Title", "Clock": "Canvas/Clock/Text", "Progress": "Canvas/Progress",
        "Notice": "Canvas/Notice", "FactHeading": "Canvas/Fact/Heading", "FactText": "Canvas/Fact/Text",
        "LedgerLine": "Canvas/Entry/LedgerLine", "Tabs": [f"Canvas/Tabs/Tab{i}" for i in range(TABS)],
        "Rows": [f"Canvas/Entry/Row{r}" for r in range(ENTRY_ROWS)], "SideButton": "Canvas/Side",
        "ResultWindow": "Canvas/Result", "ResultTitle": "Canvas/Result/Panel/Title",
        "ResultSummary": "Canvas/Result/Panel/Summary",
        "TextColour": BODY, "MutedColour": MUTED, "RightColour": RIGHT_TEXT, "WrongColour": WRONG, "CellColour": OPEN_CELL,
        "ChosenColour": CHOSEN, "WrongFill": "#FADBD8", "LockedFill": SLOT, "TabColour": TAB, "OpenTabColour": PRIMARY,
    }
    fact = obj("Fact", (310, 190), None, [], [
        obj("Face", (310, 190), (590, 206), [image(PANEL, RADIUS)]),
        obj("Heading", (310, 112), (550, 36), [label("", 26, ACCENT, 0)]),
        obj("Text", (310, 205), (550, 140), [label("", 24, BODY, 0, min_size=16)]),
    ])
    return kit.canvas([
        *top_bar("調整"),
        fact,
        obj("Notice", (310, 420), (590, 200), [label("", 20, BODY, 0, min_size=16)]),
        adjusting_tabs(),
        entry_form(),
        *pad_keys,
        kit.text_button("KeyBack", (535, 574), (110, 46), "← 退格", [call(ADJUSTING, "AdjustingTask", "Backspace")],
                        colour=SECONDARY, text_colour=PRIMARY, text_size=22, extra=[kit.keys("Backspace")]),
        kit.text_button("KeyClear", (535, 628), (110, 46), "清除", [call(ADJUSTING, "AdjustingTask", "ClearCell")],
                        colour=SECONDARY, text_colour=PRIMARY, text_size=22),
        kit.text_button("Side", (870, 640), (260, 52), "餘額在借", [call(ADJUSTING, "AdjustingTask", "ToggleSide")],
                        **dict(SECONDARY_LOOK, text_size=22)),
        kit.text_button("Confirm", (1150, 640), (200, 64), "確定", [call(ADJUSTING, "AdjustingTask", "Confirm")], colour=ACCENT,
                        text_size=32, extra=[kit.keys("Enter")]),
        obj("Task", (640, 360), None, [fields]),
        result_window(ADJUSTING, "AdjustingTask", "調整完成！"),
    ])


# --- 結帳 ------------------------------------------------------------------------------------
# The closing of the expenses has a line for every expense account: the form takes the left half.
CLOSING_ROWS = 16
C_COLUMNS = [("Account", 114, 200), ("Debit", 277, 126), ("Credit", 403, 126), ("Balance", 543, 154)]


def closing_form():
    children = [obj("Face", (318, 372), (620, 590), [image(PANEL, RADIUS)]),
                obj("Heading", (310, 100), (570, 34), [label("", 24, ACCENT, 0, min_size=16)])]
    for name, x, w in C_COLUMNS:
        words = {"Account": "會計科目", "Debit": "借方", "Credit": "貸方", "Balance": "過帳後餘額"}[name]
        children.append(obj(f"Head{name}", (x, 130), (w, 26), [label(words, 18, PRIMARY)]))
    kinds = {"Account": "account", "Debit": "debit", "Credit": "credit", "Balance": "balance"}
    for r in range(CLOSING_ROWS):
        y = 160 + 30 * r
        cells = [obj(name, (x, y), (w - 4, 28), [image(OPEN_CELL, 6, True), TYPED_CELL, adjusting_target(kinds[name], r)],
                     [obj("Text", (x, y), (w - 10, 28), [label("", 18, BODY, 0 if name == "Account" else 2, min_size=16)])])
                 for name, x, w in C_COLUMNS]
        children.append(obj(f"Row{r}", (328, y), (610, 30), [], cells))
    return obj("Entry", (310, 372), None, [], children)


def closing_scene():
    # The pad is one row under the notice: the form has the left half to its foot.
    pad_keys = pad(ADJUSTING, "AdjustingTask", (612,), [673 + 51 * i for i in range(12)], width=47, text_size=22)
    fields = {
        "class": "AdjustingTask", "Kind": "closing", "Title": "Canvas/Title", "Clock": "Canvas/Clock/Text",
        "Progress": "Canvas/Progress", "Notice": "Canvas/Notice", "FactHeading": "Canvas/Entry/Heading",
        "FactText": "Canvas/EntryText", "LedgerLine": "Canvas/LedgerLine", "Tabs": [f"Canvas/Tabs/Tab{i}" for i in range(TABS)],
        "Rows": [f"Canvas/Entry/Row{r}" for r in range(CLOSING_ROWS)], "SideButton": "Canvas/Side",
        "ResultWindow": "Canvas/Result", "ResultTitle": "Canvas/Result/Panel/Title",
        "ResultSummary": "Canvas/Result/Panel/Summary",
        "TextColour": BODY, "MutedColour": MUTED, "RightColour": RIGHT_TEXT, "WrongColour": WRONG, "CellColour": OPEN_CELL,
        "ChosenColour": CHOSEN, "WrongFill": "#FADBD8", "LockedFill": SLOT, "TabColour": TAB, "OpenTabColour": PRIMARY,
    }
    return kit.canvas([
        *top_bar("結帳"),
        closing_form(),
        adjusting_tabs(),
        obj("LedgerLine", (955, 318), (590, 32), [label("", 20, ACCENT, 0, min_size=16)]),
        obj("EntryText", (955, 352), (590, 30), [label("", 20, MUTED, 0, min_size=16)]),
        obj("Notice", (955, 476), (590, 204), [label("", 20, BODY, 0, min_size=16)]),
        *pad_keys,
        kit.text_button("KeyBack", (710, 672), (100, 50), "← 退格", [call(ADJUSTING, "AdjustingTask", "Backspace")],
                        colour=SECONDARY, text_colour=PRIMARY, text_size=22, extra=[kit.keys("Backspace")]),
        kit.text_button("KeyClear", (818, 672), (100, 50), "清除", [call(ADJUSTING, "AdjustingTask", "ClearCell")],
                        colour=SECONDARY, text_colour=PRIMARY, text_size=22),
        kit.text_button("Side", (990, 672), (230, 50), "餘額在借", [call(ADJUSTING, "AdjustingTask", "ToggleSide")],
                        **dict(SECONDARY_LOOK, text_size=22)),
        kit.text_button("Confirm", (1180, 672), (160, 56), "確定", [call(ADJUSTING, "AdjustingTask", "Confirm")], colour=ACCENT,
                        text_size=30, extra=[kit.keys("Enter")]),
        obj("Task", (640, 360), None, [fields]),
        result_window(ADJUSTING, "AdjustingTask", "結帳完成！"),
    ])


# --- 試算表 ----------------------------------------------------------------------------------
TRIAL = "Canvas/Task"
TRIAL_ROWS = 12
T_COLUMNS = [("Account", 130, 200, 0), ("Debit", 345, 150, 2), ("Credit", 505, 150, 2)]
TL_COLUMNS = [("Date", 705, 90, 1), ("Page", 800, 80, 1), ("Debit", 925, 130, 2), ("Credit", 1050, 110, 2),
              ("Balance", 1172, 130, 2)]


def trial_target(kind, index=0):
    return {"class": "TrialTarget", "Task": TRIAL, "Kind": kind, "Index": index}


def trial_sheet():
    children = [obj("Face", (320, 287), (600, 426), [image(PANEL, RADIUS)])]
    for name, x, w, align in T_COLUMNS:
        words = {"Account": "會計科目", "Debit": "借方", "Credit": "貸方"}[name]
        children.append(obj(f"Head{name}", (x, 96), (w, 30), [label(words, 22, PRIMARY)]))
    for r in range(TRIAL_ROWS):
        y = 128 + 30 * r
        kinds = {"Account": "account", "Debit": "debit", "Credit": "credit"}
        cells = [obj(name, (x, y), (w - 4, 28), [image("#FFFFFF00", 6, True), TYPED_CELL, trial_target(kinds[name], r)],
                     [obj("Text", (x, y), (w - 10, 28), [label("", 19, BODY, align, min_size=16)])])
                 for name, x, w, align in T_COLUMNS]
        children.append(obj(f"Row{r}", (320, y), (586, 29), [image("#FFFFFF00", 4)], cells))
    return obj("Sheet", (320, 287), None, [], children)


def trial_ledger():
    children = [obj("Face", (955, 287), (610, 426), [image(PANEL, RADIUS)]),
                obj("Name", (955, 98), (570, 34), [label("", 24, PRIMARY, 0, min_size=16)])]
    for name, x, w, align in TL_COLUMNS:
        words = {"Date": "日期", "Page": "日頁", "Debit": "借方", "Credit": "貸方", "Balance": "餘額"}[name]
        children.append(obj(f"Head{name}", (x, 134), (w, 28), [label(words, 20, PRIMARY, align)]))
    for i in range(LEDGER_ROWS + 4):
        y = 166 + 30 * i
        children.append(obj(f"Row{i}", (955, y), (590, 30), [],
                            [obj(name, (x, y), (w, 30), [label("", 20, BODY, align, min_size=16)]) for name, x, w, align in TL_COLUMNS]))
    children.append(obj("Totals", (955, 462), (570, 34), [label("", 20, ACCENT, 0, min_size=16)]))
    return obj("Ledger", (955, 287), None, [], children)


def trial_drill():
    children = [obj("Face", (955, 287), (610, 426), [image(PANEL, RADIUS)]),
                obj("Heading", (955, 96), (570, 32), [label("", 22, ACCENT, 0, min_size=16)]),
                obj("Entry", (955, 146), (570, 62), [label("", 20, BODY, 0, min_size=16)])]
    for i in range(TABS):
        x, y = 700 + 102 * (i % TAB_COLUMNS), 196 + 31 * (i // TAB_COLUMNS)
        children.append(obj(f"Tab{i}", (x, y), (98, 28), [image(TAB, 8, True), TYPED_CELL, trial_target("tab", i)],
                            [obj("Text", (x, y), (96, 28), [label("", 18, BODY, 1, min_size=16)])]))
    children += [
        obj("RevealCaption", (800, 466), (280, 40), [label("試算表能否發現這個錯誤？", 20, PRIMARY, 0, min_size=16)]),
        kit.text_button("Reveals", (1010, 466), (130, 42), "能發現", [call(TRIAL, "TrialTask", "AnswerReveals")],
                        colour=TAB, text_colour=BODY, text_size=20),
        kit.text_button("Hides", (1160, 466), (150, 42), "無法發現", [call(TRIAL, "TrialTask", "AnswerHides")],
                        colour=TAB, text_colour=BODY, text_size=20),
    ]
    return obj("Drill", (955, 287), None, [], children, active=False)


def trial_scene():
    xs = [60 + 74 * i for i in range(12)]
    keys = []
    for i, key in enumerate(["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "00", "000"]):
        shortcut = [kit.keys(key)] if len(key) == 1 else []
        keys.append(kit.text_button(f"Key{key}", (xs[i], 674), (68, 50), key, [call(TRIAL, "TrialTask", f"Digit{key}")],
                                    text_size=24, extra=shortcut))
    fields = {
        "class": "TrialTask", "Title": "Canvas/Title", "Clock": "Canvas/Clock/Text", "Progress": "Canvas/Progress",
        "Notice": "Canvas/Notice", "Rows": [f"Canvas/Sheet/Row{r}" for r in range(TRIAL_ROWS)],
        "LedgerGroup": "Canvas/Ledger", "LedgerName": "Canvas/Ledger/Name",
        "LedgerRows": [f"Canvas/Ledger/Row{i}" for i in range(LEDGER_ROWS + 4)], "LedgerTotals": "Canvas/Ledger/Totals",
        "DrillGroup": "Canvas/Drill", "DrillHeading": "Canvas/Drill/Heading", "DrillEntry": "Canvas/Drill/Entry",
        "Tabs": [f"Canvas/Drill/Tab{i}" for i in range(TABS)], "RevealYes": "Canvas/Drill/Reveals",
        "RevealNo": "Canvas/Drill/Hides",
        "ResultWindow": "Canvas/Result", "ResultTitle": "Canvas/Result/Panel/Title",
        "ResultSummary": "Canvas/Result/Panel/Summary",
        "TextColour": BODY, "RightColour": RIGHT_TEXT, "WrongColour": WRONG, "CellColour": WHITE,
        "ChosenColour": CHOSEN, "WrongFill": "#FADBD8", "BlankFill": "#FFFFFF00", "CurrentRowFill": TAB,
        "TabColour": TAB, "OpenTabColour": PRIMARY,
    }
    return kit.canvas([
        *top_bar("試算表"),
        trial_sheet(),
        trial_ledger(),
        trial_drill(),
        obj("Notice", (640, 580), (1240, 108), [label("", 20, BODY, 0, min_size=16)]),
        *keys,
        kit.text_button("KeyBack", (960, 674), (100, 50), "← 退格", [call(TRIAL, "TrialTask", "Backspace")],
                        colour=SECONDARY, text_colour=PRIMARY, text_size=22, extra=[kit.keys("Backspace")]),
        kit.text_button("KeyClear", (1066, 674), (96, 50), "清除", [call(TRIAL, "TrialTask", "ClearCell")],
                        colour=SECONDARY, text_colour=PRIMARY, text_size=22),
        kit.text_button("Confirm", (1190, 674), (140, 56), "確定", [call(TRIAL, "TrialTask", "Confirm")], colour=ACCENT,
                        text_size=30, extra=[kit.keys("Enter")]),
        obj("Task", (640, 360), None, [fields]),
        result_window(TRIAL, "TrialTask", "試算表完成！"),
    ])


# --- 工作底稿 --------------------------------------------------------------------------------
SHEET = "Canvas/Task"
SHEET_ROWS = 12
GROUPS = ["試算表", "調整", "調整後試算", "損益表", "資產負債表"]
ACCOUNT_X, FIRST_X, COLUMN_W = 120, 262, 104


def column_x(c):
    return FIRST_X + COLUMN_W * c


def sheet():
    children = [obj("Face", (640, 330), (1250, 470), [image(PANEL, RADIUS)]),
                obj("HeadAccount", (ACCOUNT_X, 112), (180, 56), [label("會計科目", 22, PRIMARY)])]
    for g, words in enumerate(GROUPS):
        x = (column_x(2 * g) + column_x(2 * g + 1)) / 2
        children.append(obj(f"Group{g}", (x, 100), (2 * COLUMN_W - 4, 28), [image(TAB, 6)], [
            obj("Text", (x, 100), (2 * COLUMN_W - 4, 28), [label(words, 20, PRIMARY)])]))
        for s, side in enumerate(("借方", "貸方")):
            c = 2 * g + s
            children.append(obj(f"Head{c}", (column_x(c), 128), (COLUMN_W - 4, 24), [label(side, 18, PRIMARY)]))
    for r in range(SHEET_ROWS):
        y = 160 + 32 * r
        cells = [obj("Account", (ACCOUNT_X, y), (170, 30), [label("", 19, BODY, 0, min_size=16)])]
        for c in range(10):
            x = column_x(c)
            cells.append(obj(f"Cell{c}", (x, y), (COLUMN_W - 4, 30), [
                image("#FFFFFF00", 6), TYPED_CELL, {"class": "WorksheetTarget", "Task": SHEET, "Row": r, "Column": c}],
                [obj("Text", (x, y), (COLUMN_W - 10, 30), [label("", 18, BODY, 2, min_size=16)])]))
        children.append(obj(f"Row{r}", (640, y), (1236, 31), [image("#FFFFFF00", 4)], cells))
    return obj("Sheet", (640, 330), None, [], children)


def worksheet_scene():
    xs = [60 + 74 * i for i in range(12)]
    keys = []
    for i, key in enumerate(["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "00", "000"]):
        shortcut = [kit.keys(key)] if len(key) == 1 else []
        keys.append(kit.text_button(f"Key{key}", (xs[i], 674), (68, 50), key, [call(SHEET, "WorksheetTask", f"Digit{key}")],
                                    text_size=24, extra=shortcut))
    fields = {
        "class": "WorksheetTask", "Title": "Canvas/Title", "Clock": "Canvas/Clock/Text", "Progress": "Canvas/Progress",
        "Notice": "Canvas/Notice", "Rows": [f"Canvas/Sheet/Row{r}" for r in range(SHEET_ROWS)],
        "ResultWindow": "Canvas/Result", "ResultTitle": "Canvas/Result/Panel/Title",
        "ResultSummary": "Canvas/Result/Panel/Summary",
        "TextColour": BODY, "MutedColour": MUTED, "RightColour": RIGHT_TEXT, "WrongColour": WRONG, "CellColour": WHITE,
        "ChosenColour": CHOSEN, "WrongFill": "#FADBD8", "GivenFill": SLOT, "BlankFill": "#FFFFFF00",
        "CurrentRowFill": "#DCE6F0",
    }
    return kit.canvas([
        *top_bar("工作底稿"),
        sheet(),
        obj("Notice", (640, 605), (1240, 66), [label("", 20, BODY, 0, min_size=16)]),
        *keys,
        kit.text_button("KeyBack", (960, 674), (100, 50), "← 退格", [call(SHEET, "WorksheetTask", "Backspace")],
                        colour=SECONDARY, text_colour=PRIMARY, text_size=22, extra=[kit.keys("Backspace")]),
        kit.text_button("KeyClear", (1066, 674), (96, 50), "清除", [call(SHEET, "WorksheetTask", "ClearCell")],
                        colour=SECONDARY, text_colour=PRIMARY, text_size=22),
        kit.text_button("Confirm", (1190, 674), (140, 56), "確定", [call(SHEET, "WorksheetTask", "Confirm")], colour=ACCENT,
                        text_size=30, extra=[kit.keys("Enter")]),
        obj("Task", (640, 360), None, [fields]),
        result_window(SHEET, "WorksheetTask", "工作底稿完成！"),
    ])


# --- 術科模擬 -------------------------------------------------------------------------------
PRACTICAL = "Canvas/Exam"
SHEET_FACE = "#EFEAE0"
GIVEN_SLOT = "#E0D8C8"
P_ROWS, P_TABS, P_COLUMNS = 12, 7, 10
LABEL_X, P_FIRST_X, P_COLUMN_W = 156, 352, 97


def practical_target(kind, index=0, column=0):
    return {"class": "PracticalTarget", "Exam": PRACTICAL, "Kind": kind, "Index": index, "Column": column}


def practical_act(routine):
    return [call(PRACTICAL, "PracticalExam", routine)]


def practical_sheet():
    # A tinted face, so that the white cells to fill stand out on every row.
    children = [obj("Face", (640, 330), (1270, 408), [image(SHEET_FACE, RADIUS)])]
    for c in range(P_COLUMNS):
        x = P_FIRST_X + P_COLUMN_W * c
        children.append(obj(f"Head{c}", (x, 141), (P_COLUMN_W - 2, 40), [label("", 16, PRIMARY, 1, min_size=16)]))
    for r in range(P_ROWS):
        y = 176 + 31 * r
        cells = [obj("Label", (LABEL_X, y), (292, 30), [label("", 18, BODY, 0, min_size=16)])]
        for c in range(P_COLUMNS):
            x = P_FIRST_X + P_COLUMN_W * c
            cells.append(obj(f"Cell{c}", (x, y), (P_COLUMN_W - 1, 29), [
                image("#FFFFFF00", 6), TYPED_CELL, practical_target("cell", r, c)],
                [obj("Text", (x, y), (P_COLUMN_W - 1, 29), [label("", 17, BODY, 2, min_size=16)])]))
        children.append(obj(f"Row{r}", (640, y), (1260, 30), [image("#FFFFFF00", 4)], cells))
    return obj("Sheet", (640, 330), None, [], children)


def practical_scene():
    tabs = []
    for i in range(P_TABS):
        x = 92 + 150 * i
        tabs.append(obj(f"Tab{i}", (x, 100), (144, 40), [image(TAB, 10, True), practical_target("tab", i)],
                        [obj("Text", (x, 100), (140, 40), [label("", 20, BODY, 1, min_size=16)])]))
    keys = pad(PRACTICAL, "PracticalExam", (674,), [44 + 64 * i for i in range(12)], width=60, height=50, text_size=24)
    number_pad = obj("Pad", (640, 674), None, [], [
        *keys,
        kit.text_button("KeyBack", (836, 674), (92, 50), "← 退格", practical_act("Backspace"), colour=SECONDARY,
                        text_colour=PRIMARY, text_size=22, extra=[kit.keys("Backspace")]),
        kit.text_button("KeyClear", (934, 674), (88, 50), "清除", practical_act("ClearCell"), colour=SECONDARY,
                        text_colour=PRIMARY, text_size=22),
        kit.text_button("NextCell", (1036, 674), (100, 50), "下一格", practical_act("NextCell"), colour=SECONDARY,
                        text_colour=PRIMARY, text_size=22, extra=[kit.keys("Enter")]),
        kit.text_button("HandIn", (1184, 674), (160, 56), "交卷", practical_act("HandIn"), colour=ACCENT, text_size=30),
    ])
    review = obj("ReviewBar", (640, 674), None, [], [
        loader("Leave", (160, 674), (260, 56), "回會計循環", "S6_Cycle", {"text_size": 26}),
        kit.text_button("Previous", (820, 674), (180, 56), "◀ 上一格", practical_act("ReviewPrevious"), colour=SECONDARY,
                        text_colour=PRIMARY, text_size=24, extra=[kit.keys("Left")]),
        obj("Position", (1000, 674), (170, 50), [label("", 22, MUTED, 1, min_size=16)]),
        kit.text_button("Next", (1180, 674), (180, 56), "下一格 ▶", practical_act("ReviewNext"), colour=SECONDARY,
                        text_colour=PRIMARY, text_size=24, extra=[kit.keys("Right")]),
    ], active=False)
    confirm = obj("Confirm", (640, 360), (1280, 720), [image("#1E1E1E99", 0, True)], [
        obj("Panel", (640, 360), (720, 260), [image(PANEL, RADIUS)], [
            obj("Text", (640, 320), (660, 90), [label("", 26, BODY)]),
            kit.text_button("Confirm", (520, 420), (220, 64), "確定交卷", practical_act("ConfirmHandIn"), colour=ACCENT,
                            text_size=28),
            kit.text_button("Cancel", (780, 420), (220, 64), "再檢查", practical_act("CancelHandIn"), **dict(SECONDARY_LOOK, text_size=28)),
        ])], active=False)
    result = obj("Result", (640, 360), (1280, 720), [image("#1E1E1E99", 0, True)], [
        obj("Panel", (640, 360), (860, 360), [image(PANEL, RADIUS)], [
            obj("Title", (640, 240), (800, 64), [label("已交卷", 44, RIGHT_TEXT)]),
            obj("Summary", (640, 340), (800, 120), [label("", 24, BODY, 1, min_size=16)]),
            kit.text_button("Review", (520, 470), (240, 68), "看訂正", practical_act("Review"), text_size=30),
            loader("Leave", (780, 470), (240, 68), "回會計循環", "S6_Cycle", {"text_size": 28}),
        ])], active=False)
    steps = [obj(name, (-100, -100), (1, 1), [button(*practical_act(routine)), kit.keys(key)])
             for name, routine, key in [("RowUp", "PreviousRow", "Up"), ("RowDown", "NextRow", "Down"),
                                        ("ItemBack", "PreviousItem", "PageUp"), ("ItemOn", "NextItem", "PageDown")]]
    fields = {
        "class": "PracticalExam", "Title": "Canvas/Title", "Clock": "Canvas/Clock/Text", "Progress": "Canvas/Progress",
        "Notice": "Canvas/Notice", "Tabs": [f"Canvas/Tabs/Tab{i}" for i in range(P_TABS)],
        "Heads": [f"Canvas/Sheet/Head{c}" for c in range(P_COLUMNS)], "Rows": [f"Canvas/Sheet/Row{r}" for r in range(P_ROWS)],
        "Context": "Canvas/Context", "Pad": "Canvas/Pad", "ReviewBar": "Canvas/ReviewBar",
        "ReviewPosition": "Canvas/ReviewBar/Position", "ConfirmWindow": "Canvas/Confirm",
        "ConfirmText": "Canvas/Confirm/Panel/Text",
        "ResultWindow": "Canvas/Result", "ResultTitle": "Canvas/Result/Panel/Title",
        "ResultSummary": "Canvas/Result/Panel/Summary",
        "TextColour": BODY, "MutedColour": MUTED, "RightColour": RIGHT_TEXT, "WrongColour": WRONG, "CellColour": WHITE,
        "ChosenColour": CHOSEN, "WrongFill": "#FADBD8", "RightFill": "#DDEFE2", "GivenFill": GIVEN_SLOT,
        "BlankFill": "#FFFFFF00", "CurrentRowFill": TAB, "TabColour": TAB, "OpenTabColour": PRIMARY,
    }
    return kit.canvas([
        *top_bar("術科模擬"),
        obj("Tabs", (640, 100), None, [], tabs),
        kit.text_button("PreviousItem", (1130, 100), (80, 40), "◀", practical_act("PreviousItem"), **dict(SECONDARY_LOOK, text_size=22)),
        kit.text_button("NextItem", (1220, 100), (80, 40), "▶", practical_act("NextItem"), **dict(SECONDARY_LOOK, text_size=22)),
        practical_sheet(),
        obj("Context", (640, 570), (1240, 66), [label("", 19, BODY, 0, min_size=16)]),
        obj("Notice", (640, 620), (1240, 28), [label("", 17, MUTED, 0, min_size=16)]),
        number_pad,
        review,
        *steps,
        obj("Exam", (640, 360), None, [fields]),
        confirm,
        result,
    ])


# --- 過帳 in T-accounts ------------------------------------------------------------------------
T_ROWS = 4


def t_ledger():
    """The open ledger as a T-account: debits on the left of the stem, credits on the right, the
    new posting's cells on its side and the balance under the T."""
    children = [obj("Face", (955, 461), (620, 286), [image(PANEL, RADIUS)]),
                obj("Name", (955, 338), (580, 32), [label("", 24, PRIMARY, 1)]),
                obj("HeadDebit", (800, 364), (280, 24), [label("借方", 18, PRIMARY)]),
                obj("HeadCredit", (1110, 364), (280, 24), [label("貸方", 18, PRIMARY)]),
                obj("Bar", (955, 378), (580, 3), [image(PRIMARY, 0)]),
                obj("Stem", (955, 426), (3, 96), [image(PRIMARY, 0)])]
    for side, date_x, amount_x in (("Debit", 705, 860), ("Credit", 1015, 1170)):
        for i in range(T_ROWS):
            y = 392 + 24 * i
            children.append(obj(f"{side}Row{i}", ((date_x + amount_x) / 2, y), (300, 24), [], [
                obj("Date", (date_x, y), (80, 24), [label("", 18, BODY, 1, min_size=16)]),
                obj("Amount", (amount_x, y), (150, 24), [label("", 18, BODY, 2, min_size=16)])]))
    children.append(obj("BalanceLine", (955, 488), (580, 28), [label("", 18, ACCENT, 1, min_size=16)]))
    y = 530
    # One face under the posting's cells and the balance's row.
    new_row = obj("New", (955, 552), (600, 92), [image(CHOSEN + "80", 8)], [
        obj("DebitDate", (705, y), (80, 40), [label("", 19, BODY, 1)]),
        obj("Debit", (860, y), (150, 38), [image(WHITE, 8, True), TYPED_CELL, posting_target("debit")],
            [obj("Text", (860, y), (144, 38), [label("", 20, BODY, 2, min_size=16)])]),
        obj("CreditDate", (1015, y), (80, 40), [label("", 19, BODY, 1)]),
        obj("Credit", (1170, y), (150, 38), [image(WHITE, 8, True), TYPED_CELL, posting_target("credit")],
            [obj("Text", (1170, y), (144, 38), [label("", 20, BODY, 2, min_size=16)])]),
        obj("SideCaption", (880, 578), (220, 34), [label("過帳後餘額", 20, PRIMARY, 2)]),
        obj("Balance", (1060, 578), (130, 34), [image(WHITE, 8, True), TYPED_CELL, posting_target("balance")],
            [obj("Text", (1060, 578), (124, 34), [label("", 20, BODY, 2, min_size=16)])]),
        kit.text_button("Side", (1175, 578), (80, 34), "借", [call(POSTING, "PostingTask", "ToggleSide")],
                        **dict(SECONDARY_LOOK, text_size=22)),
    ], active=False)
    children.append(new_row)
    return obj("Ledger", (955, 430), None, [], children)


def posting_t_scene():
    scene = posting_scene()
    canvas = scene["objects"][0]
    children = canvas["children"]
    children[children.index(next(c for c in children if c["name"] == "Ledger"))] = t_ledger()
    task = next(c for c in children if c["name"] == "Task")["components"][0]
    task.update({
        "Form": "T", "DebitRows": [f"Canvas/Ledger/DebitRow{i}" for i in range(T_ROWS)],
        "CreditRows": [f"Canvas/Ledger/CreditRow{i}" for i in range(T_ROWS)], "BalanceLine": "Canvas/Ledger/BalanceLine",
        "LedgerRows": [],
    })
    return scene


# --- 報表 ------------------------------------------------------------------------------------
STATEMENTS = "Canvas/Task"
STATEMENT_ROWS = 15
FIGURE_XS = [454, 606, 758]


def statement_sheet():
    children = [obj("Face", (440, 378), (840, 620), [image(PANEL, RADIUS)]),
                obj("Entity", (440, 92), (780, 32), [label("", 24, BODY, 1, min_size=16)]),
                obj("StatementTitle", (440, 124), (780, 34), [label("", 28, PRIMARY, 1)]),
                obj("Period", (440, 156), (780, 28), [label("", 20, MUTED, 1, min_size=16)])]
    for r in range(STATEMENT_ROWS):
        y = 188 + 32 * r
        cells = [obj("Label", (208, y), (340, 30), [label("", 20, BODY, 0, min_size=16)])]
        for c, x in enumerate(FIGURE_XS):
            cells.append(obj(f"Cell{c}", (x, y), (150, 30), [
                image("#FFFFFF00", 6), TYPED_CELL, {"class": "StatementsTarget", "Task": STATEMENTS, "Row": r}],
                [obj("Text", (x, y), (146, 30), [label("", 19, BODY, 2, min_size=16)])]))
        children.append(obj(f"Row{r}", (430, y), (800, 31), [image("#FFFFFF00", 4)], cells))
    return obj("Sheet", (440, 378), None, [], children)


def statements_scene():
    pad_keys = pad(STATEMENTS, "StatementsTask", (440, 492, 544, 596), [935, 1019, 1103], width=78)
    steps = [obj(f"Step{i}", (1065, 96 + 36 * i), (390, 32), [image("#FFFFFF00", 8)], [
        obj("Text", (1065, 96 + 36 * i), (370, 32), [label("", 22, BODY, 0)])]) for i in range(3)]
    fields = {
        "class": "StatementsTask", "Title": "Canvas/Title", "Clock": "Canvas/Clock/Text", "Progress": "Canvas/Progress",
        "Notice": "Canvas/Notice", "Entity": "Canvas/Sheet/Entity", "StatementTitle": "Canvas/Sheet/StatementTitle",
        "Period": "Canvas/Sheet/Period", "Steps": [f"Canvas/Step{i}" for i in range(3)],
        "Rows": [f"Canvas/Sheet/Row{r}" for r in range(STATEMENT_ROWS)],
        "ResultWindow": "Canvas/Result", "ResultTitle": "Canvas/Result/Panel/Title",
        "ResultSummary": "Canvas/Result/Panel/Summary",
        "TextColour": BODY, "RightColour": RIGHT_TEXT, "WrongColour": WRONG, "CellColour": WHITE,
        "ChosenColour": CHOSEN, "WrongFill": "#FADBD8", "BlankFill": "#FFFFFF00", "CurrentFill": TAB,
    }
    return kit.canvas([
        *top_bar("報表"),
        statement_sheet(),
        obj("StepsFace", (1065, 132), (400, 124), [image(PANEL, RADIUS)]),
        *steps,
        obj("NoticeFace", (1065, 305), (400, 214), [image(PANEL, RADIUS)]),
        obj("Notice", (1065, 305), (388, 208), [label("", 20, BODY, 0, min_size=16)]),
        *pad_keys,
        kit.text_button("KeyBack", (1205, 440), (100, 46), "← 退格", [call(STATEMENTS, "StatementsTask", "Backspace")],
                        colour=SECONDARY, text_colour=PRIMARY, text_size=22, extra=[kit.keys("Backspace")]),
        kit.text_button("KeyClear", (1205, 492), (100, 46), "清除", [call(STATEMENTS, "StatementsTask", "ClearCell")],
                        colour=SECONDARY, text_colour=PRIMARY, text_size=22),
        kit.text_button("Confirm", (1205, 570), (100, 98), "確定", [call(STATEMENTS, "StatementsTask", "Confirm")], colour=ACCENT,
                        text_size=30, extra=[kit.keys("Enter")]),
        obj("Hint", (1065, 660), (400, 44), [label("Tab 換格　Enter 確定　Esc 返回", 20, MUTED, 1, min_size=16)]),
        obj("Task", (640, 360), None, [fields]),
        result_window(STATEMENTS, "StatementsTask", "報表完成！"),
    ])


# --- the stage selection's 更多練習 panel --------------------------------------------------
def add_to_stage_selection(resources):
    path = resources / "scenes" / "S1_Stage1.json"
    scene = json.loads(path.read_text(encoding="utf-8"))
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    panel = next(c for c in canvas["children"] if c["name"] == "ModesPanel")
    panel["children"] = [c for c in panel["children"] if not c["name"].startswith("Cycle")]
    by_name = {c["name"]: c for c in panel["children"]}

    def place(o, x, y):
        o["position"] = [x, y]
        for child in o.get("children", []):
            child["position"] = [x, y]

    # Four rows 110 apart between the title and 關閉.
    by_name["Shadow"].update(position=[640, 366], size=[800, 640])
    by_name["Face"].update(position=[640, 360], size=[800, 640])
    place(by_name["Title"], 640, 92)
    for i, (heading, note, button) in enumerate([("ComposeHeading", "ComposeNote", "Compose"),
                                                 ("ExamHeading", "ExamScores", "Exam"),
                                                 ("TopicsHeading", "TopicsNote", "Topics")]):
        y = ROW_YS[i]
        place(by_name[heading], 470, y - 20)
        place(by_name[note], 470, y + 20)
        place(by_name[button], 870, y)
    close = by_name["Close"]
    place(close, 640, 622)
    y = ROW_YS[3]
    at = panel["children"].index(close)
    panel["children"][at:at] = [
        obj("CycleHeading", (470, y - 20), (420, 44), [label("會計循環　丙級術科", 30, PRIMARY, 0)]),
        obj("CycleNote", (470, y + 20), (420, 36), [label("過帳、試算、調整、底稿、結帳、報表", 22, MUTED, 0, min_size=18)]),
        loader("Cycle", (870, y), (300, 72), "選案例", "S6_Cycle", {"text_size": 30}),
    ]
    text = json.dumps(scene, ensure_ascii=False, indent=1) + "\n"
    if path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")
        return [path]
    return []


ROW_YS = [182, 292, 402, 512]


def main():
    resources = resources_dir()
    scenes = {"S6_Cycle": cycle_page(), "S6_Posting": posting_scene(), "S6_Trial": trial_scene(), "S6_Adjusting": adjusting_scene(),
              "S6_Worksheet": worksheet_scene(), "S6_Closing": closing_scene(), "S6_Statements": statements_scene(),
              "S6_PostingT": posting_t_scene(), "S6_Practical": practical_scene()}
    for path in write_scenes(resources, scenes) + add_to_stage_selection(resources):
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
