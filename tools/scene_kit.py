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
ACCENT = "#E07A1F"
SECONDARY = "#DCE6F0"       # the quiet buttons (back, leave) beside the primary ones
RIGHT = "#2E8B57"
WRONG = "#C0392B"
BODY = "#1E1E1E"
RADIUS = 18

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
            self.text_button("Back", (300, 48), (140, 60), "返回",
                             [call("Canvas/Back", "SceneScriptManager", "SwitchScene")],
                             extra=[{"class": "SceneScriptManager", "SceneName": 3}], **back_look),
            self.obj("Timer", (640, 48), (230, 64), [self.image(PANEL, RADIUS)], [
                self.obj("Caption", (590, 48), (100, 60), [label("倒數", 28, ACCENT)]),
                self.obj("Label", (672, 48), (80, 60), [label(str(seconds), 40, PRIMARY)]),
                self.obj("Unit", (725, 48), (40, 60), [label("秒", 28, ACCENT)]),
            ]),
            self.health_meter("HPPoint", (1140, 48)),
        ]

    def stage_countdown(self, seconds=None):
        """Object "Quiz" with the countdown; without seconds it keeps the countdown's own length."""
        countdown = {"class": "CountDownTime", "HPPointScript": "Canvas/HP"}
        if seconds is not None:
            countdown["SecCountDown"] = seconds
        countdown.update({"AnsTime": "Canvas/Timer/Label", "MorvANE": "Canvas/TimeUpPanel"})
        return self.obj("Quiz", (640, 360), None, [countdown])

    def answer_sounds(self):
        return self.obj("Sounds", (640, 360), None, [], [
            self.obj("Yes", (640, 360), None, [{"class": "AudioSource", "clip": "audio/right"}]),
            self.obj("No", (640, 360), None, [{"class": "AudioSource", "clip": "audio/wrong"}]),
        ])

    def press_guard(self):
        """A clear object over the whole canvas that takes every press while its parent shows."""
        return self.obj("Guard", (640, 360), (1280, 720), [self.image("#00000000", raycast=True)])

    def stage_time_up(self, y, cls, caption):
        """The hidden notice "TimeUpPanel" that the class cls shows when time runs out; while it
        shows, no press reaches the stage."""
        return self.obj("TimeUpPanel", (640, y), (620, 230),
                        [self.image(WRONG, RADIUS, True), {"class": cls, "Morvane": "Canvas/TimeUpPanel"}], [
            self.press_guard(),
            self.obj("Text", (640, y - 35), (600, 80), [label("時間到！", 60, WHITE)]),
            self.obj("Sub", (640, y + 45), (600, 50), [label(caption, 32, WHITE)]),
        ], active=False)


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
