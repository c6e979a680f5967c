#!/usr/bin/env python3
"""Writes the review scene S5_Review (錯題重練) and the records page S5_Records (學習紀錄).

S5_Review: one form per stage type, shown one at a time by ReviewSession, the answer
feedback, and the page shown when nothing waits.

  card       the account's card and the five categories (第一關)
  direction  the card, its change 增加 / 減少, and 借方 / 貸方 (第二關)
  entry      the transaction and a side for each of its lines (第三關)
  panel      a bank question and its choices (the timed quizzes)

Every answer control carries a ReviewChoice with its value.

S5_Records: mastery per category as bars, and a chart of the answers (and the right ones) of
the last seven days with answers, drawn by LearningRecords. Rerun after changing a layout:

    python3 tools/make_review_scenes.py [RESOURCES_DIR]
"""
from scene_kit import (ACCENT, BODY, MUTED, PANEL, PRIMARY, RIGHT_TEXT, SECONDARY_LOOK, WHITE, Kit, call, label,
                       resources_dir, write_scenes)

kit = Kit()
obj, image = kit.obj, kit.image
RIGHT_COLUMN = 890
CARD, CARD_SIZE = (380, 400), (330, 440)
SESSION = "Canvas/Review"


def choice(name, position, size, text, value, text_size=36, keys=()):
    """An answer control; keys are the keyboard's keys for it, as on the stage it reviews."""
    extra = [{"class": "ReviewChoice", "session": SESSION, "value": value}] + ([kit.keys(*keys)] if keys else [])
    return kit.text_button(name, position, size, text, [call("", "ReviewChoice", "Choose")], text_size=text_size,
                           extra=extra)


def loader_button(name, position, size, text, scene, **look):
    return kit.text_button(name, position, size, text, [call("", "SceneLoader", "Load")],
                           extra=[{"class": "SceneLoader", "scene_name": scene}], **look)


def card(name):
    return obj(name, CARD, CARD_SIZE, [image(WHITE)])


def card_form():
    buttons = [choice(n, (RIGHT_COLUMN, 262 + 80 * i), (380, 68), t, t, 38, keys=(str(i + 1),))
               for i, (n, t) in enumerate([("Asset", "資產"), ("Liability", "負債"), ("Equity", "權益"),
                                           ("Revenue", "收入"), ("Expense", "費用")])]
    return obj("CardForm", (640, 400), None, [], [
        card("Card"),
        obj("Prompt", (RIGHT_COLUMN, 196), (520, 56), [label("這個會計科目屬於哪一類？", 32, BODY)]),
        *buttons], active=False)


def direction_form():
    return obj("DirectionForm", (640, 400), None, [], [
        card("Card"),
        obj("Prompt", (RIGHT_COLUMN, 196), (520, 50), [label("這個科目的變動是", 32, BODY)]),
        obj("Change", (RIGHT_COLUMN, 300), (340, 104), [image(PANEL, 16)], [
            obj("Text", (RIGHT_COLUMN, 300), (340, 104), [label("", 60, ACCENT)])]),
        obj("Ask", (RIGHT_COLUMN, 414), (520, 50), [label("要記在借方還是貸方？", 32, BODY)]),
        choice("Left", (760, 540), (230, 110), "借方", "借方", 40, keys=("Left", "1")),
        choice("Right", (1020, 540), (230, 110), "貸方", "貸方", 40, keys=("Right", "2"))], active=False)


def entry_form():
    lines = []
    for n in range(1, 5):
        y = 250 + 92 * (n - 1)
        lines.append(obj(f"Line{n}", (640, y), (1200, 80), [image(PANEL, 18)], [
            obj("Text", (400, y), (600, 72), [label("", 32, BODY, 0)]),
            choice("Debit", (850, y), (200, 64), "借方", f"J{n}", 32),
            choice("Credit", (1080, y), (200, 64), "貸方", f"D{n}", 32)]))
    return obj("EntryForm", (640, 400), None, [], [
        obj("Title", (640, 150), (1200, 90), [label("", 32, BODY, 0)]),
        obj("Hint", (640, 590), (1200, 40), [label("為每一行選借方或貸方，全部選好就計分。", 26, MUTED)]),
        *lines], active=False)


def panel_form():
    choices = [choice("ABCD"[i], (640, 290 + 84 * i), (1000, 72), "", str(i), keys=(str(i + 1), "ABCD"[i]))
               for i in range(4)]
    return obj("PanelForm", (640, 400), None, [], [
        obj("Question", (640, 170), (1100, 110), [label("", 32, BODY, 0)]), *choices], active=False)


def empty_page():
    return obj("Empty", (640, 380), (900, 360), [image(PANEL, 18)], [
        obj("Message", (640, 290), (860, 70), [label("目前沒有待練的錯題", 44, PRIMARY)]),
        obj("Sub", (640, 360), (860, 80), [label("在關卡中答錯或時間到的題目會來到這裡，連續答對兩次就練好了。", 28, BODY)]),
        kit.text_button("Next", (500, 470), (280, 76), "去玩下一關", [call(SESSION, "ReviewSession", "PlayNext")]),
        loader_button("Stages", (800, 470), (240, 76), "關卡選擇", "S1_Stage1", **SECONDARY_LOOK)],
        active=False)


def session():
    return obj("Review", (640, 360), None, [{
        "class": "ReviewSession", "Count": "Canvas/Count", "Empty": "Canvas/Empty", "EmptyNext": "Canvas/Empty/Next/Text",
        "CardForm": "Canvas/CardForm", "CardImage": "Canvas/CardForm/Card",
        "DirectionForm": "Canvas/DirectionForm", "DirectionCard": "Canvas/DirectionForm/Card",
        "Change": "Canvas/DirectionForm/Change/Text",
        "EntryForm": "Canvas/EntryForm", "EntryTitle": "Canvas/EntryForm/Title",
        "EntryLines": [f"Canvas/EntryForm/Line{n}" for n in range(1, 5)],
        "EntryTexts": [f"Canvas/EntryForm/Line{n}/Text" for n in range(1, 5)],
        "PanelForm": "Canvas/PanelForm", "PanelQuestion": "Canvas/PanelForm/Question",
        "PanelChoices": [f"Canvas/PanelForm/{c}" for c in "ABCD"]}])


def review_scene():
    return kit.canvas([
        obj("Title", (640, 52), (400, 80), [label("錯題重練", 52, PRIMARY)]),
        loader_button("Back", (150, 52), (220, 64), "返回關卡", "S1_Stage1", **SECONDARY_LOOK),
        obj("Count", (1120, 52), (240, 60), [label("錯題 0", 36, ACCENT, 2)]),
        card_form(), direction_form(), entry_form(), panel_form(), empty_page(),
        kit.answer_feedback("Review", (640, 670), (1240, 92), pause=False),
        session(),
    ])


CATEGORIES = ["資產", "負債", "權益", "收入", "費用"]
TRACK_LEFT, TRACK_W = 170, 250
BASELINE, CHART_H, DAYS = 566, 230, 7
TRACK = "#E6E0D4"
TOTAL = "#9DB8D3"


def records_scene():
    mastery = [obj("MasteryTitle", (340, 188), (560, 50), [label("各類熟練度（第一、二關的正確率）", 28, PRIMARY, 0)])]
    for i, name in enumerate(CATEGORIES):
        y = 262 + 70 * i
        mastery += [
            obj(f"Name{i + 1}", (110, y), (90, 44), [label(name, 30, BODY, 0)]),
            obj(f"Track{i + 1}", (TRACK_LEFT + TRACK_W // 2, y), (TRACK_W, 28), [image(TRACK, 14)]),
            obj(f"Bar{i + 1}", (TRACK_LEFT + TRACK_W // 2, y), (TRACK_W, 28), [image(RIGHT_TEXT, 14)]),
            obj(f"Value{i + 1}", (TRACK_LEFT + TRACK_W + 100, y), (180, 44), [label("", 22, BODY, 0)]),
        ]
    chart = [obj("ChartTitle", (950, 188), (560, 50), [label("每日作答（淺色：作答數　深色：答對數）", 24, PRIMARY, 0)]),
             obj("Axis", (950, BASELINE + 2), (540, 4), [image(MUTED)])]
    for i in range(DAYS):
        x = 720 + 76 * i
        chart += [
            obj(f"Total{i + 1}", (x, BASELINE - 50), (48, 100), [image(TOTAL, 6)]),
            obj(f"Right{i + 1}", (x, BASELINE - 40), (48, 80), [image(RIGHT_TEXT, 6)]),
            obj(f"Day{i + 1}", (x, BASELINE + 26), (76, 36), [label("", 22, BODY)]),
            obj(f"Count{i + 1}", (x, BASELINE - 120), (76, 30), [label("", 18, BODY)]),
        ]
    view = {"class": "LearningRecords",
            "MasteryValues": [f"Canvas/Mastery/Value{i + 1}" for i in range(5)],
            "MasteryBars": [f"Canvas/Mastery/Bar{i + 1}" for i in range(5)], "MasteryTrack": TRACK_W,
            "DayTotals": [f"Canvas/Chart/Total{i + 1}" for i in range(DAYS)],
            "DayRights": [f"Canvas/Chart/Right{i + 1}" for i in range(DAYS)],
            "DayNames": [f"Canvas/Chart/Day{i + 1}" for i in range(DAYS)],
            "DayValues": [f"Canvas/Chart/Count{i + 1}" for i in range(DAYS)],
            "Baseline": BASELINE, "ChartHeight": CHART_H, "Summary": "Canvas/Summary"}
    return kit.canvas([
        obj("Title", (640, 52), (400, 80), [label("學習紀錄", 52, PRIMARY)]),
        loader_button("Back", (150, 52), (220, 64), "返回關卡", "S1_Stage1", **SECONDARY_LOOK),
        loader_button("Review", (1110, 52), (240, 64), "錯題重練", "S5_Review"),
        obj("Mastery", (340, 390), (600, 480), [image(PANEL, 18)], mastery),
        obj("Chart", (950, 390), (600, 480), [image(PANEL, 18)], chart),
        obj("Summary", (640, 672), (1200, 48), [label("", 26, BODY)]),
        obj("Records", (640, 360), None, [view]),
    ])


def main():
    for path in write_scenes(resources_dir(), {"S5_Review": review_scene(), "S5_Records": records_scene()}):
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
