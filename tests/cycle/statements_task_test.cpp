// 報表 played through its scene: a trading business's multi-step income statement step by step
// (a right step moves on, a wrong figure is marked at its cell with the basis of the figure,
// the history rows of both), Tab and Enter on a figure, the three statements of every case
// filled to the result, the clock's limit, a missed figure in 錯題重練; and 過帳 in T-accounts (a line posted on its
// side of the T, a wrong balance marked, the same history as the three-column form).
#include <gtest/gtest.h>

#include <algorithm>

#include "books/case_library.h"
#include "cycle/cycle_play.h"
#include "cycle/posting_task.h"
#include "cycle/statements_task.h"
#include "host/host.h"
#include "host/save.h"
#include "learn/learning.h"
#include "support/game_fixture.h"

namespace {

// The helpers play the scene as a player would, through clicks and key commands, and read the
// outcome back from labels and the task's fields. Expected figures come from the core's statement,
// so the tests compare the scene with the core.
class StatementsTest : public test::GameTest {
protected:
    // The case id goes into the settings before the scene is loaded, so that the load finds it
    // there; the frame lets the scene draw before labels are read.
    void open(const std::string& case_id) {
        host().settings().set_text("cycle.case", case_id);
        load("S6_Statements");
        frames(1);
    }
    StatementsTask& task() { return component<StatementsTask>("Canvas/Task"); }
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    // Sends one key for each character of the decimal text, so 110000 is six keys. A negative
    // value would send a minus key too, so callers pass magnitudes.
    void type(books::Money value) {
        for (char d : std::to_string(value)) control(std::string("key ") + d);
        frames(1);
    }
    std::string cell_path(int line) {
        const int column = task().statement().lines[static_cast<std::size_t>(line)].column;
        return "Canvas/Sheet/Row" + std::to_string(line - task().first_visible()) + "/Cell" + std::to_string(column);
    }
    // Clears the cell before typing, so that digits left from an earlier attempt cannot join the
    // new figure.
    void fill(int line, books::Money value) {
        click(cell_path(line));
        frames(1);
        click("Canvas/KeyClear");
        frames(1);
        type(value);
    }
    // Fills the step on show rightly from the core's statement, by taps and keys, but for the
    // line `except`; then confirms.
    void fill_right(int except = -1) {
        // Both ends belong to the step, hence the <= in the loop.
        const auto [first, last] = task().step_lines();
        const books::Statement& s = task().statement();
        for (int line = first; line <= last; ++line) {
            const books::Money amount = s.lines[static_cast<std::size_t>(line)].amount;
            // Deductions are negative in the core but are typed as plain magnitudes: -110,000 is
            // typed as 110000. Lines the player cannot edit are passed over.
            if (task().editable(line) && line != except) fill(line, amount < 0 ? -amount : amount);
        }
        click("Canvas/Confirm");
        frames(1);
    }
    // The first match wins. A label that is not in the statement on show gives the number of
    // lines, one past the last, so callers must name a line of the current statement.
    int line_of(const std::string& label) {
        const auto& lines = task().statement().lines;
        return static_cast<int>(std::find_if(lines.begin(), lines.end(), [&](auto& l) { return l.label == label; }) - lines.begin());
    }
    // A stage with no progress entry counts as not cleared, so false covers both a stage never
    // recorded and one recorded but not passed.
    bool cleared(const std::string& stage) {
        const auto progress = learn::history().progress();
        const auto it = progress.find(stage);
        return it != progress.end() && it->second.cleared;
    }
};

// Plays one right step, then a step with a single slip that spoils three figures, then mends it.
// Steps must be taken in order, since the sheet offers just the lines of the current step for
// filling.
TEST_F(StatementsTest, AMultiStepIncomeStatementIsFilledStepByStepAndAWrongFigureIsMarkedWithItsBasis) {
    open("trade_01");
    const books::Case& c = *books::find_case("trade_01");
    const books::Cycle& y = cycle::cycle_of(c);
    EXPECT_EQ(text("Canvas/Sheet/Entity"), c.entity);
    EXPECT_EQ(text("Canvas/Sheet/StatementTitle"), "損益表");
    EXPECT_EQ(text("Canvas/Sheet/Period"), "民國 113 年 12 月 1 日至 12 月 31 日");
    EXPECT_EQ(text("Canvas/Sheet/Row0/Label"), "營業收入");
    EXPECT_EQ(text("Canvas/Sheet/Row1/Label"), "　銷貨收入");
    EXPECT_EQ(task().Chosen, 1) << "the first figure of the step is chosen";
    // The first step runs to 銷貨淨額.
    const auto [first, last] = task().step_lines();
    EXPECT_EQ(task().statement().lines[static_cast<std::size_t>(last)].label, "銷貨淨額");
    fill_right();
    EXPECT_EQ(task().Step, 1);
    EXPECT_EQ(text("Canvas/Notice"), "✓ 「銷貨淨額」這一段正確。");
    const books::Money net_sales = y.income.figure("銷貨淨額");
    // The index was taken before the step moved on, so this still reads 銷貨淨額 while step_lines()
    // already gives the next step.
    EXPECT_EQ(text(cell_path(last) + "/Text"), books::format_money(net_sales)) << "a done step shows its figures";
    const std::string h = control("history 5");
    EXPECT_NE(h.find("\"item\":\"cycle#trade_01#statements#損益表#銷貨淨額\",\"question\":\"損益表 銷貨淨額\",\"given\":\"" +
                     books::format_money(net_sales) + "\",\"expected\":\"" + books::format_money(net_sales) + "\",\"outcome\":\"right\""),
              std::string::npos)
        << h;

    // The cost of goods: the player takes the purchases without their contras and forgets the
    // ending goods.
    for (int i = 0; i < 10 && task().statement().lines[static_cast<std::size_t>(task().step_lines().second)].label != "銷貨毛利"; ++i)
        fill_right();
    // Tells a loop that stopped at the wanted step from one that used up its ten tries; the
    // figures below belong to this step alone.
    ASSERT_EQ(task().statement().lines[static_cast<std::size_t>(task().step_lines().second)].label, "銷貨毛利") << text("Canvas/Notice");
    const int cogs = line_of("銷貨成本");
    const books::Money available = y.income.figure("可供銷售商品總額");
    // With no ending goods deducted, the cost becomes the whole 212,000 available and the gross
    // profit falls with it, so the three figures agree with each other and are all wrong.
    fill(line_of("減：期末存貨"), 0);
    fill(cogs, available);
    fill(line_of("銷貨毛利"), net_sales - available);
    click("Canvas/Confirm");
    frames(1);
    EXPECT_EQ(text(cell_path(cogs) + "/Text"), "× (" + books::format_money(available) + ")")
        << "a deduction is written in parentheses and marked";
    // The core holds both lines as negative, so the sign is turned to get what a player types:
    // 110,000 and 212,000 - 110,000 = 102,000.
    const books::Money ending = -y.income.figure("減：期末存貨");
    const books::Money cost = -y.income.figure("銷貨成本");
    EXPECT_EQ(ending, 110000);
    // Three cells are wrong, but the notice explains the first two in sheet order and merely
    // counts the third.
    EXPECT_EQ(text("Canvas/Notice"),
              "× 減：期末存貨：期末盤點的存貨 110,000，尚未出售，自可供銷售商品總額減除\n"
              "× 銷貨成本：銷貨成本＝可供銷售商品總額 212,000－期末存貨 110,000＝102,000\n"
              "（另有 1 格也要改）");
    EXPECT_EQ(task().Chosen, line_of("減：期末存貨")) << "the first wrong figure is chosen to mend";
    const std::string wrong = control("history 3");
    EXPECT_NE(wrong.find("\"item\":\"cycle#trade_01#statements#損益表#銷貨成本\",\"question\":\"損益表 銷貨成本\",\"given\":\"" +
                         books::format_money(available) + "\",\"expected\":\"" + books::format_money(cost) + "\",\"outcome\":\"wrong\""),
              std::string::npos)
        << wrong;
    EXPECT_NE(wrong.find("\"reason\":\"銷貨成本＝可供銷售商品總額"), std::string::npos) << wrong;
    // Mended, the step moves on; it no longer counts as right at the first try.
    const int first_try = task().FirstTry;
    // No click comes first: this relies on the failed confirm having left 減：期末存貨 chosen.
    type(ending);
    click(cell_path(line_of("銷貨成本")));
    frames(1);
    // Twelve presses are more than the six digits of 212,000, so the cell is emptied by the
    // keyboard instead of the clear button.
    for (int i = 0; i < 12; ++i) control("key Backspace");
    type(cost);
    fill(line_of("銷貨毛利"), y.income.figure("銷貨毛利"));
    click("Canvas/Confirm");
    frames(1);
    EXPECT_EQ(task().statement().lines[static_cast<std::size_t>(task().step_lines().first)].label, "營業費用");
    // The mended step moves the task on, yet the count stays as it was before the mending.
    EXPECT_EQ(task().FirstTry, first_try);
}

TEST_F(StatementsTest, TabChoosesAFigureAndEnterOnItConfirmsTheStep) {
    open("service_01");
    click("Canvas/Sheet/Row1/Cell1");
    frames(1);
    type(cycle::cycle_of(*books::find_case("service_01")).income.figure("營業收入合計"));
    for (int i = 0; i < 60 && task().Chosen != 2; ++i) {
        control("key Tab");
        frames(1);
    }
    ASSERT_EQ(task().Chosen, 2) << "Tab never reached 營業收入合計";
    type(cycle::cycle_of(*books::find_case("service_01")).income.figure("營業收入合計"));
    control("key Enter");
    frames(1);
    EXPECT_EQ(task().Step, 1);
}

TEST_F(StatementsTest, EveryCasesThreeStatementsAreFilledToTheResult) {
    for (const books::Case& c : books::library()) {
        open(c.id);
        for (int i = 0; i < 60 && !task().Finished; ++i) {
            const int done = task().StepsDone;
            fill_right();
            // Each pass must finish exactly one step. Stopping at the first refusal keeps its
            // notice in the message, where going on would merely repeat the same step.
            ASSERT_EQ(task().StepsDone, done + 1) << c.id << " " << task().statement().title << ": " << text("Canvas/Notice");
        }
        ASSERT_TRUE(task().Finished) << c.id;
        // No wrong figure is ever confirmed here, so every step has to count as right at the first
        // try.
        EXPECT_EQ(task().FirstTry, task().StepsInAll) << c.id;
        EXPECT_EQ(text("Canvas/Result/Panel/Title"), "報表完成！");
        const books::Cycle& y = cycle::cycle_of(c);
        EXPECT_NE(text("Canvas/Result/Panel/Summary").find("資產總額 " + books::format_money(y.balance.figure("資產總額"))),
                  std::string::npos)
            << c.id;
        EXPECT_EQ(text("Canvas/Sheet/StatementTitle"), "資產負債表");
        EXPECT_EQ(text("Canvas/Step2/Text"), "③ 資產負債表　✓");
    }
    EXPECT_TRUE(cleared("S6_Statements"));
}

TEST_F(StatementsTest, TheEquityStatementAndTheBalanceSheetFollowTheIncomeStatement) {
    open("service_01");
    // Statement counts from 0: the income statement, then the equity statement, then the balance
    // sheet.
    for (int i = 0; i < 20 && task().Statement == 0; ++i) fill_right();
    ASSERT_EQ(task().Statement, 1) << text("Canvas/Notice");
    EXPECT_EQ(text("Canvas/Sheet/StatementTitle"), "業主權益變動表");
    EXPECT_EQ(text("Canvas/Step0/Text"), "① 損益表　✓");
    // 晨光 opened this month: no opening capital, the owner's investment added.
    EXPECT_EQ(text("Canvas/Sheet/Row0/Label"), "　期初業主資本");
    EXPECT_EQ(text("Canvas/Sheet/Row1/Label"), "　加：本期增資");
    // Only the closing capital is typed. The investment line stays blank, and the notice must name
    // that blank as wrong, with 300,000 as its basis.
    fill(line_of("期末業主資本"), 1);
    click("Canvas/Confirm");
    frames(1);
    EXPECT_NE(text("Canvas/Notice").find("× 加：本期增資：本月日記簿貸記「業主資本」合計 300,000，是業主投入的資本"), std::string::npos)
        << text("Canvas/Notice");
    // The stray 1 does no harm now, since fill clears a cell before typing the right figure.
    for (int i = 0; i < 20 && task().Statement == 1; ++i) fill_right();
    EXPECT_EQ(text("Canvas/Sheet/StatementTitle"), "資產負債表");
    // A balance sheet is dated at one day, where the income statement's period runs from the first
    // day to the last.
    EXPECT_EQ(text("Canvas/Sheet/Period"), "民國 113 年 12 月 31 日");
}

TEST_F(StatementsTest, TheClocksLimitHandsTheStatementsIn) {
    host().settings().set_int("cycle.minutes", 30);
    open("trade_01");
    EXPECT_EQ(text("Canvas/Clock/Text"), "剩餘 30:00");
    fill_right();
    // Thirty minutes are 1,800 ticks of one second: after 1,799 the task must still be open, and
    // the next one ends it. The frames run by fill_right must not use up a second, or the count
    // would be off.
    for (int i = 0; i < 30 * 60 - 1; ++i) task().tick();
    EXPECT_FALSE(task().Finished);
    task().tick();
    EXPECT_TRUE(task().Finished);
    EXPECT_EQ(text("Canvas/Result/Panel/Title"), "時間到！");
    EXPECT_TRUE(text("Canvas/Result/Panel/Summary").starts_with("完成 1 / " + std::to_string(task().StepsInAll) + " 段，一次就正確 1 段"));
    EXPECT_FALSE(cleared("S6_Statements")) << "a task handed in by the clock is not cleared";
}

TEST_F(StatementsTest, AStatementHalfFilledSurvivesTheGameBeingKilled) {
    open("service_01");
    // Past the income statement into the equity statement, then one figure typed there.
    while (task().Statement == 0) fill_right();
    const int done = task().StepsDone;
    const auto [first, last] = task().step_lines();
    int line = first;
    while (!task().editable(line)) ++line;
    // The figure is typed but not confirmed, so the save has to hold unconfirmed input as well as
    // finished steps.
    fill(line, 4321);
    restart();  // a new application run over the same save, as after the process was killed
    open("service_01");
    EXPECT_EQ(task().Statement, 1);
    EXPECT_EQ(task().StepsDone, done);
    // All the steps before the restart were right at once, so both counts must come back equal.
    EXPECT_EQ(task().FirstTry, done);
    EXPECT_EQ(text(cell_path(line) + "/Text"), "4,321");
    fill_right();
    EXPECT_EQ(task().StepsDone, done + 1) << text("Canvas/Notice");
}

TEST_F(StatementsTest, AMissedFigureComesBackInReviewAsAFigureToChoose) {
    open("trade_01");
    const books::Money net_sales = cycle::cycle_of(*books::find_case("trade_01")).income.figure("銷貨淨額");
    fill(line_of("銷貨淨額"), net_sales + 9);
    // Leaving 銷貨淨額 out keeps the figure that is 9 too high, so the confirm records that line as
    // missed.
    fill_right(line_of("銷貨淨額"));
    load("S5_Review");
    frames(1);
    ASSERT_TRUE(object("Canvas/PanelForm").active_self());
    EXPECT_NE(text("Canvas/PanelForm/Question").find("【報表】損益表 銷貨淨額　「損益表」的「銷貨淨額」是多少？"), std::string::npos)
        << text("Canvas/PanelForm/Question");
    std::string right;
    // The right choice may stand under any letter, so it is found by its amount. The leading space
    // stops 12,000 from matching the end of 212,000.
    for (const char* k : {"A", "B", "C", "D"})
        if (text(std::string("Canvas/PanelForm/") + k + "/Text").ends_with(" " + books::format_money(net_sales))) right = k;
    ASSERT_FALSE(right.empty());
    click("Canvas/PanelForm/" + right);
    frames(1);
    EXPECT_EQ(text("Canvas/Feedback/Mark/Text"), "✓ 答對");
}

TEST_F(StatementsTest, ALineIsPostedOnItsSideOfATAccountWithTheSameMarkingAndHistory) {
    load("S6_PostingT");
    frames(1);
    PostingTask& t = component<PostingTask>("Canvas/Task");
    EXPECT_EQ(text("Canvas/Title"), "過帳（T字帳）　晨光設計工作室（新開業）");
    click("Canvas/Journal/Home/Chip");
    frames(1);
    click("Canvas/Tabs/Tab0");  // 現金
    frames(1);
    ASSERT_EQ(t.Target, 0);
    EXPECT_EQ(text("Canvas/Ledger/BalanceLine"), "目前餘額 0");
    type(300000);
    EXPECT_EQ(text("Canvas/Ledger/New/DebitDate"), "12/1");
    EXPECT_EQ(text("Canvas/Ledger/New/Debit/Text"), "300,000");
    click("Canvas/Ledger/New/Balance");
    frames(1);
    // The balance is 30,000 where 300,000 is due, so the confirm must leave Line at 0 and mark the
    // cell.
    type(30000);  // a zero short
    control("key Enter");
    frames(1);
    EXPECT_EQ(t.Line, 0);
    EXPECT_EQ(text("Canvas/Ledger/New/Balance/Text"), "× 30,000");
    EXPECT_NE(control("history 1").find("\"item\":\"cycle#service_01#posting#1.1#balance\",\"question\":\"過帳 12/1 林晨光投資現金300,000元，開設設計工作室：現金 借 300,000\",\"given\":\"借 30,000\",\"expected\":\"借 300,000\",\"outcome\":\"wrong\""),
              std::string::npos);
    // One more 0 turns the 30,000 still in the cell into 300,000, which shows that a marked figure
    // can be mended without clearing it.
    control("key 0");
    frames(1);
    control("key Enter");
    frames(1);
    EXPECT_EQ(t.Line, 1);
    // The posted line stands on the debit side of 現金's T.
    EXPECT_TRUE(object("Canvas/Ledger/DebitRow0").active_self());
    EXPECT_EQ(text("Canvas/Ledger/DebitRow0/Date"), "12/1");
    EXPECT_EQ(text("Canvas/Ledger/DebitRow0/Amount"), "300,000");
    // A debit posting must leave the credit side of the T empty.
    EXPECT_FALSE(object("Canvas/Ledger/CreditRow0").active_self());
    EXPECT_EQ(text("Canvas/Ledger/BalanceLine"), "目前餘額 借 300,000");
}

}  // namespace
