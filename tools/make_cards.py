#!/usr/bin/env python3
"""Card pictures of the stage-1 tables: Lumeria/Level 1/N.png and Lumeria/Level 2/N.png.

One card per row of ExcelData/Stage1_Level1.csv and Stage1_Level2.csv, numbered by the row's
`no`: the account's name (`questiontitle`) in large Traditional Chinese type on a paper card.
The card never shows the classification or the sides: that is what the player answers.
Cards of numbers no longer in a table are removed. Rerun by hand or by the build:

    python3 tools/make_cards.py [RESOURCES_DIR]
"""
import csv
from itertools import combinations
import os
import subprocess
import sys

from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT = 420, 560          # the card on the canvas is drawn at this size
SCALE = 3                         # drawn large, then reduced, for smooth edges
PAPER = (255, 255, 255)
INK = (30, 30, 30)
PRIMARY = (31, 78, 121)
ACCENT = (168, 84, 0)        # white header text on it: 5.3:1
FAINT = (232, 226, 214)
LEVELS = [
    ("Stage1_Level1", "Level 1", "第一級", PRIMARY),
    ("Stage1_Level2", "Level 2", "第二級", ACCENT),
]


_FONTS = {}


def font_file(pattern):
    """The font file and face index of a fontconfig pattern (Noto Sans CJK TC)."""
    out = subprocess.run(["fc-match", "-f", "%{file}\n%{index}", pattern],
                         capture_output=True, text=True, check=True).stdout.split("\n")
    return out[0], int(out[1] or 0)


def font(size):
    if size not in _FONTS:
        if "file" not in _FONTS:
            _FONTS["file"] = font_file("Noto Sans CJK TC:bold")
        path, index = _FONTS["file"]
        _FONTS[size] = ImageFont.truetype(path, size * SCALE, index=index)
    return _FONTS[size]


def rows_of(table_file):
    with open(table_file, encoding="utf-8-sig", newline="") as f:
        return [(int(r["no"]), r["questiontitle"]) for r in csv.DictReader(f)]


# The words account names are made of, so a name breaks between words (水電|瓦斯費, never
# 水電瓦|斯費). Longest first wins; a character outside every word stands alone.
WORDS = sorted("""
租金 收入 支出 應收 應付 帳款 文具 用品 本期 損益 佣金 業主 資本 利息 費用 機器 設備 盤存 預付 預收
水電 瓦斯 辦公 其他 保險 手續費 銷貨 薪資 勞務 票據 銀行 借款 往來 存款 雜項 房屋 建築 運輸 貨款
待分配 股票 股利 折舊 職工 福利 退回 進貨 運費 折扣 成本 公司債 折價 溢價 長期 短期 備抵 損失 權利金
法定 盈餘 公積 庫藏 累計 攤銷 所得稅 普通股 特別股 特別 股本 保留 預期 信用 減損 處分 投資 利益 收益
折讓 存出 存入 保證金 不動產 廠房 透支 代扣 營業稅 留抵 稅額 兌換 退出 銷項 進項 現金 商品 存貨
土地 專利權 商譽 應付款 應收款 未分配 預付款
""".split(), key=len, reverse=True)


def words_of(name):
    words, i = [], 0
    while i < len(name):
        word = next((w for w in WORDS if name.startswith(w, i)), name[i])
        words.append(word)
        i += len(word)
    return words


def split_name(name, count):
    """The name in `count` lines between words, as even as they go; a dash or 、 first."""
    if count == 1:
        return [name]
    for mark in "－-、":
        at = name.find(mark)
        if count == 2 and 0 < at < len(name) - 1:
            return [name[:at + 1], name[at + 1:]]
    words = words_of(name)
    best = None
    for cuts in combinations(range(1, len(words)), count - 1):
        bounds = (0, *cuts, len(words))
        lines = ["".join(words[a:b]) for a, b in zip(bounds, bounds[1:])]
        # The longest line as short as it goes; of equals, the longer line first.
        key = (max(map(len, lines)), [-len(line) for line in lines])
        if best is None or key < best[0]:
            best = (key, lines)
    return best[1] if best else [name]


def name_layout(draw, name, box_width, box_height):
    """The largest type (104 px down to 40) and fewest lines at which the name fits the box."""
    for size in range(104, 39, -4):
        f = font(size)
        # A name with a dash breaks only at its dash.
        for count in ((1, 2) if any(m in name for m in "－-、") else (1, 2, 3)):
            lines = split_name(name, count)
            fits_across = max(draw.textlength(line, font=f) for line in lines) <= box_width
            if fits_across and len(lines) * size * SCALE * 1.25 <= box_height:
                return f, lines, size
    return font(40), split_name(name, 3), 40


def draw_card(name, level_label, colour):
    w, h = WIDTH * SCALE, HEIGHT * SCALE
    card = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    d = ImageDraw.Draw(card)
    r = 28 * SCALE
    d.rounded_rectangle((0, 0, w - 1, h - 1), radius=r, fill=colour)
    inset = 14 * SCALE
    d.rounded_rectangle((inset, inset, w - 1 - inset, h - 1 - inset), radius=r - inset // 2, fill=PAPER)

    # The header: which deck this is, and what the card asks about.
    band_top, band_bottom = inset, inset + 84 * SCALE
    d.rounded_rectangle((inset, band_top, w - 1 - inset, band_bottom), radius=r - inset // 2, fill=colour)
    d.rectangle((inset, band_bottom - r, w - 1 - inset, band_bottom), fill=colour)
    d.text((w / 2, (band_top + band_bottom) / 2), "會計科目  " + level_label, font=font(32),
           fill=PAPER, anchor="mm")

    # A faint ledger T under the name, the shape every account is kept in.
    t_top = h - 150 * SCALE
    d.line((60 * SCALE, t_top, w - 60 * SCALE, t_top), fill=FAINT, width=6 * SCALE)
    d.line((w / 2, t_top, w / 2, h - 48 * SCALE), fill=FAINT, width=6 * SCALE)

    box_w, box_h = w - 2 * 48 * SCALE, t_top - band_bottom - 40 * SCALE
    f, lines, size = name_layout(d, name, box_w, box_h)
    line_h = size * SCALE * 1.25
    centre_y = (band_bottom + t_top) / 2
    first_y = centre_y - line_h * (len(lines) - 1) / 2
    for i, line in enumerate(lines):
        d.text((w / 2, first_y + i * line_h), line, font=f, fill=INK, anchor="mm")
    return card.resize((WIDTH, HEIGHT), Image.LANCZOS)


def make_level(resources, table, folder, level_label, colour):
    rows = rows_of(os.path.join(resources, "ExcelData", table + ".csv"))
    out_dir = os.path.join(resources, "Lumeria", folder)
    os.makedirs(out_dir, exist_ok=True)
    wanted = set()
    for no, name in rows:
        file = os.path.join(out_dir, f"{no}.png")
        draw_card(name, level_label, colour).save(file, optimize=True)
        wanted.add(f"{no}.png")
    for stale in os.listdir(out_dir):
        if stale.endswith(".png") and stale[:-4].isdigit() and stale not in wanted:
            os.remove(os.path.join(out_dir, stale))
    print(f"{folder}: {len(rows)} cards")


def main():
    resources = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    for table, folder, label, colour in LEVELS:
        make_level(resources, table, folder, label, colour)


if __name__ == "__main__":
    main()
