// The accounting-cycle tasks played through their scenes: the page's case and clock, 過帳 by
// drag and by keys (a right line, the wrong ledger, the wrong column, a wrong balance, each
// with its reason and its history rows, then a whole case to its result), 調整 entry by entry
// (a right entry posted, a wrong side and a wrong amount with the fact's basis, a wrong posted
// balance, every case's entries to the result, a missed cell in 錯題重練), 結帳 with the same
// form (a wrong side marked with the closing rule, a right entry posted into the closed
// ledgers, every case closed to the result, a missed cell in 錯題重練), 工作底稿 row by row
// (a right row, wrong cells and their reasons, Tab and Enter, a whole case), the clock's limit,
// and a broken case left out with the player told.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "books/case_library.h"
#include "cycle/cycle_page.h"
#include "cycle/adjusting_task.h"
#include "cycle/cycle_play.h"
#include "cycle/posting_task.h"
#include "cycle/task_keep.h"
#include "cycle/worksheet_task.h"
#include "host/host.h"
#include "host/player_notice.h"
#include "host/save.h"
#include "learn/learning.h"
#include "support/game_fixture.h"

namespace {

// The base of all the task tests. It drives the game as a player would, through clicks, keys and
// frames, and reads results back from labels, from the answer history and from the notices, so the
// scenes are checked together with what they record.
class CycleTest : public test::GameTest {
protected:
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    // Types a figure with the keyboard's digits, as a player would.
    void type(books::Money value) {
        // One key press per digit, without separators: 300000 is six presses and the cell shows
        // 300,000. There is no key for a minus sign, so callers with a credit balance pass its
        // magnitude and set the side separately. The digits go to whichever cell is chosen at the
        // time.
        for (char d : std::to_string(value)) control(std::string("key ") + d);
        frames(1);
    }
    // Asks the host for the latest n rows as text, which the tests search for fragments. Choose n
    // large enough to reach back over every cell the checked confirmation recorded.
    std::string history(int n) { return control("history " + std::to_string(n)); }
    // The task's play is kept in the history's plays.
    bool cleared(const std::string& stage) {
        // A stage with no plays at all is absent from the map and counts as not cleared. The map
        // is held in a local so that the iterator stays valid.
        const auto progress = learn::history().progress();
        const auto it = progress.find(stage);
        return it != progress.end() && it->second.cleared;
    }
    bool posted(const std::string& text) {
        const auto& all = host().notices().posted();
        // Looks for a part of the notice, so a test can name the telling words and leave out the
        // rest.
        return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }
};

TEST_F(CycleTest, ThePageStepsThroughTheCasesAndTheClockAndKeepsBoth) {
    load("S1_Stage1");
    frames(1);
    click("Canvas/Modes");
    frames(1);
    click("Canvas/ModesPanel/Cycle");
    frames(2);
    ASSERT_EQ(host().scene_name(), "S6_Cycle");
    EXPECT_EQ(text("Canvas/CaseTitle"), "服務業　晨光設計工作室（新開業）");
    EXPECT_EQ(text("Canvas/CasePosition"), "案例 1 / 12");
    EXPECT_EQ(text("Canvas/CaseNote"), "113 年 12 月，17 筆交易；期末調整：預付費用、用品盤存、折舊、應計費用、預收收入");
    // Stepping back from the first of the twelve cases wraps round to the last, trade_06.
    click("Canvas/PreviousCase");
    frames(1);
    EXPECT_EQ(text("Canvas/CaseTitle"), "買賣業　建成電器行");
    EXPECT_EQ(host().settings().get_text("cycle.case"), "trade_06");
    click("Canvas/Clock");
    frames(1);
    EXPECT_EQ(text("Canvas/Clock/Text"), "計時：限時 30 分鐘");
    // The application is started again over the same save, so the case and clock read below can
    // only have come from what was stored and not from memory.
    restart();
    load("S6_Cycle");
    frames(1);
    EXPECT_EQ(text("Canvas/CaseTitle"), "買賣業　建成電器行") << "the case is kept in the save";
    EXPECT_EQ(text("Canvas/Clock/Text"), "計時：限時 30 分鐘");
}

class PostingTest : public CycleTest {
protected:
    void SetUp() override {
        load("S6_Posting");
        frames(1);
    }
    // Fetched from the scene at each call, so it still points at the live task after a load or a
    // restart has replaced the scene.
    PostingTask& task() { return component<PostingTask>("Canvas/Task"); }
    const books::Case& the_case() { return *books::find_case(task().CaseId); }
    int tab_of(const std::string& account) {
        const auto& chart = the_case().chart;
        // Tabs follow the order of the case's chart, so an account's index there is its tab
        // number. An account not in the chart gives the chart's size, which is one past its last
        // account; pass only names the chart holds.
        return static_cast<int>(std::find_if(chart.begin(), chart.end(), [&](auto& a) { return a.name == account; }) - chart.begin());
    }
    void drag_to(const std::string& account) {
        // The drag is one gesture from the chip to the tab. tap_to reaches the same state in two
        // clicks with a frame between them, so that the chip is picked up before the tab is
        // tapped.
        drag("Canvas/Journal/Home/Chip", "Canvas/Tabs/Tab" + std::to_string(tab_of(account)));
        frames(1);
    }
    void tap_to(const std::string& account) {
        click("Canvas/Journal/Home/Chip");
        frames(1);
        click("Canvas/Tabs/Tab" + std::to_string(tab_of(account)));
        frames(1);
    }
    void cell(const std::string& name) {
        click("Canvas/Ledger/New/" + name);
        frames(1);
    }
    void confirm() {
        control("key Enter");
        frames(1);
    }
    // Posts the current line rightly, from the core's own ledger; confirmed, a frame follows
    // unless told not to (a kill in between).
    void post_right(bool frame_after = true) {
        const PostingTask& t = task();
        const books::Case& c = the_case();
        int left = t.Line;
        const books::Entry* e = nullptr;
        std::size_t line = 0;
        for (const books::Entry& entry : c.journal) {
            if (left < static_cast<int>(entry.lines.size())) {
                e = &entry, line = static_cast<std::size_t>(left);
                break;
            }
            left -= static_cast<int>(entry.lines.size());
        }
        const books::Posting& p = e->lines[line];
        drag_to(p.account);
        cell(p.side == books::Side::Debit ? "Debit" : "Credit");
        type(p.amount);
        const books::Ledger& ledger = *cycle::cycle_of(c).ledger(p.account);
        // The balance after this posting is read from the ledger row with the same entry number,
        // side and amount. Should several rows match, the last one counts.
        books::Money balance = 0;
        for (const auto& r : ledger.rows)
            if (r.entry == e->no && r.side == p.side && r.amount == p.amount) balance = r.balance;
        cell("Balance");
        // The core keeps a credit balance as a negative number, while the form wants a magnitude
        // and a side, with 1 for credit. For -300,000 the button is pressed only if it does not
        // show credit already, then 300000 is typed.
        if ((balance < 0) != (task().BalanceSide == 1)) click("Canvas/Ledger/New/Side");
        type(balance < 0 ? -balance : balance);
        if (frame_after) return confirm();
        // Enter is pressed but no frame runs, which leaves the game exactly between judging the
        // line and showing the next one.
        control("key Enter");
    }
};

TEST_F(PostingTest, ARightLineIsPostedIntoItsLedgerAndEveryCellIsInTheHistory) {
    EXPECT_EQ(text("Canvas/Title"), "過帳　晨光設計工作室（新開業）");
    EXPECT_EQ(text("Canvas/Progress"), "已過帳 0 / 36 行");
    EXPECT_EQ(text("Canvas/Journal/Home/Chip/Face"), "▶ 現金　借 300,000　（拖到帳戶）");
    drag_to("現金");
    EXPECT_EQ(task().Target, 0);
    EXPECT_EQ(task().Chosen, 0) << "a debit line chooses the 借方 cell";
    EXPECT_EQ(text("Canvas/Ledger/Name"), "現金　帳號 1101");
    EXPECT_EQ(text("Canvas/Ledger/New/Page"), "1");
    type(300000);
    EXPECT_EQ(text("Canvas/Ledger/New/Debit/Text"), "300,000");
    cell("Balance");
    type(300000);
    click("Canvas/Confirm");
    frames(1);
    EXPECT_EQ(task().Line, 1);
    EXPECT_EQ(text("Canvas/Notice"), "✓ 正確：現金 借 300,000，餘額 借 300,000。");
    EXPECT_EQ(text("Canvas/Journal/Row0/Ref"), "1101") << "the journal's 類頁 column gets the ledger's number";
    EXPECT_EQ(text("Canvas/Ledger/Row0/Balance"), "借 300,000");
    // A posted line leaves three rows: the ledger chosen, the figure in its column and the
    // balance. The item names the case, the task, then entry and line, so 1.1 is the first line of
    // the first entry.
    const std::string h = history(3);
    EXPECT_NE(h.find("\"kind\":\"cell\",\"item\":\"cycle#service_01#posting#1.1#ledger\""), std::string::npos) << h;
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#posting#1.1#debit\",\"question\":\"過帳 12/1 林晨光投資現金300,000元，開設設計工作室：現金 借 300,000\",\"given\":\"300,000\",\"expected\":\"300,000\",\"outcome\":\"right\""), std::string::npos) << h;
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#posting#1.1#balance\",\"question\""), std::string::npos);
}

TEST_F(PostingTest, TheWrongLedgerIsRefusedAtItsTabAndTheLineWaits) {
    tap_to("業主資本");  // tap the chip, then the tab
    EXPECT_EQ(task().Target, tab_of("業主資本"));
    // Confirmed with both figures still empty: the ledger is judged first, and while it is wrong
    // the player hears only about that. The notice therefore has one reason and the newest history
    // row is the ledger's.
    confirm();
    EXPECT_EQ(task().Target, -1) << "the chip goes back";
    EXPECT_EQ(task().Line, 0);
    EXPECT_EQ(text("Canvas/Notice"), "× 這一行的科目是「現金」，要過入「現金」的分類帳，不是「業主資本」。");
    EXPECT_NE(history(1).find("\"item\":\"cycle#service_01#posting#1.1#ledger\",\"question\":\"過帳 12/1 林晨光投資現金300,000元，開設設計工作室：現金 借 300,000\",\"given\":\"業主資本\",\"expected\":\"現金\",\"outcome\":\"wrong\""),
              std::string::npos);
}

TEST_F(PostingTest, AWrongColumnAndAWrongBalanceAreMarkedAtTheirCellsWithTheirReasons) {
    post_right();  // 現金 借 300,000
    // 業主資本 貸 300,000 typed into 借方, and no balance.
    drag_to("業主資本");
    cell("Debit");
    type(300000);
    confirm();
    EXPECT_EQ(task().Line, 1);
    EXPECT_EQ(text("Canvas/Ledger/New/Debit/Text"), "× 300,000");
    // The balance was left empty and is still judged, so its cell shows the mark with nothing
    // after it. The notice gives one reason for the column and one for the balance, each built
    // from the account's category and normal side.
    EXPECT_EQ(text("Canvas/Ledger/New/Balance/Text"), "× ");
    EXPECT_EQ(text("Canvas/Notice"),
              "× 業主資本是權益，貸方記增加，餘額在貸方；分錄中這一行記在貸方，過入貸方欄\n"
              "× 餘額＝上一筆餘額 0，貸方 300,000，得 貸 300,000（業主資本是權益，貸方記增加，餘額在貸方）。改好後再按「確定」。");
    // Mended in place and confirmed again.
    cell("Debit");
    control("key Backspace");
    // With the press before it, this makes seven for the six digits of 300000, so the debit cell
    // is empty before the figure is put on the credit side. A figure left there would be judged
    // wrong again.
    for (int i = 0; i < 6; ++i) control("key Backspace");
    cell("Credit");
    type(300000);
    cell("Balance");
    EXPECT_EQ(task().BalanceSide, 1) << "a credit-normal ledger's balance starts on the credit side";
    type(300000);
    confirm();
    EXPECT_EQ(task().Line, 2);
    // The 1 comes from the 現金 line posted at the start of the test.
    EXPECT_EQ(task().FirstTry, 1) << "a line mended after a miss does not count as right at the first try";
    // Eight rows reach back over both attempts, since the wrong debit belongs to the first
    // confirmation and the right credit to the second.
    const std::string h = history(8);
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#posting#1.2#debit\",\"question\":\"過帳 12/1 林晨光投資現金300,000元，開設設計工作室：業主資本 貸 300,000\",\"given\":\"300,000\",\"expected\":\"\",\"outcome\":\"wrong\""),
              std::string::npos) << h;
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#posting#1.2#credit\",\"question\":\"過帳 12/1 林晨光投資現金300,000元，開設設計工作室：業主資本 貸 300,000\",\"given\":\"300,000\",\"expected\":\"300,000\",\"outcome\":\"right\""),
              std::string::npos);
}

TEST_F(PostingTest, AMissedCellComesBackInReviewAsAFigureToChoose) {
    drag_to("現金");
    type(300000);
    cell("Balance");
    type(30000);  // a zero short
    confirm();
    // Asking for no rows still returns the summary, where the count of waiting questions is. The
    // debit was right and the balance was not, so one cell waits.
    EXPECT_EQ(control("history 0").find("\"waiting\":1") != std::string::npos, true) << control("history 0");
    load("S5_Review");
    frames(1);
    ASSERT_TRUE(object("Canvas/PanelForm").active_self());
    EXPECT_EQ(text("Canvas/PanelForm/Question"),
              "【過帳】過帳 12/1 林晨光投資現金300,000元，開設設計工作室：現金 借 300,000　過帳後這個帳戶的餘額是多少？");
    // The test does not assume under which letter the right figure stands. It compares only the
    // end of each choice, where the side and the amount are, and remembers the matching letter for
    // the click.
    std::string right;
    std::vector<std::string> shown;
    for (const char* k : {"A", "B", "C", "D"}) {
        const std::string choice = text(std::string("Canvas/PanelForm/") + k + "/Text");
        shown.push_back(choice);
        if (choice.ends_with(" 借 300,000")) right = k;
    }
    ASSERT_FALSE(right.empty()) << shown[0] << " " << shown[1] << " " << shown[2] << " " << shown[3];
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](auto& c) { return c.ends_with(" 借 30,000"); })) << "what was given";
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](auto& c) { return c.ends_with(" 貸 300,000"); })) << "the other side";
    click("Canvas/PanelForm/" + right);
    frames(1);
    EXPECT_EQ(text("Canvas/Feedback/Mark/Text"), "✓ 答對");
    const auto rows = learn::history().recent(1);
    // The review answer is recorded under the same item as the missed cell, which ties the two
    // together, but with the review's own stage.
    EXPECT_EQ(rows[0].item, "cycle#service_01#posting#1.1#balance");
    EXPECT_EQ(rows[0].stage, "S5_Review");
}

TEST_F(PostingTest, ALineHalfPostedSurvivesTheGameBeingKilledForItsOwnCaseOnly) {
    post_right();
    // The first line was right, so this miss concerns line index 1. It is there to show that
    // having missed a line is kept as well: without it the line would count as right at the first
    // try after the restart.
    drag_to(the_case().journal[0].lines[0].account);  // the second line put on the first line's ledger: a miss
    confirm();
    drag_to(the_case().journal[0].lines[1].account);
    cell("Credit");
    type(300000);
    // The line is left half done, with its ledger chosen and its credit typed but no balance, and
    // two seconds are put on the clock so that the kept time is not zero.
    wait_seconds(2);
    restart();  // a new application run over the same save, as after the process was killed
    load("S6_Posting");
    frames(1);
    EXPECT_EQ(task().Line, 1);
    EXPECT_EQ(task().FirstTry, 1);
    EXPECT_EQ(task().Seconds, 2);
    EXPECT_EQ(task().Target, tab_of(the_case().journal[0].lines[1].account));
    EXPECT_EQ(text("Canvas/Ledger/New/Credit/Text"), "300,000");
    EXPECT_EQ(text("Canvas/Progress"), "已過帳 1 / 36 行");
    EXPECT_TRUE(logged("繼續上次的練習：posting service_01，第 2 步"));
    // Progress is kept per task and case. Moving to trade_06 must neither show the figures of
    // service_01 nor overwrite them, which the return to service_01 confirms.
    cycle::choose_case("trade_06");
    load("S6_Posting");
    frames(1);
    EXPECT_EQ(task().Line, 0) << "another case starts from its beginning";
    cycle::choose_case("service_01");
    load("S6_Posting");
    frames(1);
    EXPECT_EQ(task().Line, 1);
    cell("Balance");
    type(300000);
    confirm();
    EXPECT_EQ(task().Line, 2);
    EXPECT_EQ(task().FirstTry, 1) << "the line missed before the kill is still a miss";
    restart();
    load("S6_Posting");
    frames(1);
    EXPECT_EQ(task().Line, 2);
    while (!task().Finished) post_right();
    // Once finished, the kept play is gone, so opening the task again does not resume a completed
    // case.
    EXPECT_FALSE(cycle::kept("posting", "service_01")) << "a finished task is not kept";
}

// Killed after the press that judged a line right and before the next frame: the line's cells
// are in the history and the kept step has moved on with them, so the line is not asked again
// and recorded twice.
TEST_F(PostingTest, AKillRightAfterAJudgedLineLeavesItsHistoryAndItsStepTogether) {
    post_right(false);
    restart();
    auto recorded = [] {
        int n = 0;
        for (const learn::AnswerRecord& r : learn::history().recent(50)) n += r.item.starts_with("cycle#service_01#posting#1.1#") ? 1 : 0;
        return n;
    };
    const int cells = recorded();
    EXPECT_GT(cells, 0);
    load("S6_Posting");
    frames(1);
    EXPECT_EQ(task().Line, 1) << "the step kept with the line's history";
    post_right();
    // The line posted after the restart is 1.2. Had 1.1 been asked again, its rows would have
    // doubled.
    EXPECT_EQ(recorded(), cells);
}

TEST_F(PostingTest, AWholeCaseIsPostedToItsResult) {
    // The default case has 36 lines, and the bound stops the loop if a line is ever refused, where
    // waiting for Finished alone would never end. The notice printed on failure then tells why the
    // line was refused.
    for (int i = 0; i < 36 && !task().Finished; ++i) post_right();
    EXPECT_TRUE(task().Finished) << text("Canvas/Notice");
    EXPECT_TRUE(object("Canvas/Result").active_self());
    EXPECT_EQ(text("Canvas/Result/Panel/Title"), "過帳完成！");
    EXPECT_TRUE(text("Canvas/Result/Panel/Summary").starts_with("已過帳 36 / 36 行，一次就正確 36 行；用時 "));
    EXPECT_TRUE(logged("過帳完成：36 行，一次正確 36 行"));
    EXPECT_TRUE(cleared("S6_Posting"));
}

TEST_F(PostingTest, TheClocksLimitHandsTheTaskIn) {
    host().settings().set_int("cycle.minutes", 30);
    // SetUp has already opened the scene without a limit, so it is opened again for the new
    // setting to apply from the start of the play.
    load("S6_Posting");
    frames(1);
    EXPECT_EQ(text("Canvas/Clock/Text"), "剩餘 30:00");
    post_right();
    // Slightly more than two seconds, so that the second tick has certainly fallen and the third
    // has not.
    wait_seconds(2.05);
    EXPECT_EQ(task().Seconds, 2);
    EXPECT_EQ(text("Canvas/Clock/Text"), "剩餘 29:58");
    // Two seconds have passed, and 1,797 ticks more make 1,799, one short of the 1,800 in thirty
    // minutes. The next tick must hand the task in, with the one line posted so far in the
    // summary.
    for (int i = 0; i < 30 * 60 - 3; ++i) task().tick();
    EXPECT_FALSE(task().Finished);
    task().tick();
    EXPECT_TRUE(task().Finished);
    EXPECT_EQ(text("Canvas/Result/Panel/Title"), "時間到！");
    EXPECT_TRUE(text("Canvas/Result/Panel/Summary").starts_with("已過帳 1 / 36 行"));
}

class AdjustingTest : public CycleTest {
protected:
    // The closing tests replace only this name and reuse every helper, because both scenes hold
    // the same form and the same task type. SetUp runs on the finished object, so the derived
    // scene is the one loaded.
    virtual const char* scene() const { return "S6_Adjusting"; }
    void SetUp() override {
        load(scene());
        frames(1);
    }
    AdjustingTask& task() { return component<AdjustingTask>("Canvas/Task"); }
    const books::Case& the_case() { return *books::find_case(task().CaseId); }
    int tab_of(const std::string& account) {
        const auto& chart = the_case().chart;
        return static_cast<int>(std::find_if(chart.begin(), chart.end(), [&](auto& a) { return a.name == account; }) - chart.begin());
    }
    void row_cell(int row, const std::string& cell) {
        click("Canvas/Entry/Row" + std::to_string(row) + "/" + cell);
        frames(1);
    }
    // The account goes in first, through its tab, and then the amount into the chosen side.
    // Nothing is cleared beforehand: on a row that already holds figures the digits would be added
    // to them, so tests that rewrite a row empty it first.
    void write(int row, const std::string& account, const std::string& cell, books::Money amount) {
        row_cell(row, "Account");
        click("Canvas/Tabs/Tab" + std::to_string(tab_of(account)));
        frames(1);
        row_cell(row, cell);
        type(amount);
    }
    void confirm() {
        click("Canvas/Confirm");
        frames(1);
    }
    void post(int row, books::Money balance) {
        row_cell(row, "Balance");
        // Clearing first lets the same row be posted again after a wrong balance without the new
        // digits joining the old ones.
        click("Canvas/KeyClear");
        // The side button is pressed until it shows credit for a negative balance, or something
        // other than credit for zero and positive ones. Two presses at most, so a button that did
        // not respond cannot hang the test.
        for (int i = 0; i < 2 && (balance < 0) != (text("Canvas/Side/Text").ends_with("貸")); ++i) click("Canvas/Side"), frames(1);
        type(balance < 0 ? -balance : balance);
    }
    // Writes and posts the entry on show rightly, from the core's own entries and ledgers.
    void do_right() {
        // A copy is taken, so the expected lines do not depend on the task's own state while the
        // form is being filled.
        const books::Entry e = task().adjustment();
        for (std::size_t i = 0; i < e.lines.size(); ++i)
            write(static_cast<int>(i), e.lines[i].account, e.lines[i].side == books::Side::Debit ? "Debit" : "Credit", e.lines[i].amount);
        confirm();
        // The first confirmation judges the entry and opens the balance cells; only the second one
        // moves on to the next entry. A failed ASSERT leaves this helper and not the test that
        // called it, so the loops over whole cases check Entry again afterwards.
        ASSERT_TRUE(task().Posting) << text("Canvas/Notice");
        for (std::size_t i = 0; i < e.lines.size(); ++i) post(static_cast<int>(i), task().posted_row(e.lines[i].account)->balance);
        confirm();
    }
};

TEST_F(AdjustingTest, ARightEntryIsWrittenThenPostedAndEveryCellIsInTheHistory) {
    EXPECT_EQ(text("Canvas/Title"), "調整　晨光設計工作室（新開業）");
    EXPECT_EQ(text("Canvas/Progress"), "第 1 / 5 筆");
    EXPECT_EQ(text("Canvas/Fact/Heading"), "第 1 筆調整　預付費用");
    EXPECT_EQ(text("Canvas/Fact/Text"), "預付六個月店面租金，每月10,000元，12月份已經過");
    EXPECT_TRUE(object("Canvas/Entry/Row1").active_self());
    EXPECT_FALSE(object("Canvas/Entry/Row2").active_self()) << "as many rows as the entry has lines";
    write(0, "租金支出", "Debit", 10000);
    EXPECT_EQ(text("Canvas/Entry/Row0/Account/Text"), "租金支出");
    EXPECT_EQ(text("Canvas/Entry/LedgerLine"), "「租金支出」目前餘額 0");
    write(1, "預付租金", "Credit", 10000);
    // Six months at 10,000 stand in the ledger as 60,000. While the entry is being written the
    // line shows the balance before it; posting the credit of 10,000 leaves the 50,000 entered
    // below.
    EXPECT_EQ(text("Canvas/Entry/LedgerLine"), "「預付租金」目前餘額 借 60,000");
    confirm();
    ASSERT_TRUE(task().Posting);
    EXPECT_EQ(text("Canvas/Notice"), "✓ 分錄正確：借 租金支出 10,000；貸 預付租金 10,000。\n現在過帳：在每一列填入這個科目過帳後的餘額，按「確定」。");
    post(0, 10000);
    post(1, 50000);
    EXPECT_EQ(text("Canvas/Entry/Row1/Balance/Text"), "借 50,000");
    confirm();
    EXPECT_EQ(task().Entry, 1);
    EXPECT_FALSE(task().Posting);
    EXPECT_EQ(task().FirstTry, 1);
    EXPECT_EQ(text("Canvas/Fact/Heading"), "第 2 筆調整　用品盤存");
    // An entry of two lines leaves four rows: one amount and one balance for each account. The
    // item here carries the entry number and the account's name where 過帳 has a line number.
    const std::string h = history(4);
    EXPECT_NE(h.find("\"kind\":\"cell\",\"item\":\"cycle#service_01#adjusting#1.租金支出#debit\",\"question\":\"調整 第 1 筆（預付六個月店面租金，每月10,000元，12月份已經過）：「租金支出」的借方\",\"given\":\"10,000\",\"expected\":\"10,000\",\"outcome\":\"right\""),
              std::string::npos) << h;
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#adjusting#1.預付租金#balance\",\"question\":\"調整 第 1 筆（預付六個月店面租金，每月10,000元，12月份已經過）：「預付租金」過帳後的餘額\",\"given\":\"借 50,000\",\"expected\":\"借 50,000\",\"outcome\":\"right\""),
              std::string::npos) << h;
}

TEST_F(AdjustingTest, AWrongSideAndAWrongAmountAreMarkedWithTheFactsBasis) {
    do_right();
    // 用品盤存: the count 7,500 written as the adjustment, on the wrong sides.
    write(0, "用品盤存", "Debit", 7500);
    write(1, "文具用品", "Credit", 7500);
    confirm();
    EXPECT_FALSE(task().Posting);
    EXPECT_EQ(text("Canvas/Entry/Row0/Debit/Text"), "×7,500");
    EXPECT_EQ(text("Canvas/Entry/Row0/Credit/Text"), "×");
    // The sides are explained first, row by row, and the basis follows once for the whole entry:
    // 11,000 on the books less 7,500 counted leaves 3,500 used up. The 7,500 typed is the count
    // and not the adjustment.
    EXPECT_EQ(text("Canvas/Notice"),
              "× 第 1 列：用品盤存是資產，借方記增加，餘額在借方；這筆調整使它減少，記在貸方\n"
              "× 第 2 列：文具用品是費用，借方記增加，餘額在借方；這筆調整使它增加，記在借方\n"
              "依據：「用品盤存」帳上 11,000，期末應有 7,500，差額 3,500 已耗用，轉為費用：借 文具用品 3,500；貸 用品盤存 3,500");
    EXPECT_EQ(task().Row, 0);
    EXPECT_EQ(task().Chosen, AdjustingTask::DebitCell) << "the first wrong cell is chosen to mend";
    const std::string h = history(4);
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#adjusting#2.用品盤存#credit\",\"question\":\"調整 第 2 筆（月底盤點文具用品，尚存7,500元）：「用品盤存」的貸方\",\"given\":\"\",\"expected\":\"3,500\",\"outcome\":\"wrong\""),
              std::string::npos) << h;
    // The rows written the other way round, the amount still the count: only the amounts are wrong.
    for (int row : {0, 1}) {
        row_cell(row, "Account");
        control("key Backspace");
        row_cell(row, "Debit");
        // Four presses for the four digits of 7500. Both columns are emptied in both rows because
        // the accounts change places and neither old figure may remain.
        control("key Backspace"), control("key Backspace"), control("key Backspace"), control("key Backspace");
        row_cell(row, "Credit");
        control("key Backspace"), control("key Backspace"), control("key Backspace"), control("key Backspace");
    }
    write(0, "文具用品", "Debit", 7500);
    write(1, "用品盤存", "Credit", 7500);
    confirm();
    // With accounts and sides now right, the first lines of the notice speak of the amounts alone.
    EXPECT_TRUE(text("Canvas/Notice").starts_with("× 第 1 列：「文具用品」的金額不對\n× 第 2 列：「用品盤存」的金額不對\n依據：")) << text("Canvas/Notice");
    for (int row : {0, 1}) {
        row_cell(row, row == 0 ? "Debit" : "Credit");
        control("key Backspace"), control("key Backspace"), control("key Backspace"), control("key Backspace");
        type(3500);
    }
    confirm();
    ASSERT_TRUE(task().Posting);
    // A posted balance that forgets the balance before the entry.
    post(0, 3500);
    post(1, -3500);
    confirm();
    EXPECT_TRUE(task().Posting);
    EXPECT_EQ(text("Canvas/Entry/Row1/Balance/Text"), "×貸 3,500");
    EXPECT_EQ(text("Canvas/Notice"), "× 「用品盤存」過帳前餘額 借 11,000，貸方 3,500，得 借 7,500（用品盤存是資產，借方記增加，餘額在借方）");
    EXPECT_EQ(task().Row, 1);
    EXPECT_NE(history(1).find("\"item\":\"cycle#service_01#adjusting#2.用品盤存#balance\",\"question\":\"調整 第 2 筆（月底盤點文具用品，尚存7,500元）：「用品盤存」過帳後的餘額\",\"given\":\"貸 3,500\",\"expected\":\"借 7,500\",\"outcome\":\"wrong\""),
              std::string::npos);
    // The balance stage stays open after a miss, and the right figure for the one marked row is
    // enough to complete the entry.
    post(1, 7500);
    confirm();
    EXPECT_EQ(task().Entry, 2);
    EXPECT_EQ(task().FirstTry, 1) << "an entry mended after a miss is not right at the first try";
}

TEST_F(AdjustingTest, AnAccountTheEntryDoesNotUseIsMarkedAtItsCell) {
    write(0, "租金支出", "Debit", 10000);
    write(1, "現金", "Credit", 10000);
    confirm();
    EXPECT_EQ(text("Canvas/Entry/Row1/Account/Text"), "×現金");
    EXPECT_TRUE(text("Canvas/Notice").starts_with("× 第 2 列：這筆調整不記「現金」\n依據：已耗用的 10,000 由資產轉為費用：借 租金支出 10,000；貸 預付租金 10,000"))
        << text("Canvas/Notice");
    // Three rows for two written lines: the right debit, the credit to an account that does not
    // belong, and the credit that was left out. The last one gives the review a question with a
    // real figure as its answer.
    const std::string h = history(3);
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#adjusting#1.現金#credit\",\"question\":\"調整 第 1 筆（預付六個月店面租金，每月10,000元，12月份已經過）：「現金」的貸方\",\"given\":\"10,000\",\"expected\":\"\",\"outcome\":\"wrong\""),
              std::string::npos) << h;
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#adjusting#1.預付租金#credit\",\"question\":\"調整 第 1 筆（預付六個月店面租金，每月10,000元，12月份已經過）：「預付租金」的貸方\",\"given\":\"\",\"expected\":\"10,000\",\"outcome\":\"wrong\""),
              std::string::npos) << "the line left out is a missed cell";
    // 錯題重練 asks the left-out line again, its figure worked out from the case.
    load("S5_Review");
    frames(1);
    ASSERT_TRUE(object("Canvas/PanelForm").active_self());
    const std::string question = text("Canvas/PanelForm/Question");
    EXPECT_TRUE(question.starts_with("【調整】調整 第 1 筆")) << question;
    std::vector<std::string> shown;
    for (const char* k : {"A", "B", "C", "D"}) shown.push_back(text(std::string("Canvas/PanelForm/") + k + "/Text"));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](auto& c) { return c.ends_with(" 10,000"); }));
    // The player had left that line out, so a blank is among the choices as the answer originally
    // given.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](auto& c) { return c.ends_with(" （空白）"); }));
}

TEST_F(AdjustingTest, AnEntryBeingPostedSurvivesTheGameBeingKilled) {
    const books::Entry e = task().adjustment();
    for (std::size_t i = 0; i < e.lines.size(); ++i)
        write(static_cast<int>(i), e.lines[i].account, e.lines[i].side == books::Side::Debit ? "Debit" : "Credit", e.lines[i].amount);
    confirm();
    ASSERT_TRUE(task().Posting);
    // Stopped in the second stage, with the entry accepted and a balance half typed. 1234 is no
    // balance of this case, so seeing it again proves that the typed text was kept and not worked
    // out anew.
    row_cell(0, "Balance");
    type(1234);
    restart();
    load("S6_Adjusting");
    frames(1);
    EXPECT_TRUE(task().Posting);
    EXPECT_EQ(task().Entry, 0);
    EXPECT_EQ(task().account_on(0), e.lines[0].account);
    EXPECT_TRUE(text("Canvas/Entry/Row0/Balance/Text").ends_with("1,234"));
}

TEST_F(AdjustingTest, EveryCasesAdjustmentsAreWrittenAndPostedToTheResult) {
    for (const books::Case& c : books::library()) {
        // The case is chosen before the scene is loaded, since the scene opens on the chosen case.
        cycle::choose_case(c.id);
        load("S6_Adjusting");
        frames(1);
        const int entries = task().Entries;
        ASSERT_GT(entries, 0) << c.id;
        for (int i = 0; i < entries && !task().Finished; ++i) {
            ASSERT_EQ(task().rows(), static_cast<int>(task().adjustment().lines.size())) << c.id << " entry " << i + 1;
            do_right();
            // Each entry must move the task on by exactly one. Stopping at the first that does not
            // shows its notice, before the entries after it fail for the same cause.
            ASSERT_EQ(task().Entry, i + 1) << c.id << ": " << text("Canvas/Notice");
        }
        EXPECT_TRUE(task().Finished) << c.id;
        EXPECT_EQ(text("Canvas/Result/Panel/Title"), "調整完成！");
        // The second count equals the first only if no entry of the case was marked wrong along
        // the way, so the case's own figures pass the judging at the first try throughout.
        EXPECT_TRUE(logged("調整完成：" + std::to_string(entries) + " 筆，一次正確 " + std::to_string(entries) + " 筆")) << c.id;
    }
    EXPECT_TRUE(cleared("S6_Adjusting"));
}

class ClosingTest : public AdjustingTest {
protected:
    const char* scene() const override { return "S6_Closing"; }
};

TEST_F(ClosingTest, AWrongSideIsMarkedWithTheClosingRuleAndARightEntryIsPostedIntoTheClosedLedgers) {
    EXPECT_EQ(text("Canvas/Title"), "結帳　晨光設計工作室（新開業）");
    const books::Cycle& y = cycle::cycle_of(the_case());
    // The same task type serves this scene, and its entries here are the closing ones the core
    // derives from the case. Their names and amounts are read from the core below instead of being
    // written out.
    ASSERT_EQ(task().Entries, static_cast<int>(y.closing.size()));
    EXPECT_EQ(text("Canvas/Entry/Heading"), "第 1 筆結帳分錄");
    EXPECT_EQ(text("Canvas/EntryText"), "結清收入類科目");
    const books::Entry e = task().adjustment();
    ASSERT_EQ(e.lines.size(), 2u);
    const books::Money revenue = e.lines[0].amount;
    // The revenue written on the side it is carried: its balance is a credit.
    write(0, e.lines[0].account, "Credit", revenue);
    EXPECT_EQ(text("Canvas/LedgerLine"), "「" + e.lines[0].account + "」目前餘額 貸 " + books::format_money(revenue)) << "the adjusted balance";
    write(1, "本期損益", "Debit", revenue);
    confirm();
    EXPECT_FALSE(task().Posting);
    EXPECT_EQ(text("Canvas/Entry/Row0/Credit/Text"), "×" + books::format_money(revenue));
    const std::string money = books::format_money(revenue);
    // Each row is told the rule for its own account, revenue debited and 本期損益 credited with the
    // total, and the basis then shows the complete entry.
    EXPECT_EQ(text("Canvas/Notice"), "× 第 1 列：收入類科目結帳時借記，轉入本期損益\n"
                                     "× 第 2 列：收入類科目結轉的合計 " + money + " 貸記本期損益\n"
                                     "依據：收入類科目結帳時借記，轉入本期損益：借 " + e.lines[0].account + " " + money + "；貸 本期損益 " + money);
    const std::string h = history(4);
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#closing#1." + e.lines[0].account + "#debit\",\"question\":\"結帳 第 1 筆（結清收入類科目）：「" +
                     e.lines[0].account + "」的借方\",\"given\":\"\",\"expected\":\"" + money + "\",\"outcome\":\"wrong\""),
              std::string::npos) << h;
    for (int row : {0, 1}) {
        row_cell(row, "Account");
        control("key Backspace");
        // Both columns of both rows are emptied, because do_right only adds its digits to what a
        // cell holds.
        for (const char* cell : {"Debit", "Credit"}) {
            row_cell(row, cell);
            click("Canvas/KeyClear");
        }
    }
    do_right();
    EXPECT_EQ(task().Entry, 1);
    EXPECT_EQ(task().FirstTry, 0);
    EXPECT_EQ(text("Canvas/Notice"), "✓ 第 1 筆結帳分錄已過帳。");
    const std::string posted = history(2);
    // The closed ledger's balance is zero, which is recorded as blank on the player's side and as
    // 0 on the expected side, and counts as right.
    EXPECT_NE(posted.find("\"item\":\"cycle#service_01#closing#1." + e.lines[0].account + "#balance\",\"question\":\"結帳 第 1 筆（結清收入類科目）：「" +
                          e.lines[0].account + "」過帳後的餘額\",\"given\":\"\",\"expected\":\"0\",\"outcome\":\"right\""),
              std::string::npos) << posted;
    EXPECT_NE(posted.find("\"item\":\"cycle#service_01#closing#1.本期損益#balance\""), std::string::npos) << posted;
    // 錯題重練 asks the missed closing line again.
    load("S5_Review");
    frames(1);
    ASSERT_TRUE(object("Canvas/PanelForm").active_self());
    EXPECT_TRUE(text("Canvas/PanelForm/Question").starts_with("【結帳】結帳 第 1 筆")) << text("Canvas/PanelForm/Question");
}

TEST_F(ClosingTest, EveryCaseIsClosedToTheResultWithNoNominalAccountLeftOpen) {
    for (const books::Case& c : books::library()) {
        cycle::choose_case(c.id);
        load("S6_Closing");
        frames(1);
        const int entries = task().Entries;
        // A case with fewer than three closing entries would leave out one of the steps named in
        // the message, and the loop alone would still pass.
        ASSERT_GE(entries, 3) << c.id << ": revenue, expenses and the net income at least";
        for (int i = 0; i < entries && !task().Finished; ++i) {
            ASSERT_EQ(task().rows(), static_cast<int>(task().adjustment().lines.size())) << c.id << " entry " << i + 1 << " fits the form";
            do_right();
            ASSERT_EQ(task().Entry, i + 1) << c.id << ": " << text("Canvas/Notice");
        }
        EXPECT_TRUE(task().Finished) << c.id;
        EXPECT_EQ(text("Canvas/Result/Panel/Title"), "結帳完成！");
        EXPECT_TRUE(logged("結帳完成：" + std::to_string(entries) + " 筆，一次正確 " + std::to_string(entries) + " 筆")) << c.id;
    }
    EXPECT_TRUE(cleared("S6_Closing"));
}

class WorksheetTest : public CycleTest {
protected:
    void SetUp() override {
        load("S6_Worksheet");
        frames(1);
    }
    WorksheetTask& task() { return component<WorksheetTask>("Canvas/Task"); }
    // Takes the row's place on the screen, not its place in the worksheet, because the sheet
    // scrolls. Use visible_row() for the row being filled.
    std::string cell_path(int visible, int column) {
        return "Canvas/Sheet/Row" + std::to_string(visible) + "/Cell" + std::to_string(column);
    }
    int visible_row() {
        const int room = 12;
        // Twelve rows are shown and the window keeps the current one near the middle, except at
        // the ends. With 23 rows, row 3 is at place 3, row 10 starts the window at 4 and is at 6,
        // and row 22 starts it at 11 and is at 11. This must follow the scene's own scrolling, or
        // the taps land on other rows.
        return task().Row - std::clamp(task().Row - room / 2, 0, std::max(0, task().SheetRows - room));
    }
    // Fills the current row rightly from the core's worksheet, by taps and keys.
    void fill_right() {
        const books::WorksheetRow& r = task().sheet_row(task().Row);
        for (int c = 0; c < 10; ++c) {
            // Given cells cannot be written and a zero is left blank, so what is typed is the
            // nonzero cells the player owes. A row with nothing to write is confirmed as it
            // stands.
            if (!task().editable(task().Row, c) || r.cells[c] == 0) continue;
            click(cell_path(visible_row(), c));
            frames(1);
            type(r.cells[c]);
        }
        click("Canvas/Confirm");
        frames(1);
    }
};

TEST_F(WorksheetTest, TheTrialBalanceIsGivenAndARightRowMovesOn) {
    EXPECT_EQ(task().SheetRows, 23);  // 20 accounts, 合計, 本期損益, 總計
    EXPECT_EQ(text("Canvas/Sheet/Row0/Account"), "現金");
    EXPECT_EQ(text("Canvas/Sheet/Row0/Cell0/Text"), "67,000");
    EXPECT_EQ(text("Canvas/Sheet/Row1/Cell0/Text"), "170,000");
    // The ten columns are five pairs, debit before credit: 試算 0 and 1, 調整 2 and 3, 調整後試算 4 and 5,
    // 損益表 6 and 7, 資產負債表 8 and 9. The first pair is given, so the choice starts at 2.
    EXPECT_EQ(task().Chosen, 2);
    fill_right();  // 現金: 調整後 借 67,000, 資產負債表 借 67,000
    EXPECT_EQ(task().Row, 1);
    EXPECT_EQ(text("Canvas/Notice"), "✓ 「現金」這一列正確。");
    EXPECT_EQ(text("Canvas/Sheet/Row0/Cell8/Text"), "67,000");
    const std::string h = history(2);
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#worksheet#現金#資產負債表借方\",\"question\":\"工作底稿 現金 的資產負債表借方\",\"given\":\"67,000\",\"expected\":\"67,000\",\"outcome\":\"right\""),
              std::string::npos) << h;
}

TEST_F(WorksheetTest, WrongCellsAreMarkedWithTheirReasonsAndTabAndEnterWorkTheRow) {
    for (int i = 0; i < 3; ++i) fill_right();  // 現金, 銀行存款, 應收帳款
    EXPECT_EQ(text("Canvas/Sheet/Row3/Account"), "用品盤存");
    // 用品盤存: 試算 11,000, 調整貸方 3,500, 調整後 7,500. The player forgets the adjustment.
    for (int i = 0; i < 80 && task().Chosen != 4; ++i) {
        control("key Tab");  // the focus ring chooses the cell it lands on
        frames(1);
    }
    EXPECT_EQ(task().Chosen, 4);
    type(11000);
    click(cell_path(3, 8));
    frames(1);
    type(11000);
    click("Canvas/Confirm");
    frames(1);
    EXPECT_EQ(task().Row, 3);
    // The forgotten adjustment is an empty cell that should hold 3,500, so it is marked without a
    // figure. The two 11,000 are wrong for the same cause, and each still gets its own reason.
    EXPECT_EQ(text(cell_path(3, 3) + "/Text"), "× ");
    EXPECT_EQ(text(cell_path(3, 4) + "/Text"), "× 11,000");
    EXPECT_EQ(text("Canvas/Notice"),
              "× 調整貸方：調整分錄第 2 筆 貸 3,500，合計 3,500\n"
              "× 調整後試算借方：調整後餘額＝試算 借 11,000，加調整借方 0，減調整貸方 3,500，得 借 7,500\n"
              "× 資產負債表借方：「用品盤存」是資產，調整後餘額 借 7,500 轉入資產負債表的同一邊");
    EXPECT_EQ(task().Chosen, 3) << "the first wrong cell is chosen to mend";
    // Typed without a tap, which works only because the first wrong cell was chosen for the
    // player.
    type(3500);
    for (int c : {4, 8}) {
        click(cell_path(3, c));
        frames(1);
        control("key Backspace"), control("key Backspace"), control("key Backspace"), control("key Backspace"), control("key Backspace");
        type(7500);
    }
    // Enter on the focused, chosen cell confirms the row.
    for (int i = 0; i < 80 && host().focused() != &object(cell_path(3, 8)); ++i) {
        control("key Tab");
        frames(1);
    }
    control("key Enter");
    frames(1);
    EXPECT_EQ(task().Row, 4);
    const std::string h = history(10);
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#worksheet#用品盤存#調整貸方\",\"question\":\"工作底稿 用品盤存 的調整貸方\",\"given\":\"\",\"expected\":\"3,500\",\"outcome\":\"wrong\""),
              std::string::npos) << h;
    // Only the three rows filled before 用品盤存 count.
    EXPECT_EQ(task().FirstTry, 3);
}

TEST_F(WorksheetTest, AWholeWorksheetEndsWithNetIncomeBalancingBothPairs) {
    while (!task().Finished && task().Row < task().SheetRows) {
        const int before = task().Row;
        fill_right();
        // Ends the loop at the first row that does not move on. Without it a refused row would be
        // filled again and again.
        ASSERT_EQ(task().Row, before + 1) << text("Canvas/Notice");
    }
    EXPECT_TRUE(task().Finished);
    EXPECT_EQ(text("Canvas/Result/Panel/Title"), "工作底稿完成！");
    EXPECT_TRUE(text("Canvas/Result/Panel/Summary").find("本期淨利 48,500") != std::string::npos);
    EXPECT_TRUE(cleared("S6_Worksheet"));
}

TEST_F(WorksheetTest, ARowHalfFilledSurvivesTheGameBeingKilledAndAKeptRowThatDoesNotFitStartsAgain) {
    fill_right();
    // The second row is left with one figure typed and not confirmed, so the restart has to bring
    // back both the finished row and the loose figure.
    click(cell_path(visible_row(), 2));
    frames(1);
    type(4500);
    restart();
    load("S6_Worksheet");
    frames(1);
    EXPECT_EQ(task().Row, 1);
    EXPECT_EQ(text(cell_path(visible_row(), 2) + "/Text"), "4,500");
    EXPECT_EQ(text("Canvas/Sheet/Row0/Cell8/Text"), "67,000") << "the rows done before show their figures";
    // Step 999 lies far beyond the sheet's 23 rows. Such a kept play cannot be resumed, so the
    // task begins at row 0 and the player is told why.
    host().settings().run("UPDATE cycle_kept SET step = 999 WHERE task = 'worksheet'");
    restart();
    load("S6_Worksheet");
    frames(1);
    EXPECT_EQ(task().Row, 0);
    EXPECT_TRUE(posted("存檔中這個練習的進度和案例對不上"));
    // One row is done again so that there is a kept play for the next statement to change. Its
    // 1,800 seconds are exactly the thirty-minute limit set after it.
    fill_right();
    host().settings().run("UPDATE cycle_kept SET seconds = 1800 WHERE task = 'worksheet'");
    cycle::set_clock_minutes(30);
    restart();
    load("S6_Worksheet");
    frames(1);
    EXPECT_TRUE(task().Finished) << "a limit used up before the kill ends the task at once";
    EXPECT_EQ(text("Canvas/Result/Panel/Title"), "時間到！");
}

TEST_F(WorksheetTest, TheNetIncomeRowSaysHowItBalances) {
    while (task().Row < task().SheetRows - 2) fill_right();
    EXPECT_EQ(text("Canvas/Sheet/Row" + std::to_string(visible_row()) + "/Account"), "本期損益");
    // The row is confirmed empty on purpose, since the explanation of the balancing figure is
    // given as the reason for a wrong cell.
    click("Canvas/Confirm");
    frames(1);
    EXPECT_TRUE(text("Canvas/Notice").find("差額 48,500 是本期淨利：記在損益表借方與資產負債表貸方，使兩組借貸平衡") !=
                std::string::npos)
        << text("Canvas/Notice");
}

TEST_F(CycleTest, ATeachersOwnCaseIsOfferedBesideTheShippedOnes) {
    test::TempDir content;
    const auto from = test::real_resources() / "Cases/service_03";
    const auto to = content.path() / "Cases/my_class";
    std::filesystem::create_directories(to);
    // Copies a shipped case so that the new one is complete and valid, and then replaces only its
    // description.
    for (const auto& file : std::filesystem::directory_iterator(from)) std::filesystem::copy_file(file.path(), to / file.path().filename());
    // The stream is a temporary, closed at the end of the statement, so the file is fully written
    // before the game is started over this folder. Opening it this way also discards the copied
    // content.
    std::ofstream(to / "case.csv") << "key,value\ntitle,我們班的補習班\nbusiness,服務業\nentity,快樂補習班\nyear,113\nmonth,9\n";
    restart_with_content(content.path());
    load("S6_Cycle");
    frames(1);
    // The folder holds one case of its own, and the twelve shipped ones are still offered, which
    // makes thirteen.
    EXPECT_EQ(text("Canvas/CasePosition"), "案例 1 / 13");
    // The cases go by folder name: my_class comes before service_01.
    EXPECT_EQ(text("Canvas/CaseTitle"), "服務業　我們班的補習班");
    click("Canvas/NextCase");
    frames(1);
    EXPECT_EQ(text("Canvas/CaseTitle"), "服務業　晨光設計工作室（新開業）");
}

TEST_F(CycleTest, ABrokenCaseIsLeftOutAndThePlayerIsTold) {
    // Every file a case needs is written, so that the journal is the only thing left to object to.
    write_resource("Cases/zz_broken/case.csv", "key,value\ntitle,壞案例\nbusiness,服務業\nentity,壞\nyear,113\nmonth,12\n");
    write_resource("Cases/zz_broken/chart.csv", "code,account\n1101,現金\n3101,業主資本\n3103,本期損益\n");
    write_resource("Cases/zz_broken/opening.csv", "account,debit,credit\n");
    // The debit of 100 faces a credit of 90. The second row leaves number, date and text to the
    // first, so both belong to entry 1.
    write_resource("Cases/zz_broken/journal.csv", "no,date,text,account,debit,credit\n1,12/1,投資,現金,100,\n1,,,業主資本,,90\n");
    write_resource("Cases/zz_broken/facts.csv", "kind,account,against,measure,amount,text\n");
    load("S6_Cycle");
    frames(1);
    EXPECT_EQ(text("Canvas/CasePosition"), "案例 1 / 12");
    EXPECT_TRUE(posted("有 1 個案例無法使用，已略過\nCases/zz_broken/journal.csv 第 2 行：第 1 筆分錄借貸不平衡"));
}

}  // namespace
