#!/usr/bin/env python3
"""The card pictures break an account's name between its words, never inside one."""
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import make_cards  # noqa: E402

CASES = {
    "水電瓦斯費": ["水電", "瓦斯費"],
    "存出保證金": ["存出", "保證金"],
    "存入保證金": ["存入", "保證金"],
    "應付所得稅": ["應付", "所得稅"],
    "代扣所得稅": ["代扣", "所得稅"],
    "應付營業稅": ["應付", "營業稅"],
    "應付公司債": ["應付", "公司債"],
    "其他應付款": ["其他", "應付款"],
    "其他應收款": ["其他", "應收款"],
    "預付保險費": ["預付", "保險費"],
    "處分投資損失": ["處分投資", "損失"],
    "處分投資利益": ["處分投資", "利益"],
    "法定盈餘公積": ["法定盈餘", "公積"],
    "特別盈餘公積": ["特別盈餘", "公積"],
    "手續費收入": ["手續費", "收入"],
}


class CardBreaks(unittest.TestCase):
    def test_two_line_names_break_between_words(self):
        for name, lines in CASES.items():
            with self.subTest(name=name):
                self.assertEqual(make_cards.split_name(name, 2), lines)

    def test_a_dash_still_comes_first_and_one_line_stays_whole(self):
        self.assertEqual(make_cards.split_name("備抵損失－應收帳款", 2), ["備抵損失－", "應收帳款"])
        self.assertEqual(make_cards.split_name("現金", 1), ["現金"])

    def test_three_lines_also_break_between_words(self):
        self.assertEqual(make_cards.split_name("應付公司債折價", 3), ["應付", "公司債", "折價"])


if __name__ == "__main__":
    unittest.main()
