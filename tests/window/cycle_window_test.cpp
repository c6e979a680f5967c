// 過帳 and a worksheet row played in a real window under Xvfb, by the mouse and the keyboard
// (xdotool at window pixels): the journal line dragged onto its ledger's tab, the amount and
// the balance typed, Enter to confirm; a worksheet row's cells tapped, typed and confirmed,
// one of them reached with Tab; then a T-account posted the same way and a statement's first
// step filled by a tap, Tab and Enter. Skipped, with a message, when Xvfb or xdotool is missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "support/game_fixture.h"
#include "support/pixels.h"
#include "support/process.h"
#include "support/xvfb.h"

namespace {

class CycleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!test::installed(tool)) GTEST_SKIP() << tool << " is not installed: window tests skipped (scripts/deps installs it)";
        xvfb_ = std::make_unique<test::Xvfb>("1920x1440x24");
        ASSERT_TRUE(xvfb_->started()) << "Xvfb did not start";
        game_ = xvfb_->start_game("S6_Posting", data_.path().string());
        ASSERT_TRUE(game_->started());
        ask("frame 2");
        window_ = xvfb_->game_window();
        ASSERT_FALSE(window_.empty()) << "no window of the game appeared";
    }
    std::string ask(const std::string& command) { return game_->ask(command); }
    void xdotool(const std::string& args) { xvfb_->xdotool(args); }
    void move(int x, int y) { xdotool("mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y)); }
    void tap(int x, int y) {
        move(x, y);
        xdotool("click 1");
        ask("frame 2");
    }
    void keys(const std::string& names) {
        xdotool("key --window " + window_ + " " + names);
        ask("frame 2");
    }
    // The value of an integer field, as automation reports it.
    int field(const std::string& cls, const std::string& name) {
        const std::string answer = ask("field Canvas/Task " + cls + " " + name);
        const auto at = answer.find("\"value\":");
        return at == std::string::npos ? -99 : std::atoi(answer.c_str() + at + 8);
    }
    std::string text(const std::string& path) { return ask("object " + path); }
    // The journal line's chip (centre 310, 494) dragged in steps onto the first tab, 現金 (700, 95).
    void drag_line_onto_cash() {
        move(310, 494);
        xdotool("mousedown 1");
        ask("frame 2");
        for (int step = 1; step <= 4; ++step) move(310 + (700 - 310) * step / 4, 494 + (95 - 494) * step / 4);
        ask("frame 2");
        xdotool("mouseup 1");
        ask("frame 3");
    }

    test::TempDir data_;
    test::TempDir out_;
    std::unique_ptr<test::Xvfb> xvfb_;
    std::unique_ptr<test::Process> game_;
    std::string window_;
};

TEST_F(CycleWindowTest, AJournalLineIsPostedByMouseAndKeysAndAWorksheetRowIsFilled) {
    drag_line_onto_cash();
    ASSERT_EQ(field("PostingTask", "Target"), 0) << "the line was not put on 現金";
    keys("3 0 0 0 0 0");  // into 借方, chosen for a debit line
    tap(1200, 538);       // 餘額
    keys("3 0 0 0 0");    // a zero short
    keys("Return");
    EXPECT_EQ(field("PostingTask", "Line"), 0) << "a wrong balance keeps the line";
    move(640, 700);  // off the cell, which a resting pointer darkens
    ask("frame 2");
    const std::string shot = (out_.path() / "posting.png").string();
    ASSERT_EQ(ask("screenshot " + shot), "{\"ok\":true}");
    test::Pixels window(shot);
    ASSERT_TRUE(window.surface);
    EXPECT_GT(window.count(1160, 528, 1240, 548, 0xFA, 0xDB, 0xD8), 200) << "the wrong balance is marked at its cell";
    keys("0 Return");
    EXPECT_EQ(field("PostingTask", "Line"), 1);

    ask("load S6_Worksheet");
    ask("frame 2");
    // 現金: 調整後試算借方 and 資產負債表借方 67,000; the first by a tap, the second by Tab.
    tap(262 + 104 * 4, 160);
    keys("6 7 0 0 0");
    for (int i = 0; i < 40 && field("WorksheetTask", "Chosen") != 8; ++i) keys("Tab");
    ASSERT_EQ(field("WorksheetTask", "Chosen"), 8) << "Tab never reached the cell";
    keys("6 7 0 0 0");
    keys("Return");  // on the chosen, focused cell
    EXPECT_EQ(field("WorksheetTask", "Row"), 1);
    EXPECT_NE(text("Canvas/Notice").find("✓ 「現金」這一列正確。"), std::string::npos);
}

TEST_F(CycleWindowTest, ATAccountIsPostedAndAStatementsStepIsFilledByMouseAndKeys) {
    ask("load S6_PostingT");
    ask("frame 2");
    drag_line_onto_cash();
    ASSERT_EQ(field("PostingTask", "Target"), 0) << "the line was not put on 現金";
    keys("3 0 0 0 0 0");  // into the debit side, chosen for a debit line
    tap(1060, 578);       // 過帳後餘額
    keys("3 0 0 0 0 0");
    keys("Return");
    EXPECT_EQ(field("PostingTask", "Line"), 1);
    EXPECT_NE(text("Canvas/Ledger/DebitRow0/Amount").find("300,000"), std::string::npos);

    // 晨光's income statement: 勞務收入 113,000 by a tap, 營業收入合計 reached with Tab.
    ask("load S6_Statements");
    ask("frame 2");
    tap(606, 220);
    keys("1 1 3 0 0 0");
    for (int i = 0; i < 40 && field("StatementsTask", "Chosen") != 2; ++i) keys("Tab");
    ASSERT_EQ(field("StatementsTask", "Chosen"), 2) << "Tab never reached the total";
    keys("1 1 3 0 0 0");
    keys("Return");  // on the chosen, focused figure
    EXPECT_EQ(field("StatementsTask", "Step"), 1);
    EXPECT_NE(text("Canvas/Notice").find("✓ 「營業收入合計」這一段正確。"), std::string::npos);
}

}  // namespace
