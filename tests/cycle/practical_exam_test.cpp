// 術科模擬 played through its scene on the first case: the plan's items and points under one
// 120-minute clock, a right and a wrong cell marked only at the hand-in, the score item by
// item, the history's rows (right, wrong, unanswered), the review with the core's figure and
// why, a miss back in 錯題重練, the paper kept across a kill, the hand-in whole or not at all
// on a disk that fails at any of its writes, the clock's limit and setting, and plans that
// cannot be used.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <tuple>

#include "cycle/practical_exam.h"
#include "cycle/practical_sheet.h"
#include "exam/exam_paper.h"
#include "host/failure.h"
#include "host/player_notice.h"
#include "learn/learning.h"
#include "host/host.h"
#include "host/save.h"
#include "support/game_fixture.h"
#include "support/write_hook.h"

namespace {

namespace practical = cycle::practical;

class PracticalTest : public test::GameTest {
protected:
    void SetUp() override { start(); }
    void start() {
        load("S6_Practical");
        frames(1);
    }
    PracticalExam& exam() { return component<PracticalExam>("Canvas/Exam"); }
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    void type(books::Money value) {
        for (char d : std::to_string(value)) control(std::string("key ") + d);
        frames(1);
    }
    void press(const std::string& path) {
        click(path);
        frames(1);
    }
    // The object of a sheet cell, as the sheet scrolls to the chosen row.
    std::string cell_path(int row, int column) {
        const int rows = static_cast<int>(exam().items()[static_cast<std::size_t>(exam().Item)].sheet.rows.size());
        const int top = std::clamp(exam().Row - 6, 0, std::max(0, rows - 12));
        return "Canvas/Sheet/Row" + std::to_string(row - top) + "/Cell" + std::to_string(column);
    }
    void fill(int row, int column, books::Money value) {
        press(cell_path(row, column));
        type(value);
    }
    const practical::Answer& answer(int item, int row) {
        return exam().items()[static_cast<std::size_t>(item)].sheet.rows[static_cast<std::size_t>(row)].answers.front();
    }
    // The answers of an item whose figure is not blank: what its points are shared among.
    int counted(int item) {
        int n = 0;
        for (const practical::Row& r : exam().items()[static_cast<std::size_t>(item)].sheet.rows)
            for (const practical::Answer& a : r.answers) n += a.expected != 0 ? 1 : 0;
        return n;
    }
    bool posted(const std::string& text) {
        const auto& all = host().notices().posted();
        return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }
};

TEST_F(PracticalTest, ThePlansItemsInThePracticalsOrderWithTheirPointsUnderOneClock) {
    ASSERT_EQ(exam().Items, 7);
    const char* tabs[] = {"分錄 15 分", "過帳 10 分", "試算表 10 分", "調整 15 分", "工作底稿 20 分", "結帳 10 分", "報表 20 分"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(text("Canvas/Tabs/Tab" + std::to_string(i) + "/Text"), tabs[i]);
    EXPECT_EQ(text("Canvas/Clock/Text"), "剩餘 120:00");
    EXPECT_EQ(text("Canvas/Sheet/Head0"), "科目代號");
    press("Canvas/Tabs/Tab1");
    EXPECT_EQ(text("Canvas/Sheet/Row0/Label"), "現金 借 300,000");
    EXPECT_EQ(text("Canvas/Sheet/Head0"), "借方餘額");
    EXPECT_EQ(text("Canvas/Context"), "第 1 筆　12/1　林晨光投資現金300,000元，開設設計工作室：過帳後「現金」的餘額");
    press("Canvas/NextItem");
    press("Canvas/NextItem");
    press("Canvas/NextItem");
    EXPECT_EQ(exam().Item, 4);
    EXPECT_EQ(text("Canvas/Sheet/Head9"), "資產負債表\n貸方");
    EXPECT_EQ(text("Canvas/Sheet/Row0/Cell0/Text"), "67,000") << "the worksheet's trial balance is given";
    EXPECT_EQ(exam().Column, 2);
    press("Canvas/Tabs/Tab6");
    EXPECT_EQ(text("Canvas/Sheet/Row0/Label"), "【損益表】");
    const practical::Sheet& statements = exam().items()[6].sheet;
    const auto first = std::find_if(statements.rows.begin(), statements.rows.end(), [](auto& r) { return !r.answers.empty(); });
    ASSERT_NE(first, statements.rows.end());
    EXPECT_EQ(first->answers[0].cell, "損益表#" + first->label) << "the 報表 task's own cell, for 錯題重練";
    EXPECT_EQ(exam().Row, static_cast<int>(first - statements.rows.begin())) << "the first figure is chosen";
}

// 分錄: the entries of the month, each row a code typed from the chart and its debit or credit.
// The rows name neither the account nor its side; the lines of an entry may be written in any
// order; a right entry, one with a wrong amount and one on the wrong sides are marked at the
// hand-in with the rule, recorded, and the miss comes back in 錯題重練.
TEST_F(PracticalTest, TheJournalIsWrittenByCodeAndAmountsAndMarkedByTheEntryWhateverTheLinesOrder) {
    ASSERT_EQ(exam().Item, 0);
    EXPECT_EQ(text("Canvas/Sheet/Head1"), "借方");
    EXPECT_EQ(text("Canvas/Sheet/Row0/Label"), "12/1 (1)");
    EXPECT_EQ(text("Canvas/Sheet/Row1/Label"), "") << "the second line names nothing";
    EXPECT_TRUE(text("Canvas/Context").starts_with("第 1 筆　12/1　林晨光投資現金300,000元，開設設計工作室：寫出這筆分錄\n科目代號：1 開頭：資產　2 開頭：負債"))
        << text("Canvas/Context");
    // The code narrows the chart as it is typed, and the row then shows the account it names.
    press(cell_path(0, 0));
    type(11);
    EXPECT_TRUE(text("Canvas/Context").ends_with("\n1101 現金　1102 銀行存款　1103 應收帳款　1104 用品盤存　1105 預付租金　1106 辦公設備　1107 累計折舊"))
        << text("Canvas/Context");
    control("key 0");
    type(1);
    EXPECT_EQ(text("Canvas/Sheet/Row0/Cell0/Text"), "1101") << "a code, not an amount";
    EXPECT_EQ(text("Canvas/Sheet/Row0/Label"), "12/1 (1)　現金");
    fill(0, 1, 300000);
    fill(1, 0, 3101), fill(1, 2, 300000);                          // entry 1 right
    fill(2, 0, 1102), fill(2, 2, 200000);                          // entry 2 on the wrong sides
    fill(3, 0, 1101), fill(3, 1, 200000);
    fill(6, 0, 2102), fill(6, 2, 100000);                          // entry 4 credits first, 現金 4,400
    fill(7, 0, 1106), fill(7, 1, 144000);
    fill(8, 0, 1101), fill(8, 2, 4400);
    press("Canvas/Pad/HandIn");
    press("Canvas/Confirm/Panel/Confirm");
    ASSERT_TRUE(exam().HandedIn);
    // Right: entry 1's four, entry 2's two codes, entry 4's three codes and two amounts; counted:
    // every line's code and amount, and the two amounts typed where entry 2 has a blank.
    const int journal = 1500 * 11 / (counted(0) + 2);
    EXPECT_EQ(exam().Score, journal);
    EXPECT_TRUE(text("Canvas/Result/Panel/Summary").find("\n分錄 " + ::exam::score_text(journal) + "/15　過帳 0/10") != std::string::npos)
        << text("Canvas/Result/Panel/Summary");
    const std::string h = control("history 400");
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#journal#1.現金#account\",\"question\":\"分錄 12/1 林晨光投資現金300,000元，開設設計工作室："
                     "借方 300,000 的科目\",\"given\":\"1101 現金\",\"expected\":\"1101 現金\",\"outcome\":\"right\""),
              std::string::npos) << h;
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#journal#4.辦公設備#debit\",\"question\":\"分錄 12/1 購入電腦及繪圖設備144,000元，付現44,000元，餘款下月支付："
                     "「辦公設備」的借方\",\"given\":\"144,000\",\"expected\":\"144,000\",\"outcome\":\"right\""),
              std::string::npos) << "matched by its code though written second: " << h;
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#journal#4.現金#credit\",\"question\":\"分錄 12/1 購入電腦及繪圖設備144,000元，付現44,000元，餘款下月支付："
                     "「現金」的貸方\",\"given\":\"4,400\",\"expected\":\"44,000\",\"outcome\":\"wrong\""),
              std::string::npos) << h;
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#journal#2.銀行存款#credit\",\"question\":\"分錄 12/1 將現金200,000元存入銀行："
                     "「銀行存款」的貸方\",\"given\":\"200,000\",\"expected\":\"\",\"outcome\":\"wrong\""),
              std::string::npos) << h;
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#journal#3.預付租金#account\",\"question\":\"分錄 12/1 預付12月至次年5月共六個月店面租金60,000元，開立支票支付："
                     "借方 60,000 的科目\",\"given\":\"\",\"expected\":\"1105 預付租金\",\"outcome\":\"unanswered\""),
              std::string::npos) << h;

    press("Canvas/Result/Panel/Review");
    EXPECT_EQ(exam().Item, 0);
    EXPECT_EQ(exam().Row, 2) << "the first miss: 銀行存款's debit left blank";
    EXPECT_EQ(exam().Column, 1);
    EXPECT_EQ(text("Canvas/Sheet/Row2/Label"), "12/1 (2)　銀行存款");
    EXPECT_EQ(text("Canvas/Sheet/Row2/Cell1/Text"), "200,000") << "the core's entry is shown";
    EXPECT_TRUE(text("Canvas/Context").ends_with("× 沒有填，正確是 200,000：借 銀行存款 200,000，貸 現金 200,000。"
                                                 "「銀行存款」是資產，借方記增加、貸方記減少；這筆使它增加，記借方 200,000"))
        << text("Canvas/Context");
    press("Canvas/ReviewBar/Next");
    EXPECT_TRUE(text("Canvas/Context").find("× 你填 200,000，正確是 空白：") != std::string::npos) << text("Canvas/Context");
    while (exam().Row < 7 && exam().Item == 0) press("Canvas/ReviewBar/Next");
    EXPECT_TRUE(text("Canvas/Context").ends_with("× 你填 4,400，正確是 44,000：借 辦公設備 144,000，貸 現金 44,000，貸 其他應付款 100,000。"
                                                 "「現金」是資產，借方記增加、貸方記減少；這筆使它減少，記貸方 44,000"))
        << text("Canvas/Context");

    load("S5_Review");
    frames(1);
    ASSERT_TRUE(object("Canvas/PanelForm").active_self());
    EXPECT_TRUE(text("Canvas/PanelForm/Question").starts_with("【分錄】分錄 12/1 ")) << text("Canvas/PanelForm/Question");
}

TEST_F(PracticalTest, ARightAndAWrongCellAreMarkedOnlyAtTheHandInThenReviewedWithTheFigureAndWhy) {
    press("Canvas/Tabs/Tab1");
    fill(0, 0, 300000);  // 現金 借 300,000: right
    fill(1, 0, 300000);  // 業主資本 is left with a credit balance: the wrong side
    EXPECT_EQ(text(cell_path(1, 0) + "/Text"), "300,000") << "nothing is judged before the hand-in";
    press("Canvas/Pad/HandIn");
    EXPECT_TRUE(object("Canvas/Confirm").active_self());
    int blank = 0;
    for (int i = 0; i < exam().Items; ++i) blank += counted(i);
    EXPECT_EQ(text("Canvas/Confirm/Panel/Text"), "還有 " + std::to_string(blank - 2) + " 格該填而沒有填。交卷後就不能再改。");
    press("Canvas/Confirm/Panel/Cancel");
    EXPECT_FALSE(exam().HandedIn);
    press("Canvas/Pad/HandIn");
    press("Canvas/Confirm/Panel/Confirm");
    ASSERT_TRUE(exam().HandedIn);
    // 過帳's 10 points shared among its figures: one right of counted(1), and the wrong one counts too.
    const int posting = 1000 / counted(1);
    EXPECT_EQ(exam().Score, posting);
    EXPECT_EQ(exam().FullScore, 10000);
    EXPECT_TRUE(text("Canvas/Result/Panel/Summary").starts_with("得分 " + ::exam::score_text(posting) + " 分（滿分 100）　× 未達六成\n分錄 0/15　過帳 " +
                                                                ::exam::score_text(posting) + "/10　試算表 0/10"))
        << text("Canvas/Result/Panel/Summary");
    EXPECT_TRUE(logged("術科模擬交卷：得分 " + ::exam::score_text(posting) + " 分"));
    const std::string h = control("history " + std::to_string(blank));
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#posting#1.1#balance\",\"question\":\"過帳 12/1 林晨光投資現金300,000元，開設設計工作室："
                     "現金 借 300,000\",\"given\":\"借 300,000\",\"expected\":\"借 300,000\",\"outcome\":\"right\""),
              std::string::npos) << h;
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#posting#1.2#balance\""), std::string::npos);
    EXPECT_NE(h.find("\"given\":\"借 300,000\",\"expected\":\"貸 300,000\",\"outcome\":\"wrong\""), std::string::npos) << h;
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#worksheet#現金#資產負債表借方\",\"question\":\"工作底稿 現金 的資產負債表借方\","
                     "\"given\":\"\",\"expected\":\"67,000\",\"outcome\":\"unanswered\""),
              std::string::npos) << h;
    EXPECT_EQ(learn::history().recent(1)[0].stage, "S6_Practical");

    press("Canvas/Result/Panel/Review");
    EXPECT_TRUE(exam().Reviewing);
    EXPECT_FALSE(object("Canvas/Pad").active_self());
    EXPECT_EQ(exam().Item, 0) << "the misses in the paper's order: 分錄's blanks first";
    for (int i = 0; i < counted(0); ++i) exam().ReviewNext();
    frames(1);
    EXPECT_EQ(exam().Item, 1);
    EXPECT_EQ(exam().Row, 1) << "過帳's first miss";
    EXPECT_EQ(text("Canvas/ReviewBar/Position"), "訂正 " + std::to_string(counted(0) + 1) + " / " + std::to_string(blank - 1));
    // The sheet now shows the core's figures: the right one marked, the miss on its fill.
    EXPECT_EQ(text("Canvas/Sheet/Row0/Cell0/Text"), "300,000");
    EXPECT_EQ(text("Canvas/Sheet/Row1/Cell0/Text"), "");
    EXPECT_TRUE(text("Canvas/Context").find("× 你填 借 300,000") != std::string::npos);
    EXPECT_EQ(text("Canvas/Sheet/Row1/Cell1/Text"), "300,000");
    EXPECT_TRUE(text("Canvas/Context").ends_with("× 你填 借 300,000，正確是 貸 300,000：" + answer(1, 1).reason)) << text("Canvas/Context");
    press("Canvas/ReviewBar/Next");
    EXPECT_EQ(exam().Row, 2);
    EXPECT_TRUE(text("Canvas/Context").find("× 沒有填，正確是 ") != std::string::npos) << text("Canvas/Context");
    type(5);
    EXPECT_EQ(exam().typed(1, 2, 0), 0) << "nothing changes after the hand-in";

    // The wrong figure comes back in 錯題重練 as the 過帳 task's own miss does.
    load("S5_Review");
    frames(1);
    ASSERT_TRUE(object("Canvas/PanelForm").active_self());
    EXPECT_TRUE(text("Canvas/PanelForm/Question").starts_with("【過帳】過帳 12/1 ")) << text("Canvas/PanelForm/Question");
    EXPECT_TRUE(text("Canvas/PanelForm/Question").ends_with("：業主資本 貸 300,000　過帳後這個帳戶的餘額是多少？"))
        << text("Canvas/PanelForm/Question");
}

TEST_F(PracticalTest, APaperSurvivesTheGameBeingKilledAndResumesWithTheTimeLeft) {
    press("Canvas/Tabs/Tab1");
    fill(0, 0, 300000);
    press("Canvas/Tabs/Tab4");
    fill(0, 8, 67000);
    wait_seconds(3);
    restart();  // a new application run over the same save, as after the process was killed
    load("S6_Cycle");
    frames(1);
    EXPECT_EQ(text("Canvas/Practical/Text"), "繼續");
    EXPECT_EQ(text("Canvas/PracticalNote"), "作答中：剩 119:57");
    start();
    EXPECT_EQ(exam().Item, 4);
    EXPECT_EQ(exam().typed(1, 0, 0), 300000);
    EXPECT_EQ(exam().typed(4, 0, 8), 67000);
    EXPECT_EQ(text("Canvas/Sheet/Row0/Cell8/Text"), "67,000");
    EXPECT_EQ(text("Canvas/Clock/Text"), "剩餘 119:57");
    EXPECT_TRUE(logged("術科模擬繼續作答：剩餘 119:57"));
    press("Canvas/Pad/HandIn");
    press("Canvas/Confirm/Panel/Confirm");
    restart();
    load("S6_Cycle");
    frames(1);
    EXPECT_EQ(text("Canvas/Practical/Text"), "開始") << "a handed-in paper is not kept";
    EXPECT_TRUE(text("Canvas/PracticalNote").starts_with("最佳 ")) << text("Canvas/PracticalNote");
}

TEST_F(PracticalTest, TheClockRunningOutHandsThePaperInAndTheSettingExtendsOrTurnsItOff) {
    press("Canvas/Tabs/Tab1");
    fill(0, 0, 300000);
    host().settings().run("UPDATE cycle_kept SET seconds = 7198 WHERE task = 'practical'");
    restart();
    start();
    EXPECT_EQ(text("Canvas/Clock/Text"), "剩餘 00:02");
    wait_seconds(1);
    EXPECT_FALSE(exam().HandedIn);
    wait_seconds(1.1);
    EXPECT_TRUE(exam().HandedIn);
    EXPECT_EQ(text("Canvas/Result/Panel/Title"), "時間到！");
    EXPECT_TRUE(text("Canvas/Result/Panel/Summary").starts_with("時間到，已自動交卷。得分 "));
    EXPECT_TRUE(logged("術科模擬時間到，自動交卷：得分 " + ::exam::score_text(1000 / counted(1)) + " 分"));

    load("S6_Cycle");
    frames(1);
    EXPECT_EQ(text("Canvas/PracticalClock/Text"), "術科計時：限時 120 分鐘");
    press("Canvas/PracticalClock");
    EXPECT_EQ(text("Canvas/PracticalClock/Text"), "術科計時：限時 150 分鐘");
    press("Canvas/PracticalClock");
    press("Canvas/PracticalClock");
    EXPECT_EQ(text("Canvas/PracticalClock/Text"), "術科計時：不限時（正計時）");
    start();
    EXPECT_EQ(text("Canvas/Clock/Text"), "用時 00:00");
    EXPECT_EQ(exam().Limit, 0);
}

TEST_F(PracticalTest, APlanThatCannotBeUsedIsRefusedAndThePaperGivesEveryItemTheSamePoints) {
    struct Case {
        const char* csv;
        const char* says;
    };
    const Case cases[] = {
        {"item,title,points\nposting,過帳,20\nledger,分類帳,10\n", "沒有叫做「ledger」的術科項目"},
        {"item,title,points\nposting,過帳,20\nposting,過帳,20\n", "「posting」列了兩次"},
        {"item,title,points\nposting,過帳,0\n", "「posting」的配分是 0；請填 1 到 100"},
        {"item,title,points\n", "沒有列出任何項目"},
    };
    for (const Case& c : cases) {
        try {
            practical::read_plan(c.csv, "plan.csv");
            ADD_FAILURE() << c.csv;
        } catch (const host::Failure& f) {
            EXPECT_NE(std::string(f.what()).find(c.says), std::string::npos) << f.what();
        }
    }
    write_resource("ExcelData/PracticalPlan.csv", cases[0].csv);
    host().settings().run("DELETE FROM cycle_kept");
    restart();
    start();
    EXPECT_TRUE(posted("術科模擬的配分表無法讀取，這次每一項的配分相同"));
    ASSERT_EQ(exam().Items, 7);
    EXPECT_EQ(text("Canvas/Tabs/Tab5/Text"), "結帳 14 分");
}

// What the file holds of the 術科模擬: papers kept, answers from it, hand-ins scored.
std::tuple<int, int, int> stored_practical(const std::filesystem::path& dir) {
    sqlite3* db = nullptr;
    std::tuple<int, int, int> out{-1, -1, -1};
    if (sqlite3_open_v2((dir / "settings.db").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT (SELECT count(*) FROM cycle_kept WHERE task = 'practical'),"
                               " (SELECT count(*) FROM answers WHERE stage = 'S6_Practical'),"
                               " (SELECT coalesce(max(value), 0) FROM settings WHERE key = 'practical.taken')", -1, &s, nullptr);
        if (s && sqlite3_step(s) == SQLITE_ROW)
            out = {sqlite3_column_int(s, 0), sqlite3_column_int(s, 1), sqlite3_column_int(s, 2)};
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

// Each write of the hand-in fails in turn, as a disk that fills up there would: the paper
// ends, its answers and its score reach the file together or not at all, and all of it once
// the disk takes writes again.
TEST_F(PracticalTest, TheHandInReachesTheFileWholeOrNotAtAll) {
    test::WriteHook::install();
    restart();
    auto hand_in_once = [&](long fail_at) {
        start();
        press("Canvas/Tabs/Tab1");
        fill(0, 0, 300000);
        frames(1);
        press("Canvas/Pad/HandIn");
        const auto before = stored_practical(data_dir());
        EXPECT_EQ(std::get<0>(before), 1) << "the paper is kept before the hand-in";
        test::WriteHook::arm(fail_at ? test::WriteHook::Fail : test::WriteHook::Count, fail_at);
        press("Canvas/Confirm/Panel/Confirm");
        const long writes = test::WriteHook::writes();
        test::WriteHook::disarm();
        const auto after = stored_practical(data_dir());
        const int answers = std::get<1>(before);
        const bool untouched = after == before;
        const bool whole = std::get<0>(after) == 0 && std::get<1>(after) > answers && std::get<2>(after) == 1;
        EXPECT_TRUE(untouched || whole) << "failed at write " << fail_at << ": kept " << std::get<0>(after) << ", answers "
                                        << std::get<1>(after) << " (before " << answers << ")";
        frames(61);  // written whole when the disk takes it again
        const auto later = stored_practical(data_dir());
        EXPECT_EQ(std::get<0>(later), 0);
        EXPECT_GT(std::get<1>(later), answers);
        return writes;
    };
    const long writes = hand_in_once(0);
    ASSERT_GT(writes, 1);
    for (long at = 1; at <= writes; ++at) hand_in_once(at);
}

}  // namespace
