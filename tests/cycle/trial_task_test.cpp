// 試算表 played through its scene: the trial balance built row by row from the ledgers (a right
// row, a wrong cell with its reason and history rows), then the error drills (a wrong account
// and a wrong answer to whether the trial balance reveals it, each with the cause and the clue;
// the right account, answer and correction), every case to its result, and a missed drill in
// 錯題重練. The core's drills are checked on a literal small case: which accounts each kind
// leaves wrong, the difference and whether the totals still agree.
#include <gtest/gtest.h>

#include <algorithm>

#include "books/case_library.h"
#include "books/trial_errors.h"
#include "cycle/cycle_play.h"
#include "cycle/trial_task.h"
#include "learn/learning.h"
#include "host/host.h"
#include "host/save.h"
#include "support/game_fixture.h"

namespace {

using books::Money;

// Small enough to work out by hand: 現金 ends at 50,000 - 5,400 + 1,250 = 45,850 and 用品盤存 at 5,400,
// against 業主資本 50,000 and 勞務收入 1,250, so both totals are 51,250. The literals in the test below
// rest on these figures.
books::Case small_case() {
    books::Case c;
    c.id = "small";
    c.month = 12;
    c.year = 113;
    auto account = [](const char* code, const char* name, const char* category, books::Side normal) {
        books::ChartAccount a;
        a.code = code, a.name = name, a.category = category, a.normal = normal;
        return a;
    };
    c.chart = {account("1101", "現金", "資產", books::Side::Debit), account("1133", "用品盤存", "資產", books::Side::Debit),
               account("3101", "業主資本", "權益", books::Side::Credit), account("4101", "勞務收入", "收入", books::Side::Credit)};
    c.journal = {{1, 12, 1, "投資", {{"現金", books::Side::Debit, 50000}, {"業主資本", books::Side::Credit, 50000}}, 2, 1},
                 {2, 12, 3, "買用品", {{"用品盤存", books::Side::Debit, 5400}, {"現金", books::Side::Credit, 5400}}, 4, 1},
                 {3, 12, 9, "收現", {{"現金", books::Side::Debit, 1250}, {"勞務收入", books::Side::Credit, 1250}}, 6, 1}};
    return c;
}

TEST(ErrorDrills, EachKindLeavesTheRightAccountsWrongAndTheTotalsAsTheTextbookSays) {
    const books::Case c = small_case();
    const auto drills = books::error_drills(c);
    // Must stop the test on a mismatch, because the loop below indexes the six wanted rows by the
    // drill's position.
    ASSERT_EQ(drills.size(), 6u);
    struct Want {
        books::PostingError kind;
        int entry;
        // Compared in order: entry 2 names 用品盤存 first, but 現金 is wanted first, as in the chart.
        std::vector<std::string> affected;
        // Debit total less credit total of the erring trial balance. A debit that grows from 1,250
        // to 12,500 gives +11,250, and a debit of 1,250 posted as a credit gives -2,500, since it
        // leaves one side and joins the other.
        Money difference;
    };
    // The search starts at entry (kind × 5 + 2) mod 3 + 1: 移位 3, 換位 2, 單方 1, 方向 3, 漏過 2, 重複 1.
    const Want wants[] = {
        {books::PostingError::Slide, 3, {"現金"}, 1250 * 10 - 1250},      // 1,250 is not round: it gains a zero
        {books::PostingError::Transposition, 2, {"用品盤存"}, 4500 - 5400},  // 5,400 → 4,500
        {books::PostingError::OneSided, 1, {"業主資本"}, 50000},           // the credit line left unposted
        {books::PostingError::WrongSide, 3, {"現金"}, -2 * 1250},          // the debit posted as a credit
        {books::PostingError::Omission, 2, {"現金", "用品盤存"}, 0},
        {books::PostingError::Double, 1, {"現金", "業主資本"}, 0},
    };
    for (std::size_t i = 0; i < drills.size(); ++i) {
        // Puts the kind's name into any failure message from this pass of the loop.
        SCOPED_TRACE(books::posting_error_word(wants[i].kind));
        EXPECT_EQ(drills[i].kind, wants[i].kind);
        EXPECT_EQ(drills[i].entry, wants[i].entry);
        EXPECT_EQ(drills[i].affected, wants[i].affected);
        EXPECT_EQ(drills[i].difference, wants[i].difference);
        EXPECT_EQ(drills[i].revealed(), wants[i].difference != 0);
    }
    EXPECT_EQ(drills[1].cause, "第 2 筆（買用品）「用品盤存」借方 5,400 誤過為 4,500（換位）");
    // The debit total falls from 51,250 to 50,350. Swapping two neighbouring digits always shifts
    // a figure by a multiple of 9, here 900.
    EXPECT_EQ(drills[1].reveal, "試算表借方合計 50,350，貸方合計 51,250，差額 900：借貸不平衡，試算表能發現這個錯誤；"
                                "差額可被 9 整除（900 ÷ 9 ＝ 100），是移位或換位的線索");
    // Leaving entry 2 out lowers 用品盤存 by 5,400 and leaves 現金 5,400 higher. Both are debit
    // balances, so the totals stay at 51,250.
    EXPECT_EQ(drills[4].reveal, "借貸同時少記 5,400，試算表借貸合計都是 51,250，仍然平衡：這是試算表無法發現的錯誤"
                                "（整筆漏過、重複過帳、科目用錯、借貸同額錯誤都是）");
    // 45,850 with the 50,000 of entry 1 posted once more.
    EXPECT_EQ(books::trial_row(drills[5].trial, "現金").debit, 95850) << "the entry posted twice";
}

class TrialTest : public test::GameTest {
protected:
    // Loads the scene before each test without choosing a case; a test that needs another case
    // chooses it and loads again.
    void SetUp() override {
        load("S6_Trial");
        frames(1);
    }
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    void type(Money value) {
        for (char d : std::to_string(value)) control(std::string("key ") + d);
        frames(1);
    }
    TrialTask& task() { return component<TrialTask>("Canvas/Task"); }
    // Looked up from the task at each call, so the helpers follow when a test loads another case.
    const books::Case& the_case() { return *books::find_case(task().CaseId); }
    // The sheet scrolls to the row being built, or to the account chosen in a drill.
    int visible(int row) {
        // Rows the sheet shows at once. This function repeats the scene's scrolling rule, so the
        // two must change together or clicks land on the wrong row.
        const int room = 12;
        int focus = task().Row;
        if (task().Drilling)
            focus = task().Account < 0 ? 0 : std::max(sheet_row(the_case().chart[static_cast<std::size_t>(task().Account)].name), 0);
        // Keeps the focus near the middle and stops at both ends: with 20 rows and focus 10 the
        // sheet starts at clamp(4, 0, 8) = 4, so row 10 is Row6 on screen. With 12 rows or fewer
        // nothing scrolls.
        return row - std::clamp(focus - room / 2, 0, std::max(0, task().SheetRows - room));
    }
    // Takes the row's index in the whole sheet. In a drill the scroll depends on the chosen
    // account, so choose() has to come before this.
    void cell(int row, const char* name) {
        click("Canvas/Sheet/Row" + std::to_string(visible(row)) + "/" + name);
        frames(1);
    }
    void confirm() {
        click("Canvas/Confirm");
        frames(1);
    }
    // Fills the row on show rightly from the core's trial balance.
    void fill_right() {
        const auto accounts = task().sheet_accounts();
        const std::string& name = accounts[static_cast<std::size_t>(task().Row)];
        const books::TrialBalance& tb = task().right_trial();
        // The 合計 row is no account, so its figures are taken from the trial balance's totals
        // instead of being looked up by name.
        const books::TrialRow r = name == "合計" ? books::TrialRow{name, tb.debit_total, tb.credit_total} : books::trial_row(tb, name);
        // A zero side is left blank instead of typed as 0.
        if (r.debit) cell(task().Row, "Debit"), type(r.debit);
        if (r.credit) cell(task().Row, "Credit"), type(r.credit);
        confirm();
    }
    void build_right() {
        while (!task().Drilling && !task().Finished) {
            const int before = task().Row;
            fill_right();
            // A failed ASSERT here returns from this helper alone, not from the test, so callers
            // that depend on the result check the task's state themselves.
            ASSERT_EQ(task().Row, before + 1) << text("Canvas/Notice");
        }
    }
    void choose(const std::string& account) {
        const auto& chart = the_case().chart;
        // The tab number is the account's place in the chart, which is a different index from its
        // row on the sheet; sheet_row gives the latter.
        const auto at = std::find_if(chart.begin(), chart.end(), [&](auto& a) { return a.name == account; }) - chart.begin();
        click("Canvas/Drill/Tab" + std::to_string(at));
        frames(1);
    }
    // An account that is not on the sheet gives the number of rows, one past the last.
    int sheet_row(const std::string& account) {
        const auto accounts = task().sheet_accounts();
        return static_cast<int>(std::find(accounts.begin(), accounts.end(), account) - accounts.begin());
    }
    // Answers the drill on show rightly from the core's drill.
    void drill_right() {
        const books::ErrorDrill d = task().drill();
        // An omitted or doubled entry leaves two accounts wrong; naming and correcting the first
        // of them is enough to answer the drill.
        choose(d.affected.front());
        click(d.revealed() ? "Canvas/Drill/Reveals" : "Canvas/Drill/Hides");
        frames(1);
        // The correction comes from the right trial balance, not from the drill's erring one.
        const books::TrialRow r = books::trial_row(task().right_trial(), d.affected.front());
        const int row = sheet_row(d.affected.front());
        if (r.debit) cell(row, "Debit"), type(r.debit);
        if (r.credit) cell(row, "Credit"), type(r.credit);
        confirm();
    }
};

TEST_F(TrialTest, ARowIsBuiltFromItsLedgerAndAWrongCellSaysWhy) {
    EXPECT_EQ(text("Canvas/Title"), "試算表　晨光設計工作室（新開業）");
    EXPECT_EQ(text("Canvas/Ledger/Name"), "現金　帳號 1101");
    // 362,000 - 295,000 = 67,000, the figure expected below in the debit cell of 現金.
    EXPECT_EQ(text("Canvas/Ledger/Totals"), "（前 4 列未列出）借方合計 362,000　貸方合計 295,000");
    fill_right();
    EXPECT_EQ(task().Row, 1);
    EXPECT_EQ(text("Canvas/Notice"), "✓ 「現金」這一列正確。");
    EXPECT_EQ(text("Canvas/Sheet/Row0/Debit/Text"), "67,000");
    EXPECT_EQ(text("Canvas/Ledger/Name"), "銀行存款　帳號 1102");
    // 銀行存款's balance typed on the wrong side.
    cell(1, "Credit");
    type(170000);
    confirm();
    EXPECT_EQ(task().Row, 1);
    // One slip spoils two cells: the debit is marked although it is blank, and the credit is
    // marked with its figure. The balance is 230,000 - 60,000 = 170,000 on the debit side.
    EXPECT_EQ(text("Canvas/Sheet/Row1/Debit/Text"), "×");
    EXPECT_EQ(text("Canvas/Sheet/Row1/Credit/Text"), "×170,000");
    EXPECT_EQ(text("Canvas/Notice"),
              "× 借方：「銀行存款」帳上借方合計 230,000，貸方合計 60,000，餘額 借 170,000：填入借方欄\n"
              "× 貸方：「銀行存款」帳上借方合計 230,000，貸方合計 60,000，餘額 借 170,000：餘額在借方，貸方欄空白");
    EXPECT_EQ(task().Chosen, TrialTask::DebitCell) << "the first wrong cell is chosen to mend";
    const std::string h = control("history 3");
    EXPECT_NE(h.find("\"kind\":\"cell\",\"item\":\"cycle#service_01#trial#現金#借方\",\"question\":\"試算表 現金 的借方\",\"given\":\"67,000\",\"expected\":\"67,000\",\"outcome\":\"right\""),
              std::string::npos) << h;
    // A side that should be blank is recorded with an empty expected text, not with 0.
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#trial#銀行存款#貸方\",\"question\":\"試算表 銀行存款 的貸方\",\"given\":\"170,000\",\"expected\":\"\",\"outcome\":\"wrong\""),
              std::string::npos) << h;
    click("Canvas/KeyClear");
    // The credit has to be emptied too, since a right debit beside a leftover credit would still
    // be a wrong row.
    cell(1, "Credit");
    click("Canvas/KeyClear");
    cell(1, "Debit");
    type(170000);
    confirm();
    EXPECT_EQ(task().Row, 2);
    EXPECT_EQ(task().FirstTry, 1) << "a row mended after a miss is not right at the first try";
}

TEST_F(TrialTest, ADrillIsFoundJudgedAndCorrected) {
    build_right();
    ASSERT_TRUE(task().Drilling);
    EXPECT_TRUE(object("Canvas/Drill").active_self());
    EXPECT_FALSE(object("Canvas/Ledger").active_self());
    const books::ErrorDrill d = task().drill();
    ASSERT_EQ(d.kind, books::PostingError::Slide);
    EXPECT_TRUE(text("Canvas/Drill/Entry").starts_with("第 " + std::to_string(d.entry) + " 筆")) << text("Canvas/Drill/Entry");
    const std::string first = task().sheet_accounts().front();
    // The sheet must show the drill's trial balance with the error in it, not the right one the
    // player has just built.
    EXPECT_EQ(text("Canvas/Sheet/Row0/Debit/Text"), cycle::money_or_blank(books::trial_row(d.trial, first).debit))
        << "the erring trial balance is shown";
    // An account the slide did not touch, and the wrong answer about the trial balance.
    const std::string innocent = d.affected.front() == "現金" ? "業主資本" : "現金";
    choose(innocent);
    click("Canvas/Drill/Hides");
    frames(1);
    confirm();
    EXPECT_EQ(task().Drill, 0);
    // Two mistakes give two lines, the account with its cause first and then why the totals give
    // the error away.
    EXPECT_EQ(text("Canvas/Notice"), "× " + d.cause + "：餘額有錯的是「" + d.affected.front() + "」\n× " + d.reveal);
    // A figure that gains a zero grows by nine times itself, so the difference always divides by
    // 9: 12,500 - 1,250 = 9 × 1,250.
    EXPECT_TRUE(d.reveal.find("可被 9 整除") != std::string::npos);
    EXPECT_EQ(text("Canvas/Drill/Hides/Text"), "× 無法發現");
    const std::string h = control("history 2");
    EXPECT_NE(h.find("\"item\":\"cycle#service_01#trial-error#移位#account\",\"question\":\"試算表找錯 第 " + std::to_string(d.entry)),
              std::string::npos) << h;
    EXPECT_NE(h.find("\"given\":\"" + innocent + "\",\"expected\":\"" + d.affected.front() + "\",\"outcome\":\"wrong\""), std::string::npos) << h;
    EXPECT_NE(h.find("#移位#reveal\",\"question\":\"試算表找錯"), std::string::npos) << h;
    EXPECT_NE(h.find("\"given\":\"無法發現\",\"expected\":\"能發現\",\"outcome\":\"wrong\""), std::string::npos) << h;
    // The right account with a wrong correction: the erring figure kept.
    choose(d.affected.front());
    click("Canvas/Drill/Reveals");
    frames(1);
    // Taken from the erring trial balance, so that the account and the judgement are right and the
    // correction alone is wrong.
    const books::TrialRow shown = books::trial_row(d.trial, d.affected.front());
    const int row = sheet_row(d.affected.front());
    if (shown.debit) cell(row, "Debit"), type(shown.debit);
    if (shown.credit) cell(row, "Credit"), type(shown.credit);
    confirm();
    EXPECT_EQ(task().Drill, 0);
    EXPECT_TRUE(text("Canvas/Notice").starts_with("× ")) << text("Canvas/Notice");
    EXPECT_TRUE(text("Canvas/Notice").find("改正後應為") != std::string::npos) << text("Canvas/Notice");
    // The judgement is recorded as right even though the drill as a whole is refused. Entries
    // count from 1, hence the - 1 when indexing the journal.
    EXPECT_NE(control("history 4").find("#移位#reveal\",\"question\":\"試算表找錯 第 " + std::to_string(d.entry) + " 筆（" +
                                        the_case().journal[static_cast<std::size_t>(d.entry - 1)].text +
                                        "）：試算表能否發現這個錯誤\",\"given\":\"能發現\",\"expected\":\"能發現\",\"outcome\":\"right\""),
              std::string::npos);
    // The cell chosen at this point is cleared first, then the side opposite the erring figure, so
    // that drill_right types into empty cells.
    click("Canvas/KeyClear");
    cell(row, shown.debit ? "Credit" : "Debit");
    click("Canvas/KeyClear");
    frames(1);
    drill_right();
    EXPECT_EQ(task().Drill, 1);
    EXPECT_EQ(text("Canvas/Notice"), "✓ " + d.cause + "。\n" + d.reveal + "。");
    // 錯題重練 asks the missed account again, its choices worked out from the case.
    load("S5_Review");
    frames(1);
    ASSERT_TRUE(object("Canvas/PanelForm").active_self());
    EXPECT_TRUE(text("Canvas/PanelForm/Question").starts_with("【試算表】")) << text("Canvas/PanelForm/Question");
}

TEST_F(TrialTest, EveryCaseIsBuiltAndDrilledToTheResult) {
    for (const books::Case& c : books::library()) {
        // The choice has to come before the load, because SetUp has already opened the scene for
        // the case chosen earlier.
        cycle::choose_case(c.id);
        load("S6_Trial");
        frames(1);
        build_right();
        ASSERT_EQ(task().Drills, 6) << c.id;
        for (int i = 0; i < 6 && !task().Finished; ++i) {
            drill_right();
            ASSERT_EQ(task().Drill, i + 1) << c.id << ": " << text("Canvas/Notice");
        }
        EXPECT_TRUE(task().Finished) << c.id;
        EXPECT_EQ(text("Canvas/Result/Panel/Title"), "試算表完成！");
        // One more than the accounts, for the 合計 row. With 10 accounts the log must tell of 11
        // rows and 11 + 6 = 17 items right at once.
        const int rows = static_cast<int>(cycle::cycle_of(c).trial.rows.size()) + 1;
        EXPECT_TRUE(logged("試算表完成：" + std::to_string(rows) + " 列、找錯 6 題，一次正確 " + std::to_string(rows + 6) + " 項")) << c.id;
    }
    const auto progress = learn::history().progress();
    ASSERT_TRUE(progress.count("S6_Trial"));
    EXPECT_TRUE(progress.at("S6_Trial").cleared);
}

TEST_F(TrialTest, ADrillHalfAnsweredSurvivesTheGameBeingKilled) {
    build_right();
    drill_right();
    ASSERT_EQ(task().Drill, 1);
    const books::ErrorDrill d = task().drill();
    choose(d.affected.front());
    click(d.revealed() ? "Canvas/Drill/Reveals" : "Canvas/Drill/Hides");
    // The answer is left unconfirmed: account and judgement are chosen, but no correction is typed
    // before the restart.
    frames(1);
    const int first_try = task().FirstTry;
    restart();  // a new application run over the same save, as after the process was killed
    load("S6_Trial");
    frames(1);
    EXPECT_TRUE(task().Drilling);
    EXPECT_EQ(task().Drill, 1);
    EXPECT_EQ(task().FirstTry, first_try);
    // Account is an index into the chart, so it is turned into a name before comparing.
    EXPECT_EQ(the_case().chart[static_cast<std::size_t>(task().Account)].name, d.affected.front());
    EXPECT_EQ(task().Reveal, d.revealed() ? TrialTask::Reveals : TrialTask::Hides);
    const books::TrialRow r = books::trial_row(task().right_trial(), d.affected.front());
    const int row = sheet_row(d.affected.front());
    if (r.debit) cell(row, "Debit"), type(r.debit);
    if (r.credit) cell(row, "Credit"), type(r.credit);
    // Neither the account nor the judgement is clicked again, so this confirm passes only if both
    // came back from the save.
    confirm();
    EXPECT_EQ(task().Drill, 2) << text("Canvas/Notice");
}

}  // namespace
