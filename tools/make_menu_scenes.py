#!/usr/bin/env python3
"""Writes the two pages that the main menu opens beside the stages:

  S0_Settings  設定: the settings page (the same one as in every stage's pause menu); 返回 and
               Escape go back to the main menu
  S0_Help      說明: how every mode plays, the time limits, the hearts and coins, the shop and
               the keys
  S0_Help2     說明 (second page): the feedback, the review, the records, the further modes,
               the words and the bookkeeping assumptions the game uses
  S0_Help3     說明 (third page): the accounting cycle's page and each of its tasks
  S0_Help4     說明 (fourth page): the accounting cycle's further tasks (試算表, 結帳, 報表, T字帳, 術科模擬)

Rerun after changing the layout:  python3 tools/make_menu_scenes.py [RESOURCES_DIR]
"""
from scene_kit import (BACKGROUND, BODY, MUTED, PANEL, PRIMARY, RADIUS, SECONDARY_LOOK, Kit, call, label, resources_dir,
                       write_scenes)

kit = Kit()
obj, image = kit.obj, kit.image


def to_menu(text="返回"):
    """A closer for the settings page: back to the main menu."""
    return text, [call("", "SceneLoader", "Load")], [{"class": "SceneLoader", "scene_name": "S0_Menu"}]


def settings_scene():
    page = kit.settings_page("Canvas/Settings", to_menu())
    page["components"][0]["colour"] = BACKGROUND  # a page of its own, not a shade over a stage
    # From the main menu's settings (not a stage's pause menu, which would leave the stage):
    # the class and the students of this computer.
    page["children"].append(kit.text_button("Class", (930, 542), (220, 64), "班級・換人", [call("", "SceneLoader", "Load")],
                                            extra=[{"class": "SceneLoader", "scene_name": "S0_Class"}],
                                            **dict(SECONDARY_LOOK, text_size=30)))
    return kit.canvas([page])


HOW_TO = [
    ("第一關 分類", "看卡片上的科目，選它屬於資產、負債、權益、收入或費用；答錯可再選，答對十題過關。"),
    ("第二關 借貸", "看科目是增加還是減少，選要記在借方或貸方；答對十題過關。"),
    ("第三關 分錄", "把每列的科目放到同一列的借方或貸方格子：拖曳，或先點科目再點格子；做完十題過關。"),
    ("限時測驗", "綜合測驗、借貸與分錄、會計要素、進階挑戰：每題四個選項，答滿二十題過關。"),
    ("作答時間", "第一、二關 20 秒，第三關 30／45 秒，測驗 10 秒；「設定」可改 1.5 倍、2 倍或不限時。"),
    ("愛心與金幣", "答對得一枚金幣；答錯或時間到扣一顆心，扣到第四次就遊戲結束。"),
    ("金幣商店", "在關卡選擇按「金幣商店」，用 － ＋ 選金額（0 到你有的金幣），付款後可看借貸法則小抄。"),
]

# The second page: what the game does after an answer, and what it takes for granted.
LEARNING = [
    ("答題回饋", "下方提示條說明上一題：✓ 答對、× 答錯或 × 時間到與理由；題目還在時只說哪裡不對。設定可開「看完解析再繼續」。"),
    ("結果", "過關或遊戲結束時列出答對、答錯、時間到、正確率、用時、最後一題與每一個錯題（可捲動）；可再玩一次、下一關或今日複習。"),
    ("今日複習", "關卡選擇的「今日複習」出今天到期的題目，最難的先出；答錯的連續答對兩次就不再出現；記錄存在本機，下次開啟仍在。"),
    ("學習紀錄", "看各類科目的熟練度，以及每天作答的題數和正確率；關卡上的 ★ 表示已過關，旁邊是最佳正確率。"),
    ("更多練習", "主題練習：依題庫主題各練二十題。自己做分錄：自己選科目、輸入金額。模擬考：80 題、100 分鐘，60 分及格。會計循環見下一頁。"),
    ("用語", "收入、費用就是 IFRS 所稱的「收益」、「費損」；資產、負債、權益、收入、費用五類，借貸法則見金幣商店的小抄。"),
    ("假設", "進銷貨採定期盤存制（平時記進貨、銷貨收入）；預付與預收款項採先實後虛（先記資產或負債，期末再調整）。"),
]

# The third page: the accounting cycle.
CYCLE = [
    ("會計循環", "「更多練習」→「會計循環」：選案例（服務業、買賣業各六個）與計時（不限時正計時，或限時 30、60 分鐘）；不扣愛心。"),
    ("過帳", "把左邊目前這一行拖到右邊它的帳戶（或先點這一行再點帳戶），在新的一列填借方或貸方金額與餘額，按「確定」。"),
    ("過帳的檢查", "帳戶錯了，這一行退回重放；記錯邊、金額或餘額錯了，在那一格標 ×，並說明科目的借貸法則與餘額的算法。"),
    ("調整", "期末資料逐筆寫成調整分錄：選一列的科目格、點右邊的科目，填借方或貸方金額；錯處標 ×，附帳上餘額與差額的算法；分錄對了再填過帳後的餘額。"),
    ("工作底稿", "試算表兩欄已填好；逐列填調整、調整後試算、損益表、資產負債表，最後是合計、本期損益與總計。"),
    ("輸入", "點格子或按 Tab 選格，用數字鍵或下方數字鍵盤輸入，空白即 0；在選好的格子按 Enter，或按「確定」送出。"),
    ("紀錄與錯題", "每一格的答案都記入學習紀錄；答錯的格子會在「今日複習」以四個數字選一個的方式再出現。"),
    ("假設", "買賣業採定期盤存制，期末以調整分錄把期初存貨、進貨轉入銷貨成本，再把期末存貨與進貨的減項轉出。"),
]

# The fourth page: the accounting cycle's further tasks.
CYCLE_MORE = [
    ("試算表", "右邊打開這一列科目的分類帳；把它的餘額填入借方或貸方，最後一列填兩欄的合計，逐列按「確定」。"),
    ("找錯", "試算表編好後，每題在一筆分錄的過帳裡藏一個錯：移位、換位、只過一方、借貸方向錯、整筆漏過或重複過帳。"),
    ("找錯的作答", "點出餘額有錯的科目（右邊科目或試算表那一列），選「能發現」或「無法發現」，再在那一列填改正後的金額。"),
    ("線索", "試算表不平衡時看差額：可被 9 整除多半是移位或換位，是金額的兩倍多半是記錯邊；整筆漏過或重複過帳時試算表仍然平衡，是試算表無法發現的錯誤。"),
    ("結帳", "和調整一樣逐筆寫結帳分錄再過帳：收入類科目借記、費用類科目貸記，轉入本期損益；本期損益與業主往來再結轉業主資本。記錯邊時說明結帳的借貸法則。"),
    ("報表", "依序填損益表（買賣業用多站式）、業主權益變動表與資產負債表：格式已印好，逐段填金額，減項不打括號；填錯的格子附上金額的算法。"),
    ("T字帳", "「過帳」可選 1級 T字帳或 2級 三欄式：T字帳借方記左邊、貸方記右邊，下面填過帳後的餘額；檢查與紀錄和三欄式相同。"),
    ("術科模擬", "一個案例依序作答分錄到報表七項，限時 120 分鐘；分錄輸入科目代號與借貸金額；交卷才逐項計點，再逐格看正確數字與原因；中途離開會保留。"),
]

# The same keys on every screen; each line is what the keys do wherever they appear.
KEYS = [("1–5／A–D", "選答案（依序）"), ("← →", "借方／貸方；換頁"), ("Tab", "移動焦點框"),
        ("Enter／空白", "按焦點或「下一題」"), ("Esc", "關閉視窗；離開前先問"), ("P", "暫停"), ("F11", "全螢幕")]


def how_to_rows(items, heading, text, step=76):
    """A heading and its text per item, `step` px apart from y 162; heading and text are (x, width)."""
    rows = []
    for i, (words, explanation) in enumerate(items):
        y = 162 + i * step
        rows.append(obj(f"Heading{i + 1}", (heading[0], y), (heading[1], step - 6), [label(words, 26, PRIMARY, 0)]))
        rows.append(obj(f"Text{i + 1}", (text[0], y), (text[1], step - 6), [label(explanation, 24, BODY, 0)]))
    return rows


def help_scene():
    rows = how_to_rows(HOW_TO, (125, 170), (506, 576))
    keys = [obj("KeysTitle", (1040, 160), (380, 50), [label("鍵盤", 30, PRIMARY, 0)])]
    for i, (key, words) in enumerate(KEYS):
        y = 215 + i * 52
        keys.append(obj(f"Key{i + 1}", (915, y), (150, 48), [label(key, 26, PRIMARY, 0, min_size=20)]))
        keys.append(obj(f"KeyText{i + 1}", (1118, y), (240, 48), [label(words, 24, BODY, 0, min_size=18)]))
    back_calls, back_extra = [call("", "SceneLoader", "Load")], [{"class": "SceneLoader", "scene_name": "S0_Menu"},
                                                                 kit.keys("Escape")]
    more_calls, more_extra = [call("", "SceneLoader", "Load")], [{"class": "SceneLoader", "scene_name": "S0_Help2"}]
    return kit.canvas([
        obj("Title", (640, 62), (600, 70), [label("說明", 48, PRIMARY)]),
        kit.text_button("More", (1130, 62), (200, 60), "下一頁", more_calls, extra=more_extra, **SECONDARY_LOOK),
        obj("Face", (420, 406), (780, 560), [image(PANEL, RADIUS)]),
        obj("KeysFace", (1040, 406), (420, 560), [image(PANEL, RADIUS)]),
        *rows,
        *keys,
        obj("Note", (1040, 596), (380, 40), [label("滑鼠與觸控也都能用", 24, MUTED)]),
        kit.text_button("Back", (1040, 650), (240, 60), "返回", back_calls, extra=back_extra, **SECONDARY_LOOK),
    ])


def learning_help_scene():
    rows = how_to_rows(LEARNING, (135, 190), (700, 920))
    back_calls, back_extra = [call("", "SceneLoader", "Load")], [{"class": "SceneLoader", "scene_name": "S0_Help"},
                                                                 kit.keys("Escape")]
    more_calls, more_extra = [call("", "SceneLoader", "Load")], [{"class": "SceneLoader", "scene_name": "S0_Help3"}]
    return kit.canvas([
        obj("Title", (640, 62), (600, 70), [label("說明：學習與記錄", 48, PRIMARY)]),
        obj("Face", (640, 406), (1220, 560), [image(PANEL, RADIUS)]),
        *rows,
        kit.text_button("Back", (150, 62), (200, 60), "上一頁", back_calls, extra=back_extra, **SECONDARY_LOOK),
        kit.text_button("More", (1130, 62), (200, 60), "下一頁", more_calls, extra=more_extra, **SECONDARY_LOOK),
    ])


def cycle_help_scene():
    rows = how_to_rows(CYCLE, (135, 190), (700, 920), step=66)
    back_calls, back_extra = [call("", "SceneLoader", "Load")], [{"class": "SceneLoader", "scene_name": "S0_Help2"},
                                                                 kit.keys("Escape")]
    more_calls, more_extra = [call("", "SceneLoader", "Load")], [{"class": "SceneLoader", "scene_name": "S0_Help4"}]
    return kit.canvas([
        obj("Title", (640, 62), (700, 70), [label("說明：會計循環", 48, PRIMARY)]),
        obj("Face", (640, 406), (1220, 560), [image(PANEL, RADIUS)]),
        *rows,
        kit.text_button("Back", (150, 62), (200, 60), "上一頁", back_calls, extra=back_extra, **SECONDARY_LOOK),
        kit.text_button("More", (1130, 62), (200, 60), "下一頁", more_calls, extra=more_extra, **SECONDARY_LOOK),
    ])


def cycle_more_help_scene():
    rows = how_to_rows(CYCLE_MORE, (135, 190), (700, 920), step=66)
    back_calls, back_extra = [call("", "SceneLoader", "Load")], [{"class": "SceneLoader", "scene_name": "S0_Help3"},
                                                                 kit.keys("Escape")]
    return kit.canvas([
        obj("Title", (640, 62), (700, 70), [label("說明：會計循環（續）", 48, PRIMARY)]),
        obj("Face", (640, 406), (1220, 560), [image(PANEL, RADIUS)]),
        *rows,
        kit.text_button("Back", (1130, 62), (200, 60), "上一頁", back_calls, extra=back_extra, **SECONDARY_LOOK),
    ])


SCENES = {"S0_Settings": settings_scene, "S0_Help": help_scene, "S0_Help2": learning_help_scene,
          "S0_Help3": cycle_help_scene, "S0_Help4": cycle_more_help_scene}


def main():
    for path in write_scenes(resources_dir(), {name: make() for name, make in SCENES.items()}):
        print(f"wrote {path}")


if __name__ == "__main__":
    main()
