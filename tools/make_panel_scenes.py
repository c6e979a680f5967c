#!/usr/bin/env python3
"""Writes the scenes of the question panel quizzes from the question bank.

The bank resources/ExcelData/QuestionBank.csv is the one source of the questions: every panel
of every panel-quiz scene is made from it here, so a question is fixed or added in the bank and
this script is rerun (the build reruns it when the bank or this script changes):

    python3 tools/make_panel_scenes.py [RESOURCES_DIR]

Bank columns: no, topic, question, choice_a .. choice_d, answer, explanation. Numbers run
1, 2, 3 ...; each question has four different choices and answer names the one right choice by
its letter; the explanation (why the key is right, why the likeliest wrong choice is wrong) may
be missing in a teacher's older bank and is then empty. The script refuses a bank that breaks
these rules, or a question or choice that does not fit its panel, and names the line.

Scenes written (resources/scenes/):
    S2_Stage1       rannn,    70 questions from every topic
    S2_Panel_Mix    rannn2S1, 67 questions: debit/credit, entries, adjusting, confusions
    S2_Panel_Entry  rannn2S2, 33 questions: debit/credit rules and journal entries
    S2_Panel_Basic  rannnS2,  30 questions: elements and equation, confusions
    S2_Topic_1 ..   TopicQuiz, one scene per topic holding every question of that topic
    S2_Panel_Topics the topic menu, reached from the stage selection
    S2_Panel_Count  rannnS1L1, a self-check counter (no panels drawn, no countdown)
    S2_Panel_Timer  Rannn2S3, a classroom countdown for questions asked aloud
    Dev_Nrand       Nrand, a random pick of who answers first
    Dev_PanelMenu   a developer menu that reaches all of the above

The topic scenes are what makes every question of the bank reachable: the four older quizzes
have fixed sizes, the topic scenes grow with the bank.

A quiz's panel Qk holds the k-th question chosen for it; questions are taken in bank order,
one topic after another in turn, so every topic is spread over the whole quiz. On each panel
the right choice calls the quiz's ToQ and a wrong one calls data.Bad and marks itself red.
"""
import csv
import subprocess
import sys

from PIL import ImageFont

from scene_kit import (ACCENT, BODY, PANEL, PRIMARY, RADIUS, RIGHT, SECONDARY_LOOK, WHITE, WRONG, Kit, call, label,
                       resources_dir, write_scenes)

# --- look (docs/visual_style.md; the shared palette is in scene_kit.py) ----------------------
SHADOW = "#E2D9C8"
MUTED = "#5F5A52"

# The written exam's scope, in course order, then the accounts that are easily confused, then
# the topics of the exam's 工作項目 04 and 05 and of the entry kinds, and last the four common
# subjects every occupation's written test draws from.
ACCOUNTING = ["會計要素與方程式", "借貸法則", "分錄", "過帳與分類帳", "試算表", "期末調整", "結帳", "工作底稿",
              "財務報表", "存貨與銷貨成本", "現金與銀行調節", "錯誤更正", "易混淆科目",
              "會計憑證", "分錄的種類", "現金基礎與應計基礎", "呆帳與稅法限額", "財務比率", "報表項目分類",
              "會計資訊系統", "商業會計法規", "營業稅與統一發票"]
COMMON = ["職業安全衛生", "工作倫理與職業道德", "環境保護", "節能減碳"]
TOPICS = ACCOUNTING + COMMON
E, R, J, A, C = TOPICS[0], TOPICS[1], TOPICS[2], TOPICS[5], TOPICS[12]
TOPIC_PANELS, TOPIC_SECONDS = 40, 20  # TopicQuiz's panel fields; its first tick shows 20
QUIZZES = [
    # scene, class, questions (the class's N - 1), topics, seconds shown at the start
    ("S2_Stage1", "rannn", 70, ACCOUNTING, 11),
    ("S2_Panel_Mix", "rannn2S1", 67, [R, J, A, C], 11),
    ("S2_Panel_Entry", "rannn2S2", 33, [R, J], 10),
    ("S2_Panel_Basic", "rannnS2", 30, [E, C], 11),
]
PANEL_FIELDS = {"rannn": 73, "rannn2S1": 73, "rannn2S2": 73, "rannnS2": 65}

# Screen: the top bar at y 52 (coins, countdown, health), the card, the bottom row at y 680
# (progress, back). The card holds one question: topic, question lines, choices.
TOP_Y, BOTTOM_Y = 52, 680
CARD = (640, 368, 1200, 536)  # centre x, centre y, width, height
# A quiz's question card is shorter, leaving the band above the bottom bar to the answer feedback.
QUIZ_CARD = (640, 324, 1200, 456)
QUIZ_CARD_TOP = QUIZ_CARD[1] - QUIZ_CARD[3] // 2
FEEDBACK = ((640, 601), (1200, 86))
TEXT_WIDTH = CARD[2] - 120
QUESTION_SIZE, QUESTION_PITCH, QUESTION_LINES = 32, 46, 2
CHOICE_SIZE, CHOICE_W, CHOICE_H, CHOICE_GAP = 36, 1000, 60, 8
TOPIC_H, TOPIC_GAP, CHOICES_GAP = 44, 8, 28

NO_LINE_START = set("，。、？！：；）」』％")
NO_LINE_END = set("（「『")


class BankError(Exception):
    pass


def font_file():
    """The Traditional Chinese face of Noto Sans CJK, found through fontconfig."""
    out = subprocess.run(["fc-match", "-f", "%{file}\n%{index}", "Noto Sans CJK TC"],
                         capture_output=True, text=True, check=True).stdout.split("\n")
    return out[0], int(out[1] or 0)


class Measure:
    def __init__(self):
        path, index = font_file()
        self.path, self.index, self.fonts = path, index, {}

    def width(self, text, size):
        if size not in self.fonts:
            self.fonts[size] = ImageFont.truetype(self.path, size, index=self.index)
        return self.fonts[size].getlength(text)


def tokens(text):
    """Characters, with runs of Latin letters and digits (and their commas) kept whole."""
    out, run = [], ""
    for ch in text:
        if ch.isascii() and (ch.isalnum() or ch in ",.%"):
            run += ch
            continue
        if run:
            out.append(run)
            run = ""
        out.append(ch)
    if run:
        out.append(run)
    return out


def wrap(text, size, width, measure):
    lines, line = [], ""
    for tok in tokens(text):
        if line and measure.width(line + tok, size) > width and tok not in NO_LINE_START:
            if line[-1] in NO_LINE_END:
                tok, line = line[-1] + tok, line[:-1]
            lines.append(line.rstrip())
            line = tok.lstrip()
        else:
            line += tok
    if line:
        lines.append(line)
    return lines


# --- the bank ------------------------------------------------------------------------------
def read_bank(path, measure):
    questions = []
    with open(path, encoding="utf-8-sig", newline="") as f:
        reader = csv.DictReader(f)
        expected = ["no", "topic", "question", "choice_a", "choice_b", "choice_c", "choice_d", "answer"]
        # The explanation column is optional: a bank without it gives the keyed answer alone.
        if reader.fieldnames not in (expected, expected + ["explanation"]):
            raise BankError(f"{path}: header must be {','.join(expected)}[,explanation]")
        for row in reader:
            questions.append(check_row(path, reader.line_num, row, len(questions) + 1, measure))
    if not questions:
        raise BankError(f"{path}: no questions")
    return questions


def check_row(path, line, row, number, measure):
    where = f"{path}:{line}"
    if row["no"].strip() != str(number):
        raise BankError(f"{where}: no is {row['no']!r}, expected {number}")
    if row["topic"] not in TOPICS:
        raise BankError(f"{where}: unknown topic {row['topic']!r}")
    question = row["question"].strip()
    if not question:
        raise BankError(f"{where}: empty question")
    choices = [(row[k] or "").strip() for k in ("choice_a", "choice_b", "choice_c", "choice_d")]
    if not all(choices):
        raise BankError(f"{where}: needs four choices")
    if len(set(choices)) != len(choices):
        raise BankError(f"{where}: two choices are the same")
    answer = (row["answer"] or "").strip().upper()
    if len(answer) != 1 or answer not in "ABCD":
        raise BankError(f"{where}: answer {row['answer']!r} names none of its four choices")
    lines = wrap(question, QUESTION_SIZE, TEXT_WIDTH, measure)
    if len(lines) > QUESTION_LINES:
        raise BankError(f"{where}: the question needs {len(lines)} lines, at most {QUESTION_LINES} fit")
    for i, choice in enumerate(choices):
        if measure.width(choice_text(i, choice), CHOICE_SIZE) > CHOICE_W - 60:
            raise BankError(f"{where}: choice {'ABCD'[i]} is too long for its button")
    return {"no": number, "topic": row["topic"], "lines": lines, "choices": choices,
            "right": "ABCD".index(answer), "explanation": (row.get("explanation") or "").strip()}


def choice_text(i, choice):
    return f"({'ABCD'[i]}) {choice}"


def pick(questions, topics, count, scene):
    """count questions, taking the topics in turn and each topic in bank order."""
    queues = [[q for q in questions if q["topic"] == t] for t in topics]
    chosen = []
    while len(chosen) < count and any(queues):
        for queue in queues:
            if queue and len(chosen) < count:
                chosen.append(queue.pop(0))
    if len(chosen) < count:
        raise BankError(f"{scene} needs {count} questions on {'、'.join(topics)}, the bank has {len(chosen)}")
    return chosen


# --- scene pieces --------------------------------------------------------------------------
# The panel quizzes hold thousands of choice buttons: their scenes leave the loader's defaults out.
kit = Kit(compact=True)
obj, image, text_button = kit.obj, kit.image, kit.text_button


def loader(scene):
    """What a button needs to load a scene through its own SceneLoader."""
    return [call("", "SceneLoader", "Load")], ({"class": "SceneLoader", "scene_name": scene},)


def back_button(calls, extra=(), text="返回關卡"):
    return text_button("Back", (1130, BOTTOM_Y), (200, 64), text, calls, extra=extra, **SECONDARY_LOOK)


def face(pos, size, colour=PANEL, raycast=False):
    """A panel's Shadow (6 px lower) and Face, drawn before the panel's content.

    Only the shadow's bottom band shows below the face, so only that band is drawn: the same
    pixels without filling most of a panel twice each frame."""
    x, y = pos
    width, height = size
    band = 2 * RADIUS + 6
    shadow_centre = y + 6 + (height - band) // 2 if (height - band) % 2 == 0 else y + 6 + (height - band) / 2
    return [obj("Shadow", (x, shadow_centre), (width, band), [image(SHADOW, RADIUS)]),
            obj("Face", (x, y), size, [image(colour, RADIUS, raycast=raycast)])]


def top_bar(centre):
    """Coins at the top left, the centre item (countdown or title), the health meter at the right."""
    return [
        obj("Money", (64, TOP_Y), (288, 56), [{"class": "money_point", "money": "Canvas/Money/Amount"}], [
            obj("Coin", (64, TOP_Y), (56, 56), [image(WHITE, sprite="ui/coin")]),
            obj("Amount", (214, TOP_Y), (220, 64), [label("0", 40, PRIMARY, 0)])]),
        centre,
        kit.health_meter("data", (1130, TOP_Y), order=(4, 3, 2, 1)),
    ]


def progress(questions):
    return obj("Progress", (254, BOTTOM_Y), (380, 56),
               [label(f"第 1 / {questions} 題", 30, PRIMARY, 0),
                {"class": "ProgressLabel", "counted": "Canvas/Quiz", "label": "Canvas/Progress",
                 "goal": questions}])


def time_up(caption):
    # The notice takes the presses on itself only: the next question's countdown already runs.
    return obj("TimeUp", (640, 368), (620, 240), [{"class": "TimeUP", "Morvane": "Canvas/TimeUp"},
                                                  kit.notice_sound("audio/timeup")],
               face((640, 368), (620, 240), WRONG, raycast=True) + [
                   obj("Title", (640, 333), (560, 84), [label("時間到！", 60, WHITE)]),
                   obj("Caption", (640, 413), (560, 44), [label(caption, 30, WHITE)])],
               active=False)


# --- the panel quizzes ---------------------------------------------------------------------
def panel(number, question, cls):
    """The card holds the topic, the question and the choices as one block, centred in it."""
    x, y, w, h = QUIZ_CARD
    lines, n = question["lines"], len(question["choices"])
    choices_block = n * CHOICE_H + (n - 1) * CHOICE_GAP
    block = TOPIC_H + TOPIC_GAP + len(lines) * QUESTION_PITCH + CHOICES_GAP + choices_block
    top = QUIZ_CARD_TOP + (h - block) // 2
    children = face((x, y), (w, h))
    children.append(obj("Topic", (x - w // 2 + 60 + 280, top + TOPIC_H // 2), (560, TOPIC_H),
                        [label(f"【{question['topic']}】", 28, ACCENT, 0)]))
    line_top = top + TOPIC_H + TOPIC_GAP
    for i, text in enumerate(lines):
        children.append(obj(f"Line{i + 1}", (x, line_top + QUESTION_PITCH // 2 + i * QUESTION_PITCH),
                            (TEXT_WIDTH, QUESTION_PITCH), [label(text, QUESTION_SIZE, BODY, 0)]))
    choices_top = line_top + len(lines) * QUESTION_PITCH + CHOICES_GAP
    for i, choice in enumerate(question["choices"]):
        cy = choices_top + CHOICE_H // 2 + i * (CHOICE_H + CHOICE_GAP)
        if i == question["right"]:
            calls, extra, sound = [call("Canvas/Quiz", cls, "ToQ")], (), "Canvas/Sounds/Yes"
        else:
            calls, extra = [call("Canvas/HP", "data", "Bad"), call("", "WrongChoice", "Mark")], ({"class": "WrongChoice"},)
            sound = "Canvas/Sounds/No"
        extra = (*extra, kit.keys(str(i + 1), "ABCD"[i]))
        choice_button = text_button("ABCD"[i], (x, cy), (CHOICE_W, CHOICE_H), choice_text(i, choice), calls, extra=extra)
        choice_button["components"][1]["sound"] = sound
        children.append(choice_button)
    right = question["choices"][question["right"]]
    key = {"class": "PanelKey", "no": question["no"], "topic": question["topic"],
           "question": "".join(question["lines"]), "answer": choice_text(question["right"], right),
           "explanation": question["explanation"]}
    return obj(f"Q{number}", (x, y), (w, h), components=[key], children=children, active=False)


def quiz_scene(cls, chosen, seconds, topic=None):
    quiz = {"class": cls, "dataScript": "Canvas/HP", "FuckingTime": "Canvas/Countdown", "MorvANE": "Canvas/TimeUp"}
    quiz.update({f"Q{k}": f"Canvas/Panels/Q{k}" for k in range(1, len(chosen) + 1)})
    if topic is not None:
        quiz.update({"N": len(chosen) + 1, "topic": topic})
    countdown = obj("Countdown", (640, TOP_Y), (400, 64), [label(f"作答倒數:{seconds}秒", 40, ACCENT)])
    panels = [panel(k, q, cls) for k, q in enumerate(chosen, 1)]
    # The bottom row before the panels: the keyboard's ring starts on 返回關卡, never on a choice.
    return kit.canvas(top_bar(countdown) + [
        progress(20),
        back_button([call("Canvas/HP", "data", "loadLEVEL")]),
        kit.pause_button((910, BOTTOM_Y), (170, 64)),
        kit.cheat_sheet_button((740, BOTTOM_Y), (150, 64)),
        obj("Quiz", (640, 360), components=[quiz]),
        obj("Panels", QUIZ_CARD[:2], children=panels),
        kit.answer_sounds(),
        time_up("扣一顆心，換下一題"),
        kit.answer_feedback("Panel", *FEEDBACK),
        kit.pause_overlay(),
    ])


# --- the small scenes ----------------------------------------------------------------------
def title(text, width=520):
    """A page title in the middle of the top bar; 520 wide leaves room for coins and hearts."""
    return obj("Title", (640, TOP_Y), (width, 80), [label(text, 56, PRIMARY)])


def text_lines(prefix, y, lines, size=30, colour=BODY):
    return [obj(f"{prefix}{i + 1}", (640, y + i * 46), (TEXT_WIDTH, 44), [label(t, size, colour)])
            for i, t in enumerate(lines)]


def self_check(cls, y):
    return [text_button("Right", (450, y), (320, 80), "答對了", [call("Canvas/Quiz", cls, "ToQ")], RIGHT),
            text_button("Wrong", (830, y), (320, 80), "答錯了", [call("Canvas/HP", "data", "Bad")], WRONG)]


def count_scene():
    q1 = obj("Q1", CARD[:2], CARD[2:], children=face(CARD[:2], CARD[2:]) + [
        obj("Heading", (640, 180), (900, 70), [label("課本練習題計數", 40, PRIMARY)])] + text_lines("Line", 260, [
            "拿出課本或講義的練習題，每做完一題就對照解答。",
            "答對按「答對了」，答錯按「答錯了」。",
            "答對一題得一枚金幣；做滿 20 題完成練習，答錯四次就要重來。"]) +
        self_check("rannnS1L1", 520))
    calls, extra = loader("Dev_PanelMenu")
    return kit.canvas(top_bar(title("自我練習")) + [
        obj("Quiz", (640, 360), components=[{"class": "rannnS1L1", "dataScript": "Canvas/HP", "Q1": "Canvas/Q1"}]),
        q1,
        progress(20),
        back_button(calls, extra, "返回"),
    ])


def timer_scene():
    board = obj("Board", CARD[:2], CARD[2:], children=face(CARD[:2], CARD[2:]) + [
        obj("Caption", (640, 160), (600, 44), [label("剩餘秒數", 30, MUTED)]),
        obj("Countdown", (640, 250), (400, 140), [label("10", 112, ACCENT)])] + text_lines("Line", 360, [
            "老師出題，在倒數結束前說出答案。",
            "答對按「答對了」，答錯按「答錯了」；時間到會扣一顆心。"]) +
        self_check("Rannn2S3", 530))
    calls, extra = loader("Dev_PanelMenu")
    return kit.canvas(top_bar(title("限時搶答")) + [
        obj("Quiz", (640, 360), components=[{"class": "Rannn2S3", "dataScript": "Canvas/HP",
                                             "FuckingTime": "Canvas/Board/Countdown", "MorvANE": "Canvas/TimeUp"}]),
        board,
        progress(19),
        back_button(calls, extra, "返回"),
        kit.pause_button((910, BOTTOM_Y), (170, 64)),
        kit.cheat_sheet_button((740, BOTTOM_Y), (150, 64)),
        time_up("扣一顆心，請準備下一題"),
        kit.pause_overlay(),
    ])


def nrand_scene():
    def side(name, text, colour):
        return obj(name, (640, 330), (700, 200), [image(colour, RADIUS)],
                   [obj("Text", (640, 330), (700, 200), [label(text, 64, WHITE)])], active=False)

    again_calls, again_extra = loader("Dev_Nrand")
    back_calls, back_extra = loader("Dev_PanelMenu")
    return kit.canvas([
        title("隨機決定先答的隊伍", 1000),
        obj("Board", (640, 384), (1000, 500), children=face((640, 384), (1000, 500))),
        obj("Nrand", (640, 360), components=[{"class": "Nrand", "Q1": "Canvas/Debit", "Q2": "Canvas/Credit"}]),
        side("Debit", "借方隊先答！", PRIMARY),
        side("Credit", "貸方隊先答！", RIGHT),
        text_button("Again", (640, 540), (300, 80), "再抽一次", again_calls, ACCENT, extra=again_extra),
        back_button(back_calls, back_extra, "返回"),
    ])


def topic_scene_name(i):
    return f"S2_Topic_{i + 1}"


def topic_menu_scene(bank):
    """One button per topic with its question count, four columns, and the way back."""
    items = [title("主題練習", 600)]
    shown = [(i, topic) for i, topic in enumerate(TOPICS) if any(q["topic"] == topic for q in bank)]
    for place, (i, topic) in enumerate(shown):
        col, row = place % 4, place // 4
        calls, extra = loader(topic_scene_name(i))
        count = sum(q["topic"] == topic for q in bank)
        items.append(text_button(f"To_{topic_scene_name(i)}", (170 + col * 313, 132 + row * 72), (298, 60),
                                 f"{topic}（{count}）", calls, extra=extra, text_size=22))
    calls, extra = loader("S1_Stage1")
    items.append(text_button("Back", (1130, BOTTOM_Y), (200, 64), "返回關卡", calls, extra=extra, **SECONDARY_LOOK))
    return kit.canvas(items)


MENU = [
    ("S2_Panel_Topics", f"主題練習（{len(TOPICS)} 個主題）"),
    ("S2_Stage1", "綜合測驗（70 題）"),
    ("S2_Panel_Mix", "進階挑戰（67 題）"),
    ("S2_Panel_Entry", "借貸與分錄（33 題）"),
    ("S2_Panel_Basic", "會計要素（30 題）"),
    ("S2_Panel_Count", "自我練習計數"),
    ("S2_Panel_Timer", "限時搶答"),
    ("Dev_Nrand", "隨機先答"),
]


def menu_scene():
    items = [title("題板測驗（開發者選單）", 1000)]
    for i, (scene, text) in enumerate(MENU):
        col, row = i % 2, i // 2
        calls, extra = loader(scene)
        items.append(text_button(f"To_{scene}", (340 + col * 600, 170 + row * 110), (540, 84), text, calls, extra=extra))
    calls, extra = loader("S1_Stage1")
    items.append(text_button("To_S1_Stage1", (1130, BOTTOM_Y), (200, 64), "關卡選擇", calls, extra=extra, **SECONDARY_LOOK))
    return kit.canvas(items)


# --- main ----------------------------------------------------------------------------------
def main():
    resources = resources_dir()
    measure = Measure()
    try:
        bank = read_bank(resources / "ExcelData" / "QuestionBank.csv", measure)
        scenes = {}
        for scene, cls, count, topics, seconds in QUIZZES:
            if count > PANEL_FIELDS[cls]:
                raise BankError(f"{scene}: {cls} has only {PANEL_FIELDS[cls]} panel fields")
            scenes[scene] = quiz_scene(cls, pick(bank, topics, count, scene), seconds)
        for i, topic in enumerate(TOPICS):
            chosen = [q for q in bank if q["topic"] == topic]
            if not chosen:
                continue  # a bank without this topic has no quiz for it
            if not 2 <= len(chosen) <= TOPIC_PANELS:
                raise BankError(f"topic {topic} has {len(chosen)} questions; its quiz holds 2 to {TOPIC_PANELS}")
            scenes[topic_scene_name(i)] = quiz_scene("TopicQuiz", chosen, TOPIC_SECONDS, topic)
        scenes["S2_Panel_Topics"] = topic_menu_scene(bank)
    except BankError as e:
        sys.exit(f"make_panel_scenes: {e}")
    scenes.update({"S2_Panel_Count": count_scene(), "S2_Panel_Timer": timer_scene(),
                   "Dev_Nrand": nrand_scene(), "Dev_PanelMenu": menu_scene()})
    write_scenes(resources, scenes)
    print(f"make_panel_scenes: {len(bank)} questions, wrote {', '.join(scenes)}")


if __name__ == "__main__":
    main()
