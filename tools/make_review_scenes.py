#!/usr/bin/env python3
"""Writes the review scene S5_Review (今日複習) and the records page S5_Records (學習紀錄).

S5_Review: one form per stage type, shown one at a time by ReviewSession, the answer
feedback, and the page shown when nothing waits.

  card       the account's card and the five categories (第一關)
  direction  the card, its change 增加 / 減少, and 借方 / 貸方 (第二關)
  entry      the transaction and a side for each of its lines (第三關)
  panel      a bank question and its choices (the timed quizzes)

Every answer control carries a ReviewChoice with its value.

S5_Records: mastery per category and per bank topic as bars, the reviews due on each of the
next seven days, and a calendar of the last eight weeks (answers per day, the daily goal met),
drawn by LearningRecords. Rerun after changing a layout:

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
        obj("Message", (640, 290), (860, 70), [label("今天沒有要複習的題目", 44, PRIMARY)]),
        obj("Sub", (640, 362), (860, 84), [label("答錯的題目，和快要忘記的題目，會在該複習的那天回到這裡。", 28, BODY)]),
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
        obj("Title", (640, 52), (400, 80), [label("今日複習", 52, PRIMARY)]),
        loader_button("Back", (150, 52), (220, 64), "返回關卡", "S1_Stage1", **SECONDARY_LOOK),
        obj("Count", (1120, 52), (240, 60), [label("還有 0 題", 36, ACCENT, 2)]),
        card_form(), direction_form(), entry_form(), panel_form(), empty_page(),
        kit.answer_feedback("Review", (640, 670), (1240, 92), pause=False),
        session(),
    ])


CATEGORIES = ["資產", "負債", "權益", "收入", "費用"]
TRACK = "#E6E0D4"
FORECAST = "#9DB8D3"
COLUMN_A, COLUMN_B, COLUMN_C = 225, 640, 1055  # the three panels' centres
PANEL_Y, PANEL_W, PANEL_H = 372, 400, 536
CAT_TRACK_LEFT, CAT_TRACK_W = 105, 120
TOPIC_ROWS, TOPIC_TRACK_W = 8, 120
WEEKS, CELL_W, CELL_H = 8, 50, 30
FORECAST_BASE, FORECAST_H, FORECAST_DAYS = 604, 70, 7


def records_scene():
    """Three panels: mastery by category and the days ahead; mastery by topic; eight weeks."""
    left = COLUMN_A - PANEL_W // 2
    mastery = [obj("MasteryTitle", (COLUMN_A, 136), (370, 40), [label("各類熟練度（第一、二關）", 24, PRIMARY, 0)])]
    for i, name in enumerate(CATEGORIES):
        y = 186 + 50 * i
        mastery += [
            obj(f"Name{i + 1}", (left + 48, y), (68, 40), [label(name, 24, BODY, 0)]),
            obj(f"Track{i + 1}", (left + CAT_TRACK_LEFT + CAT_TRACK_W // 2, y), (CAT_TRACK_W, 24), [image(TRACK, 12)]),
            obj(f"Bar{i + 1}", (left + CAT_TRACK_LEFT + CAT_TRACK_W // 2, y), (CAT_TRACK_W, 24), [image(RIGHT_TEXT, 12)]),
            obj(f"Value{i + 1}", (left + 310, y), (164, 40), [label("", 20, BODY, 0, min_size=16)]),
        ]
    mastery.append(obj("ForecastTitle", (COLUMN_A, 450), (370, 40), [label("未來七天要複習的題數", 24, PRIMARY, 0)]))
    for i in range(FORECAST_DAYS):
        x = left + 38 + 54 * i
        mastery += [
            obj(f"Due{i + 1}", (x, FORECAST_BASE - 20), (34, 40), [image(FORECAST if i else ACCENT, 6)]),
            obj(f"DueCount{i + 1}", (x, FORECAST_BASE - 60), (54, 26), [label("", 18, BODY)]),
            obj(f"DueDay{i + 1}", (x, FORECAST_BASE + 18), (54, 28), [label("", 16, BODY if i else ACCENT)]),
        ]
    tleft = COLUMN_B - PANEL_W // 2
    topics = [obj("TopicTitle", (COLUMN_B, 136), (370, 40), [label("主題熟練度（選擇題）", 24, PRIMARY, 0)])]
    for i in range(TOPIC_ROWS):
        y = 186 + 52 * i
        topics += [
            obj(f"Topic{i + 1}", (tleft + 100, y), (176, 40), [label("", 20, BODY, 0, min_size=16)]),
            obj(f"Track{i + 1}", (tleft + 194 + TOPIC_TRACK_W // 2, y), (TOPIC_TRACK_W, 22), [image(TRACK, 11)]),
            obj(f"Bar{i + 1}", (tleft + 194 + TOPIC_TRACK_W // 2, y), (TOPIC_TRACK_W, 22), [image(RIGHT_TEXT, 11)]),
        ]
        # The figure under the bar, so that the longest topic keeps its room.
        topics.append(obj(f"TopicValue{i + 1}", (tleft + 194 + TOPIC_TRACK_W // 2 + 16, y + 20), (152, 22),
                          [label("", 16, MUTED)]))
    topics.append(obj("More", (COLUMN_B, 610), (370, 30), [label("", 18, MUTED)]))
    cleft = COLUMN_C - PANEL_W // 2
    calendar = [obj("CalendarTitle", (COLUMN_C, 136), (370, 40), [label("最近八週的每日作答", 24, PRIMARY, 0)])]
    for column, name in enumerate("日一二三四五六"):
        calendar.append(obj(f"Weekday{column + 1}", (cleft + 44 + (CELL_W + 2) * column, 170), (CELL_W, 26),
                            [label(name, 18, MUTED)]))
    for week in range(WEEKS):
        for column in range(7):
            x, y = cleft + 44 + (CELL_W + 2) * column, 202 + 33 * week
            calendar.append(obj(f"Day{week * 7 + column + 1}", (x, y), (CELL_W, CELL_H), [image("#F0ECE4", 6)], [
                obj("Text", (x, y), (CELL_W, CELL_H), [label("", 16, BODY)])]))
    calendar += [
        obj("Range", (COLUMN_C, 482), (380, 28), [label("", 18, MUTED, min_size=16)]),
        obj("Goal", (COLUMN_C, 528), (390, 40), [label("", 22, ACCENT, min_size=16)]),
        obj("GoalNote", (COLUMN_C, 576), (380, 30), [label("每日目標可在主選單的「設定」調整", 18, MUTED)]),
    ]
    view = {"class": "LearningRecords",
            "MasteryValues": [f"Canvas/Mastery/Value{i + 1}" for i in range(5)],
            "MasteryBars": [f"Canvas/Mastery/Bar{i + 1}" for i in range(5)], "MasteryTrack": CAT_TRACK_W,
            "TopicNames": [f"Canvas/Topics/Topic{i + 1}" for i in range(TOPIC_ROWS)],
            "TopicValues": [f"Canvas/Topics/TopicValue{i + 1}" for i in range(TOPIC_ROWS)],
            "TopicBars": [f"Canvas/Topics/Bar{i + 1}" for i in range(TOPIC_ROWS)], "TopicTrack": TOPIC_TRACK_W,
            "TopicMore": "Canvas/Topics/More",
            "CalendarCells": [f"Canvas/Calendar/Day{n + 1}" for n in range(WEEKS * 7)],
            "CalendarRange": "Canvas/Calendar/Range", "GoalLine": "Canvas/Calendar/Goal",
            "ForecastBars": [f"Canvas/Mastery/Due{i + 1}" for i in range(FORECAST_DAYS)],
            "ForecastCounts": [f"Canvas/Mastery/DueCount{i + 1}" for i in range(FORECAST_DAYS)],
            "ForecastDays": [f"Canvas/Mastery/DueDay{i + 1}" for i in range(FORECAST_DAYS)],
            "ForecastBaseline": FORECAST_BASE, "ForecastHeight": FORECAST_H, "Summary": "Canvas/Summary"}
    return kit.canvas([
        obj("Title", (640, 52), (400, 80), [label("學習紀錄", 52, PRIMARY)]),
        loader_button("Back", (150, 52), (220, 64), "返回關卡", "S1_Stage1", **SECONDARY_LOOK),
        loader_button("Review", (1110, 52), (240, 64), "今日複習", "S5_Review"),
        obj("Mastery", (COLUMN_A, PANEL_Y), (PANEL_W, PANEL_H), [image(PANEL, 18)], mastery),
        obj("Topics", (COLUMN_B, PANEL_Y), (PANEL_W, PANEL_H), [image(PANEL, 18)], topics),
        obj("Calendar", (COLUMN_C, PANEL_Y), (PANEL_W, PANEL_H), [image(PANEL, 18)], calendar),
        obj("Summary", (640, 678), (1240, 44), [label("", 24, BODY, min_size=18)]),
        obj("Records", (640, 360), None, [view]),
    ])


def main():
    for path in write_scenes(resources_dir(), {"S5_Review": review_scene(), "S5_Records": records_scene()}):
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
