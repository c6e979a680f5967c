"""What the scene generators in this folder build with: the game's palette, scene objects
(objects, pictures, labels, buttons), the health meter, the pieces that the card and entry
stages share (top bar, countdown, answer sounds, time-up notice) and writing scenes to disk.
Each generator keeps its own layout; only what two of them would otherwise repeat lives here.

Scenes come in two forms. The stage scenes spell every field out; the panel-quiz scenes, with
their thousands of choice buttons, leave out what the loader assumes anyway (an empty list of
components or children, a picture that takes presses). Kit() builds the first form and
Kit(compact=True) the second; the pieces are the same in both.
"""
import json
import sys
from pathlib import Path

# The game's palette.
BACKGROUND = "#F5F1E8"
PANEL = "#FFFFFF"
WHITE = "#FFFFFF"           # text on a coloured button or notice
PRIMARY = "#1F4E79"
ACCENT = "#A85400"        # 4.7:1 on the page, 5.3:1 on white and under white text
SECONDARY = "#DCE6F0"       # the quiet buttons (back, leave) beside the primary ones
RIGHT = "#237A4B"         # 5.3:1 under white text
WRONG = "#C0392B"
RIGHT_TEXT = "#1E6E41"      # right-answer words and marks: 6.2:1 on white and under white text
BODY = "#1E1E1E"
RADIUS = 18
FEEDBACK_TEXT_LEFT = 170  # the feedback strip's words start right of its mark

# The two looks of a button: primary (text_button's default) and quiet.
MUTED = "#5F5A52"  # hints and captions
PRIMARY_LOOK = {"colour": PRIMARY, "text_colour": WHITE, "text_size": 36}
SECONDARY_LOOK = {"colour": SECONDARY, "text_colour": PRIMARY, "text_size": 32}


def label(text, size, colour=BODY, align=1, min_size=0):
    """A text label; with min_size its size shrinks (not below min_size) until the text fits its box."""
    component = {"class": "TextLabel", "text": text, "size": size, "colour": colour, "align": align}
    if min_size:
        component["min_size"] = min_size
    return component


def call(path, cls, routine):
    return {"path": path, "class": cls, "routine": routine}


def button(*calls):
    """The Button component: a press runs the calls in order."""
    return {"class": "Button", "calls": list(calls)}


class Kit:
    def __init__(self, compact=False):
        self.compact = compact

    def obj(self, name, position, size=None, components=(), children=(), tag=None, active=True):
        o = {"name": name, "position": list(position)}
        if size is not None:
            o["size"] = list(size)
        if tag is not None:
            o["tag"] = tag
        if not active:
            o["active"] = False
        for key, items in (("components", components), ("children", children)):
            if items or not self.compact:
                o[key] = list(items)
        return o

    def image(self, colour, radius=0, raycast=False, sprite=None):
        """A picture; it takes presses only when raycast is asked for."""
        c = {"class": "Image", "colour": colour, "corner_radius": radius}
        # Each form keeps the field order its scenes were first written with, so rerunning a
        # generator changes no committed scene.
        if not self.compact:
            c["raycast"] = raycast
        if sprite:
            c["sprite_path"] = sprite
        if self.compact and not raycast:
            c["raycast"] = False
        return c

    def text_button(self, name, position, size, text, calls, colour=PRIMARY, text_colour=WHITE, text_size=36,
                    extra=()):
        """A rounded button with its caption in a child "Text"; extra components follow the Button."""
        return self.obj(name, position, size, [self.image(colour, RADIUS, raycast=True), button(*calls), *extra],
                        [self.obj("Text", position, size, [label(text, text_size, text_colour)])])

    def health_meter(self, cls, position, order=(1, 2, 3, 4)):
        """Object "HP" with the four heart pictures H1..H4 (in the given order), full health showing."""
        hearts = [self.obj(f"H{n}", position, (240, 60), [self.image(WHITE, sprite=f"ui/hp{n}")], active=(n == 4))
                  for n in order]
        return self.obj("HP", position, (240, 60),
                        [{"class": cls, **{f"H{n}": f"Canvas/HP/H{n}" for n in (1, 2, 3, 4)}}], hearts)

    def canvas(self, children):
        return {"objects": [self.obj("Canvas", (640, 360), (1280, 720), [self.image(BACKGROUND)], children)]}

    # --- what the card and entry stages share ------------------------------------------------
    def stage_top_bar(self, seconds, back_look):
        """Coins at the top left, the back button, the countdown in the middle, health at the right."""
        return [
            self.obj("Coin", (50, 48), (64, 64), [self.image(WHITE, sprite="ui/coin")]),
            self.obj("Money", (150, 48), (120, 60), [label("0", 36, PRIMARY, 0),
                                                     {"class": "money_point", "money": "Canvas/Money"}]),
            self.pause_button((452, 48)),
            self.cheat_sheet_button((888, 48)),
            self.text_button("Back", (300, 48), (140, 60), "返回",
                             [call("Canvas/Back", "SceneScriptManager", "SwitchScene")],
                             extra=[{"class": "SceneScriptManager", "SceneName": 3}], **back_look),
            self.obj("Timer", (640, 48), (230, 64), [self.image(PANEL, RADIUS)], [
                self.obj("Caption", (590, 48), (100, 60), [label("倒數", 28, ACCENT)]),
                self.obj("Label", (672, 48), (124, 60), [label(str(seconds), 40, PRIMARY, min_size=30)]),
                self.obj("Unit", (725, 48), (40, 60), [label("秒", 28, PRIMARY)]),
            ]),
            self.health_meter("HPPoint", (1140, 48)),
        ]

    def stage_countdown(self, seconds=None):
        """Object "Quiz" with the countdown; without seconds it keeps the countdown's own length."""
        countdown = {"class": "CountDownTime", "HPPointScript": "Canvas/HP"}
        if seconds is not None:
            countdown["SecCountDown"] = seconds
        countdown.update({"AnsTime": "Canvas/Timer/Label", "MorvANE": "Canvas/TimeUpPanel", "AnsUnit": "Canvas/Timer/Unit",
                          "AnsCaption": "Canvas/Timer/Caption"})
        return self.obj("Quiz", (640, 360), None, [countdown])

    def answer_sounds(self):
        return self.obj("Sounds", (640, 360), None, [], [
            self.obj("Yes", (640, 360), None, [{"class": "AudioSource", "clip": "audio/right"}]),
            self.obj("No", (640, 360), None, [{"class": "AudioSource", "clip": "audio/wrong"}]),
        ])

    def celebration_stars(self, centre, count=12):
        """The pieces of a burst (Celebration): count stars stacked at centre, thrown out when it shows."""
        colours = [ACCENT, RIGHT_TEXT, PRIMARY]
        return [self.obj(f"Star{n}", centre, (48, 48), [label("★", 40, colours[n % 3])]) for n in range(count)]

    def notice_sound(self, clip):
        """The AudioSource that plays clip each time its object shows."""
        return {"class": "AudioSource", "clip": clip, "play_on_enable": True}

    def stage_time_up(self, y, cls, caption):
        """The hidden notice "TimeUpPanel" that the class cls shows when time runs out. It takes
        the presses on itself only: the stage goes on under it and the rest of it can be pressed."""
        return self.obj("TimeUpPanel", (640, y), (620, 230),
                        [self.image(WRONG, RADIUS, True), {"class": cls, "Morvane": "Canvas/TimeUpPanel"},
                         self.notice_sound("audio/timeup")], [
            self.obj("Text", (640, y - 35), (600, 80), [label("時間到！", 60, WHITE)]),
            self.obj("Sub", (640, y + 45), (600, 50), [label(caption, 32, WHITE)]),
        ], active=False)

    # --- what every stage adds: the answer feedback -----------------------------------------
    def answer_feedback(self, form, centre, size, pause=True):
        """Object "Feedback": the strip about the question just answered (AnswerFeedback). Its
        mark (✓ 答對 / × 答錯 / × 時間到) stands at its left end; beside it, a line that names the
        question and the answer, and the reason below it, at 20 px or more. Nothing in it takes
        a press, and each stage places it where it covers none of the stage's controls."""
        x, y = centre
        w, h = size
        left, top = x - w // 2, y - h // 2
        fields = {"class": "AnswerFeedback", "form": form}
        fields.update({"Mark": "Canvas/Feedback/Mark", "MarkText": "Canvas/Feedback/Mark/Text",
                       "Strip": "Canvas/Feedback/Strip", "Answer": "Canvas/Feedback/Strip/Answer",
                       "Reason": "Canvas/Feedback/Strip/Reason"})
        text_left, text_w = left + FEEDBACK_TEXT_LEFT, w - FEEDBACK_TEXT_LEFT - 16
        reason_h = h - 38
        answer = self.obj("Answer", (text_left + text_w // 2, top + 17), (text_w, 24),
                          [label("", 22, RIGHT_TEXT, 0, min_size=20)])
        reason = self.obj("Reason", (text_left + text_w // 2, top + 32 + reason_h // 2), (text_w, reason_h),
                          [label("", 20, BODY, 0)])
        strip = self.obj("Strip", centre, size, [self.image(PANEL, 14)], [answer, reason], active=False)
        mark_at = (left + 16 + 70, y)
        mark = self.obj("Mark", mark_at, (140, 40), [self.image(RIGHT_TEXT, 20)], [
            self.obj("Text", mark_at, (140, 40), [label("✓ 答對", 24, WHITE)])], active=False)
        fields.update(self.explain_fields(pause))
        return self.obj("Feedback", centre, None, [fields], [strip, mark, self.explain()])

    EXPLAIN_ROWS = 5

    def explain_fields(self, pause):
        base = "Canvas/Feedback/Explain"
        fields = {"Explain": base, "ExplainMark": f"{base}/Mark", "ExplainMarkText": f"{base}/Mark/Text",
                  "ExplainQuestion": f"{base}/Question", "ExplainPicture": f"{base}/Picture",
                  "ExplainChoices": [f"{base}/Choice{n}" for n in range(1, self.EXPLAIN_ROWS + 1)],
                  "ExplainReason": f"{base}/Reason"}
        if pause:
            fields["Pause"] = "Canvas/Pause"
        return fields

    def explain(self):
        """The hidden explanation that 看完解析再繼續 opens after an answer: the question with its
        mark, its choices (the right one ✓, the one chosen ×), the card's picture, the reason and
        繼續 (Enter, Space, and Escape, which closes the top dialog first). Its shade takes every press while it shows."""
        rows = [self.obj(f"Choice{n}", (640, 200 + 62 * (n - 1)), (920, 52), [self.image(SECONDARY, 12)], [
            self.obj("Text", (640, 200 + 62 * (n - 1)), (920, 52), [label("", 28, PRIMARY, min_size=20)])])
            for n in range(1, self.EXPLAIN_ROWS + 1)]
        return self.obj("Explain", (640, 360), (1280, 720), [self.image("#1E1E1ECC", raycast=True)], [
            self.obj("Face", (640, 370), (1040, 620), [self.image(PANEL, RADIUS)]),
            self.obj("Mark", (230, 124), (150, 44), [self.image(RIGHT_TEXT, 22)], [
                self.obj("Text", (230, 124), (150, 44), [label("✓ 答對", 26, WHITE)])]),
            self.obj("Question", (740, 124), (800, 84), [label("", 30, BODY, 0, min_size=22)]),
            self.obj("Picture", (300, 330), (180, 240), [self.image(WHITE)]),
            *rows,
            self.obj("Reason", (640, 536), (940, 110), [label("", 24, BODY, 0)]),
            self.text_button("Continue", (640, 636), (260, 64), "繼續",
                             [call("Canvas/Feedback", "AnswerFeedback", "Continue")],
                             extra=[self.keys("Enter", "Space", "Escape")]),
        ], active=False)

    # --- pause menu and settings page -------------------------------------------------------
    def keys(self, *names):
        """The KeyShortcut component: the keys that tap the object."""
        return {"class": "KeyShortcut", "keys": list(names)}

    def pause_button(self, position, size=(130, 60)):
        """The ⏸ 暫停 button (and the P key) that opens the stage's pause menu "Canvas/Pause"."""
        x, y = position
        bars = [self.obj(f"Bar{i}", (x - 54 + 11 * i, y), (7, 24), [self.image(PRIMARY, 2)]) for i in (1, 2)]
        return self.obj("PauseButton", position, size,
                        [self.image(SECONDARY, RADIUS, raycast=True), button(call("Canvas/Pause", "PauseMenu", "Pause")),
                         self.keys("P")],
                        bars + [self.obj("Text", (x + 14, y), (size[0] - 40, size[1]), [label("暫停", 30, PRIMARY)])])

    def settings_page(self, base, closer):
        """Object "Settings": the settings page at hierarchy path base, its shade taking every press.

        closer is the 關閉 / 返回 button's (text, calls, extra components)."""
        panel = "SettingsPanel"

        def act(routine):
            return [call(base, panel, routine)]

        def row_label(name, y, text, x=300, width=240):
            return self.obj(name, (x, y), (width, 48), [label(text, 30, BODY, 2)])

        def small(name, x, y, text, routine, width=96, look=PRIMARY_LOOK):
            return self.text_button(name, (x, y), (width, 48), text, act(routine),
                                    **dict(look, text_size=min(look["text_size"], 28)))

        def volume_row(prefix, y, words):
            return [
                row_label(f"{prefix}Caption", y, words),
                small(f"{prefix}Down", 520, y, "－", f"{prefix}Down"),
                self.obj(f"{prefix}Value", (650, y), (150, 48), [label("100 %", 32, PRIMARY)]),
                small(f"{prefix}Up", 780, y, "＋", f"{prefix}Up"),
                small(f"{prefix}Mute", 950, y, "靜音", f"{prefix}Mute", 180, SECONDARY_LOOK),
            ]

        def stepper_row(prefix, x, y, words, value):
            """A caption, － the value ＋: the daily goal and the review cap."""
            return [
                row_label(f"{prefix}Caption", y, words, x, 150),
                small(f"{prefix}Down", x + 126, y, "－", f"{prefix}Down", 72),
                self.obj(f"{prefix}Value", (x + 214, y), (104, 48), [label(value, 26, PRIMARY, min_size=20)]),
                small(f"{prefix}Up", x + 302, y, "＋", f"{prefix}Up", 72),
            ]

        timers = [("TimerStandard", "標準"), ("TimerOneAndHalf", "1.5 倍"), ("TimerDouble", "2 倍"), ("TimerOff", "不限時")]
        text, calls, extra = closer
        children = [
            self.obj("Face", (640, 350), (900, 668), [self.image(PANEL, RADIUS)]),
            self.obj("Title", (640, 54), (600, 48), [label("設定", 40, PRIMARY)]),
            *volume_row("Music", 110, "音樂音量"),
            *volume_row("Effects", 166, "音效音量"),
            row_label("TimerCaption", 222, "作答時間"),
            *[small(name, 530 + 145 * i, 222, words, name, 135, SECONDARY_LOOK) for i, (name, words) in enumerate(timers)],
            self.obj("TimerNote", (760, 262), (640, 26), [label("不限時：不會因時間到扣心，計分不變", 20, MUTED)]),
            row_label("ExplainCaption", 306, "作答解析"),
            small("Explain", 640, 306, "看完解析再繼續：關", "Explain", 400, SECONDARY_LOOK),
            self.obj("ExplainNote", (975, 306), (220, 50), [label("開：每題先看解析", 20, MUTED, 0)]),
            row_label("ScreenCaption", 362, "畫面"),
            small("Fullscreen", 565, 362, "全螢幕：關", "Fullscreen", 250, SECONDARY_LOOK),
            small("PortraitTurn", 880, 362, "直向螢幕：旋轉畫面", "PortraitTurn", 350, SECONDARY_LOOK),
            row_label("OpeningCaption", 418, "開場"),
            small("Opening", 565, 418, "片頭：每次播放", "Opening", 250, SECONDARY_LOOK),
            self.obj("OpeningNote", (880, 418), (350, 30), [label("略過：開啟遊戲時不播開場動畫", 20, MUTED)]),
            *stepper_row("Goal", 300, 474, "每日目標", "20 題"),
            *stepper_row("Cap", 690, 474, "複習上限", "30 題"),
            row_label("ResetCaption", 530, "進度"),
            small("Reset", 640, 530, "重設進度", "ResetProgress", 260, SECONDARY_LOOK),
            self.obj("Notice", (640, 572), (800, 30), [label("", 22, WRONG)]),
            self.text_button("Close", (640, 626), (240, 56), text, calls, extra=[*extra, self.keys("Escape")],
                             **dict(PRIMARY_LOOK, text_size=30)),
        ]
        fields = {"MusicValue": f"{base}/MusicValue", "MusicMute": f"{base}/MusicMute/Text",
                  "EffectsValue": f"{base}/EffectsValue", "EffectsMute": f"{base}/EffectsMute/Text",
                  **{name: f"{base}/{name}/Text" for name, _ in timers},
                  "Fullscreen": f"{base}/Fullscreen/Text", "PortraitTurn": f"{base}/PortraitTurn/Text",
                  "Opening": f"{base}/Opening/Text", "GoalValue": f"{base}/GoalValue", "CapValue": f"{base}/CapValue",
                  "Explain": f"{base}/Explain/Text",
                  "ResetCaption": f"{base}/Reset/Text",
                  "Notice": f"{base}/Notice"}
        return self.obj("Settings", (640, 360), (1280, 720),
                        [self.image("#1E1E1ECC", raycast=True), {"class": panel, **fields}], children)

    def leave_question(self, words):
        """The hidden question "LeaveQuestion" that Escape opens on a stage: words is its
        (question, note). 繼續這一關 is the default (Enter, Space) and Escape closes it too."""
        question, note = words

        def act(routine):
            return [call("Canvas/Pause", "PauseMenu", routine)]

        return self.obj("LeaveQuestion", (640, 360), (1280, 720), [self.image("#1E1E1ECC", raycast=True)], [
            self.obj("Face", (640, 360), (600, 300), [self.image(PANEL, RADIUS)]),
            self.obj("Title", (640, 272), (540, 64), [label(question, 44, PRIMARY)]),
            self.obj("Note", (640, 330), (540, 44), [label(note, 28, BODY)]),
            self.text_button("Stay", (510, 428), (240, 72), "繼續這一關", act("StayInStage"),
                             extra=[self.keys("Escape", "Enter", "Space")], **dict(PRIMARY_LOOK, text_size=32)),
            self.text_button("Leave", (770, 428), (240, 72), "離開", act("LeaveStage"), **SECONDARY_LOOK),
        ], active=False)

    # --- the 小抄 pages bought in the shop ----------------------------------------------------
    def cheat_sheet_button(self, position, size=(150, 60)):
        """The 小抄 button that opens the bought pages (Canvas/Pause/Sheets)."""
        return self.text_button("SheetsButton", position, size, "小抄",
                                [call(SHEETS, "CheatSheetViewer", "Open")], **dict(SECONDARY_LOOK, text_size=30))

    def cheat_sheet_viewer(self, base=None, tabs=3, lines=6):
        """Object "Sheets" (CheatSheetViewer): the bought pages over a shade, a tab each; it holds
        the stage's clock while open, and 關閉 or Escape closes it."""
        base = base or SHEETS
        panel = f"{base}/Panel"

        def act(routine):
            return [call(base, "CheatSheetViewer", routine)]

        tab_buttons = [self.text_button(f"Tab{n}", (430 + 210 * (n - 1), 176), (196, 56), "", act(f"Tab{n}"),
                                        **dict(SECONDARY_LOOK, text_size=26)) for n in range(1, tabs + 1)]
        rows = [self.obj(f"Line{n}", (640, 292 + 50 * (n - 1)), (880, 46), [label("", 26, BODY, 0, min_size=18)])
                for n in range(1, lines + 1)]
        children = [
            self.obj("Face", (640, 380), (960, 560), [self.image(PANEL, RADIUS)]),
            *tab_buttons,
            self.obj("Title", (640, 236), (880, 50), [label("", 34, PRIMARY)]),
            *rows,
            self.obj("Note", (640, 400), (880, 90), [label("", 28, BODY)]),
            self.text_button("Close", (640, 612), (220, 60), "關閉", act("Close"),
                             extra=[self.keys("Escape")], **dict(PRIMARY_LOOK, text_size=30)),
        ]
        fields = {"class": "CheatSheetViewer", "Panel": panel, "Tabs": [f"{panel}/Tab{n}" for n in range(1, tabs + 1)],
                  "Title": f"{panel}/Title", "Lines": [f"{panel}/Line{n}" for n in range(1, lines + 1)],
                  "Note": f"{panel}/Note"}
        return self.obj("Sheets", (640, 360), None, [fields], [
            self.obj("Panel", (640, 360), (1280, 720), [self.image("#1E1E1ECC", raycast=True)], children, active=False)])

    def pause_overlay(self, leave_words=("離開這一關？", "這一關的進度不會保留"), sheets=True):
        """Object "Pause": the pause menu (繼續, 設定, 回到關卡選擇) and the settings page in it,
        the question Escape asks before leaving the stage, and (with sheets) the 小抄 pages."""
        menu_path, settings_path = "Canvas/Pause/Menu", "Canvas/Pause/Menu/Settings"

        def act(routine):
            return [call("Canvas/Pause", "PauseMenu", routine)]

        settings = self.settings_page(settings_path, ("關閉", [call("", "PanelSwitch", "Hide")],
                                                      [{"class": "PanelSwitch", "Target": settings_path}]))
        settings["active"] = False
        menu = self.obj("Menu", (640, 360), (1280, 720), [self.image("#1E1E1ECC", raycast=True)], [
            self.obj("Face", (640, 360), (520, 440), [self.image(PANEL, RADIUS)]),
            self.obj("Title", (640, 200), (400, 64), [label("暫停中", 48, PRIMARY)]),
            self.obj("Note", (640, 252), (440, 36), [label("倒數已停止", 26, MUTED)]),
            self.text_button("Resume", (640, 330), (340, 72), "繼續", act("Resume"), extra=[self.keys("Escape", "P")]),
            self.text_button("OpenSettings", (640, 418), (340, 72), "設定", act("OpenSettings"), **SECONDARY_LOOK),
            self.text_button("Leave", (640, 506), (340, 72), "回到關卡選擇", act("Leave"), **SECONDARY_LOOK),
            settings,
        ], active=False)
        # The offer's keeper sits here, on an object that always shows, so that it wakes with the stage.
        return self.obj("Pause", (640, 360), None, [
            {"class": "PauseMenu", "Menu": menu_path, "Settings": settings_path,
             "LeaveQuestion": "Canvas/Pause/LeaveQuestion"},
            {"class": "FirstPlayOffer", "Offer": "Canvas/Pause/FirstPlay", "Pause": "Canvas/Pause"}],
            [menu, self.leave_question(leave_words), self.first_play_offer()] + ([self.cheat_sheet_viewer()] if sheets else []))

    def first_play_offer(self):
        """Object "FirstPlay": 「第一次玩？」, shown over a stage the first time one opens (once per
        save), with the 作答時間 choice and 看完解析再繼續 (the settings page's own rows) and 開始."""
        base = "Canvas/Pause/FirstPlay"
        panel = "SettingsPanel"

        def choose(name, x, y, words, width):
            return self.text_button(name, (x, y), (width, 64), words, [call(base, panel, name)],
                                    **dict(SECONDARY_LOOK, text_size=30))

        timers = [("TimerStandard", "標準"), ("TimerOneAndHalf", "1.5 倍"), ("TimerDouble", "2 倍"), ("TimerOff", "不限時")]
        fields = {**{name: f"{base}/{name}/Text" for name, _ in timers}, "Explain": f"{base}/Explain/Text"}
        return self.obj("FirstPlay", (640, 360), (1280, 720), [
            self.image("#1E1E1ECC", raycast=True), {"class": panel, **fields}], [
            self.obj("Face", (640, 360), (840, 470), [self.image(PANEL, RADIUS)]),
            self.obj("Title", (640, 172), (700, 60), [label("第一次玩？", 44, PRIMARY)]),
            self.obj("Sub", (640, 224), (760, 36), [label("先選好作答方式，之後也可以在「設定」裡更改。", 24, MUTED)]),
            self.obj("TimerCaption", (640, 276), (400, 40), [label("作答時間", 28, BODY)]),
            *[choose(name, 415 + 150 * i, 330, words, 135) for i, (name, words) in enumerate(timers)],
            choose("Explain", 640, 418, "看完解析再繼續：關", 400),
            self.obj("ExplainNote", (640, 468), (760, 34), [label("開：每答一題先看解析，按「繼續」再往下", 22, MUTED)]),
            self.text_button("Start", (640, 536), (260, 68), "開始", [call("Canvas/Pause", "FirstPlayOffer", "Start")],
                             extra=[self.keys("Enter", "Space", "Escape")]),
        ], active=False)


SHEETS = "Canvas/Pause/Sheets"


# --- writing -------------------------------------------------------------------------------
def resources_dir():
    """The resources folder named on the command line, else the one of this checkout."""
    return Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources"


def write_scenes(resources, scenes):
    """Writes each scene to resources/scenes/<name>.json and returns the paths it changed.

    A scene whose file already holds it is left alone, so the build sees nothing new to load.
    """
    scenes_dir = resources / "scenes"
    scenes_dir.mkdir(parents=True, exist_ok=True)
    changed = []
    for name, scene in scenes.items():
        text = json.dumps(scene, ensure_ascii=False, indent=1) + "\n"
        path = scenes_dir / f"{name}.json"
        if not path.exists() or path.read_text(encoding="utf-8") != text:
            path.write_text(text, encoding="utf-8")
            changed.append(path)
    return changed
