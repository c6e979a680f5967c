#!/usr/bin/env python3
"""Writes the four card-quiz stage scenes:

  S2_Stage1_1, S2_Stage1_2  stage 1, classification: the card and five answer buttons
                            資產 負債 權益 收入 費用 (each button's child "Text" is its answer)
  S2_Stage2_1, S2_Stage2_2  stage 2, direction: the card, the sign of the drawn change
                            (`higher` 增加 / `lower` 減少), the buttons "Left" 借方 and "Right" 貸方
                            at Canvas/Question/AnswerBar/AnswerButton/, the coin shown on a right
                            answer

Every stage has the coin counter at the top left, the countdown at the top centre with its
time-up panel, the health meter at the top right, and the right and wrong sounds.

Rerun after changing the layout:  python3 tools/make_card_scenes.py [RESOURCES_DIR]
"""
from scene_kit import (ACCENT, BODY, PANEL, PRIMARY, MUTED, SECONDARY_LOOK, WHITE, Kit, call, label,
                       resources_dir, write_scenes)

SECONDS = 20                      # the countdown's own length: the scenes leave it unset

CARD = (380, 416)                 # centre of the card picture
CARD_SIZE = (330, 440)            # the card pictures are 420 x 560, drawn at 3:4
RIGHT_COLUMN = 890                # centre of the answer side
CLASSIFICATIONS = [("Asset", "資產"), ("Liability", "負債"), ("Equity", "權益"),
                   ("Revenue", "收入"), ("Expense", "費用")]

kit = Kit()
obj, image = kit.obj, kit.image


def caption(text):
    return [
        obj("StageTitle", (640, 122), (820, 44), [label(text, 30, ACCENT)]),
        obj("Progress", (1130, 122), (240, 44), [label("答對 0 / 10", 30, PRIMARY, 2),
                                                 {"class": "ProgressLabel", "counted": "Canvas/Question",
                                                  "label": "Canvas/Progress"}]),
    ]


def card():
    # The label names the account on a card that has no picture (a teacher's own table).
    return obj("QuestionTitleImg", CARD, CARD_SIZE, [], [
        obj("Image", CARD, CARD_SIZE, [image(PANEL), label("", 56, BODY, min_size=28)]),
    ])


def answer_button(name, text, position, size, text_size, answer_class, fields, keys):
    return kit.text_button(name, position, size, text, [call("", answer_class, "ButtonCheckAnswer")],
                           text_size=text_size, extra=[dict({"class": answer_class}, **fields), kit.keys(*keys)])


def shared_fields():
    return {"YesAudio": "Canvas/Sounds/Yes", "NoAudio": "Canvas/Sounds/No",
            "HPPointScript": "Canvas/HP", "CountDownTimeScript": "Canvas/Quiz"}


def classification_question(level):
    controller = f"QuestionDataControllerS1L{level}_01"
    fields = dict({f"{controller}Script": "Canvas/Question"}, **shared_fields())
    buttons = [answer_button(name, text, (RIGHT_COLUMN, 270 + 86 * i), (380, 72), 38,
                             f"S1L{level}AnswerButton", fields, [str(i + 1)])
               for i, (name, text) in enumerate(CLASSIFICATIONS)]
    return obj("Question", (640, 400), None, [{"class": controller, "HPPointScript": "Canvas/HP"}], [
        card(),
        obj("Prompt", (RIGHT_COLUMN, 196), (520, 56), [label("這個會計科目屬於哪一類？", 32, BODY)]),
        obj("AnswerBar", (RIGHT_COLUMN, 440), None, [], [obj("AnswerButton", (RIGHT_COLUMN, 440), None, [], buttons)]),
    ])


def sign(name, text, colour):
    # A white sign ringed in its colour, so it never looks like one of the blue buttons.
    return obj(name, (RIGHT_COLUMN, 300), (340, 120), [image(colour, 22)], [
        obj("Face", (RIGHT_COLUMN, 300), (324, 104), [image(PANEL, 16)]),
        obj("Text", (RIGHT_COLUMN, 300), (324, 104), [label(text, 60, colour)]),
    ], active=False)


def direction_question(level):
    controller = f"QuestionDataControllerS2L{level}_01"
    base = "Canvas/Question/AnswerBar/AnswerButton"
    side = {"Left": ("借方", 760, "Right", ["Left", "1"]), "Right": ("貸方", 1020, "Left", ["Right", "2"])}
    buttons = []
    for name, (text, x, other, keys) in side.items():
        fields = dict({f"{controller}Script": "Canvas/Question", "CoinAnimationObject": "Canvas/CoinEffect",
                       "TheOtherButtom": f"{base}/{other}"}, **shared_fields())
        buttons.append(answer_button(name, text, (x, 540), (230, 110), 40, f"S2L{level}AnswerButton", fields, keys))
    return obj("Question", (640, 400), None, [{"class": controller, "higher": "Canvas/Question/Higher",
                                               "lower": "Canvas/Question/Lower"}], [
        card(),
        obj("Prompt", (RIGHT_COLUMN, 196), (520, 50), [label("這個科目的變動是", 32, BODY)]),
        sign("Higher", "▲ 增加", ACCENT),
        sign("Lower", "▼ 減少", PRIMARY),
        obj("Ask", (RIGHT_COLUMN, 414), (520, 50), [label("要記在借方還是貸方？", 32, BODY)]),
        obj("AnswerBar", (RIGHT_COLUMN, 540), None, [], [obj("AnswerButton", (RIGHT_COLUMN, 540), None, [], buttons)]),
        obj("Hint", (RIGHT_COLUMN, 640), (520, 40), [label("借方在左，貸方在右", 26, MUTED)]),
    ])


def coin_effect():
    # The answer button puts the coin on itself; CoinFlight lifts it clear of the button's word
    # at once and flies it to the coin counter. No pointer target, so it never takes a press.
    return obj("CoinEffect", (60, 122), (56, 56), [image(PANEL, sprite="ui/coin"), {"class": "MoneyMove"},
                                                   {"class": "CoinFlight", "Target": [60, 48, 0], "Frames": 18}], [
        obj("Plus", (126, 122), (64, 44), [label("+1", 36, PRIMARY)]),
    ], active=False)


def scene(title, question, with_coin, form):
    children = [
        *kit.stage_top_bar(SECONDS, SECONDARY_LOOK),
        *caption(title),
        kit.stage_countdown(),
        question,
    ]
    if with_coin:
        children.append(coin_effect())
    children += [
        kit.answer_sounds(),
        kit.stage_time_up(400, "TimeUP", "扣一顆心，繼續作答"),
        kit.answer_feedback(form, (640, 686), (1240, 60)),
        kit.pause_overlay(),
    ]
    return kit.canvas(children)


SCENES = {
    "S2_Stage1_1": lambda: scene("第一關 會計科目分類　第1級：基礎科目", classification_question(1), False, "S1L1"),
    "S2_Stage1_2": lambda: scene("第一關 會計科目分類　第2級：進階與抵銷科目", classification_question(2), False, "S1L2"),
    "S2_Stage2_1": lambda: scene("第二關 借貸方向　第1級：基礎科目", direction_question(1), True, "S2L1"),
    "S2_Stage2_2": lambda: scene("第二關 借貸方向　第2級：進階與抵銷科目", direction_question(2), True, "S2L2"),
}


def main():
    for path in write_scenes(resources_dir(), {name: make() for name, make in SCENES.items()}):
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
