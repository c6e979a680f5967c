// 自己做分錄 played through the scene with a fixed seed and a one-entry table, by taps, drags
// and the number pad.
#include <gtest/gtest.h>

#include <algorithm>

#include "compose/compose_stage.h"
#include "flow/health.h"
#include "host/host.h"
#include "host/player_notice.h"
#include "host/save.h"
#include "learn/learning.h"
#include "support/game_fixture.h"

namespace {

// Gives every test a table with a single entry, so the answer is known beforehand: 進貨 $40,000 on
// the debit side and 應付帳款 $40,000 on the credit side. The tables are written before the scene is
// loaded; a test that changes a table or a setting has to load the scene again.
class ComposeStageTest : public test::GameTest {
protected:
    void SetUp() override {
        write_resource("ExcelData/Project_001.csv",
                       "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02\n"
                       "1,\"賒購商品 $40,000。\",應付帳款,\"$40,000\",D,進貨,\"$40,000\",J\n");
        // The only row here is marked FALSE under "compose", so this table offers nothing and
        // Project_001#1 is the one entry left to show.
        write_resource("ExcelData/Stage3_Level2.csv",
                       "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02,item_03,amount_03,"
                       "status_03,item_04,amount_04,status_04,compose\n"
                       "1,x,進貨,$5,J,現金,$2,D,應付帳款,$3,D,無,,J,FALSE\n");
        load("S2_Stage3_3");
        frames(1);
    }
    ComposeEntry& stage() { return component<ComposeEntry>("Canvas/Stage"); }
    // Looks a chip up by the account on its face, so that no test depends on where the palette put
    // it. It finds only chips still at home, so keep the returned path if the chip will be needed
    // after it has moved.
    std::string chip_showing(const std::string& account) {
        for (int i = 0; i < 8; ++i) {
            const std::string path = "Canvas/Palette/Home" + std::to_string(i) + "/Chip" + std::to_string(i);
            const host::Object* face = host().try_find(path + "/Face");  // a chip on a line is not at home
            if (face && face->component<host::TextLabel>().text == account) return path;
        }
        ADD_FAILURE() << "no chip " << account;
        return "";
    }
    std::string text(const std::string& path) { return component<host::TextLabel>(path).text; }
    // Presses one pad key per character, so only characters that have a key may be passed. The
    // frame runs once, after the last.
    void type(const std::string& digits) {
        for (char d : digits) click(std::string("Canvas/Pad/Key") + d);
        frames(1);
    }
};

TEST_F(ComposeStageTest, OnlySuitableEntriesAreShownWithAPaletteOfSix) {
    EXPECT_EQ(stage().Shown, "Project_001#1");
    EXPECT_EQ(text("Canvas/QuestionCard/QuestionTitle"), "賒購商品 $40,000。");
    int shown = 0;
    for (int i = 0; i < 8; ++i) shown += object("Canvas/Palette/Home" + std::to_string(i)).active_self() ? 1 : 0;
    // The palette has eight homes, and those it does not need are inactive.
    EXPECT_EQ(shown, 6);
}

TEST_F(ComposeStageTest, AnEntryWrittenInAnotherOrderIsRightAndTheTotalsBalance) {
    // Credit first, by tap then tap; the debit by a drag.
    const std::string payable = chip_showing("應付帳款"), purchases = chip_showing("進貨");
    click(payable);
    frames(1);
    // The third cell instead of the first: a line's place within its side makes no difference to
    // the score.
    click("Canvas/Credit/Cell2");
    frames(1);
    type("40000");
    EXPECT_EQ(text("Canvas/Credit/Amount2/Text"), "$40,000");
    // The credit side has 40,000 and the debit side nothing yet, so the difference is the whole
    // amount.
    EXPECT_EQ(text("Canvas/Balance"), "× 尚未平衡（相差 $40,000）");
    drag(purchases, "Canvas/Debit/Cell0");
    frames(1);
    type("4");
    // Digits are added to what is already there: 4 followed by 0000 makes 40000.
    type("0000");
    EXPECT_EQ(text("Canvas/Debit/Total"), "借方合計 $40,000");
    EXPECT_EQ(text("Canvas/Credit/Total"), "貸方合計 $40,000");
    EXPECT_EQ(text("Canvas/Balance"), "✓ 借貸平衡");

    // Read before submitting, so the check is on the one point gained and not on a fixed score.
    const int coins = setting("score");
    click("Canvas/Submit");
    frames(1);
    EXPECT_TRUE(logged("答對"));
    EXPECT_EQ(setting("score"), coins + 1);
    EXPECT_TRUE(object("Canvas/Result").active_self());
    EXPECT_EQ(text("Canvas/Result/Panel/Verdict"), "✓ 答對了！");
    EXPECT_EQ(text("Canvas/Result/Panel/Answer0"), "借：進貨　$40,000");
    EXPECT_EQ(text("Canvas/Result/Panel/Reason1"), "應付帳款是負債，增加記貸方");
    // Time stands still while the result is open, so reading it costs nothing from the countdown;
    // closing it sets the scale back to 1.
    EXPECT_EQ(host().time_scale(), 0.0f);

    click("Canvas/Result/Panel/Next");
    frames(1);
    EXPECT_FALSE(object("Canvas/Result").active_self());
    EXPECT_EQ(host().time_scale(), 1.0f);
    EXPECT_EQ(stage().written_lines().size(), 0u) << "every chip back on the palette";
    EXPECT_EQ(text("Canvas/Balance"), "× 還沒有金額");
}

// Both accounts go on the wrong side and one amount is wrong as well. The debit side has 4,000 and
// the credit side 40,000, so the question names a difference of 36,000.
TEST_F(ComposeStageTest, AWrongEntryCostsAHeartAndShowsWhatIsWrongLineByLine) {
    click(chip_showing("進貨"));
    frames(1);
    click("Canvas/Credit/Cell0");  // the wrong side
    type("40000");
    click(chip_showing("應付帳款"));
    frames(1);
    click("Canvas/Debit/Cell0");
    type("4000");  // the wrong amount too
    click("Canvas/Submit");
    frames(1);
    // The sides differ: 送出 asks first, and nothing is scored yet.
    ASSERT_TRUE(object("Canvas/Unbalanced").active_self());
    EXPECT_EQ(text("Canvas/Unbalanced/Panel/Text"), "借貸不平衡，相差 $36,000，仍要送出嗎？");
    // Submitting an unbalanced entry only opens the question. The heart is lost after the second
    // 送出, inside it.
    EXPECT_EQ(component<HPPoint>("Canvas/HP").bad_point, 0);
    EXPECT_EQ(host().time_scale(), 0.0f);
    click("Canvas/Unbalanced/Panel/Submit");
    frames(1);
    EXPECT_TRUE(logged("答錯"));
    EXPECT_EQ(component<HPPoint>("Canvas/HP").bad_point, 1);
    EXPECT_EQ(text("Canvas/Result/Panel/Verdict"), "× 答錯了！");
    EXPECT_EQ(text("Canvas/Result/Panel/Given0"), "借　應付帳款　$4,000");
    // The first line has the wrong side and 4,000 instead of 40,000, so both are named. The second
    // has the right amount, so only its side is.
    EXPECT_EQ(text("Canvas/Result/Panel/Diagnosis0"), "× 方向和金額都錯了：應記貸方 $40,000");
    EXPECT_EQ(text("Canvas/Result/Panel/Diagnosis1"), "× 借貸方向錯了：應記借方");
}

// With 40,000 against 11,000 the sides are 29,000 apart. Leaving the question must cost no heart
// and record no wrong answer, and the corrected entry must then score as right.
TEST_F(ComposeStageTest, AnUnbalancedEntryCanBeMendedAfterTheQuestionAtNoCost) {
    click(chip_showing("進貨"));
    click("Canvas/Debit/Cell0");
    type("40000");
    click(chip_showing("應付帳款"));
    click("Canvas/Credit/Cell0");
    type("11000");  // a typo: $29,000 short
    click("Canvas/Submit");
    frames(1);
    EXPECT_EQ(text("Canvas/Unbalanced/Panel/Text"), "借貸不平衡，相差 $29,000，仍要送出嗎？");
    host().key_now("Escape");  // the question's default: back to the entry
    frames(1);
    EXPECT_FALSE(object("Canvas/Unbalanced").active_self());
    EXPECT_EQ(host().time_scale(), 1.0f);
    EXPECT_EQ(component<HPPoint>("Canvas/HP").bad_point, 0);
    EXPECT_FALSE(logged("答錯"));
    // The pad writes to the amount that was chosen last, so the amount is clicked before it is
    // cleared and typed again.
    click("Canvas/Credit/Amount0");
    click("Canvas/Pad/KeyClear");
    type("40000");
    click("Canvas/Submit");
    frames(1);
    EXPECT_FALSE(object("Canvas/Unbalanced").active_self()) << "a balanced entry is scored at once";
    EXPECT_TRUE(logged("答對"));
}

TEST_F(ComposeStageTest, AWrongAccountIsExplainedFromWhatBothAccountsRecord) {
    std::string other;
    // This runs before any chip is moved, because it expects a face in each home it visits.
    for (int i = 0; i < 8 && other.empty(); ++i) {
        const std::string face = "Canvas/Palette/Home" + std::to_string(i) + "/Chip" + std::to_string(i) + "/Face";
        const std::string& name = component<host::TextLabel>(face).text;
        const compose::ChartAccount* a = ComposeEntry::chart_.find(name);
        // Wants another liability (負債), so that the side and amount can be right and only the
        // account wrong.
        if (a && a->category == "負債" && name != "應付帳款") other = name;
    }
    ASSERT_FALSE(other.empty()) << "the palette offers a like liability";
    click(chip_showing("進貨"));
    click("Canvas/Debit/Cell0");
    type("40000");
    click(chip_showing(other));
    click("Canvas/Credit/Cell0");
    type("40000");
    click("Canvas/Submit");
    frames(1);
    const std::string why = text("Canvas/Result/Panel/Reason1");
    EXPECT_TRUE(why.starts_with(other + "記的是")) << why;
    EXPECT_NE(why.find("；這筆應記應付帳款：賒購商品或勞務而欠供應商的款項"), std::string::npos) << why;
    // The correct line still gets its usual reason; only the wrong account is explained by
    // comparison.
    EXPECT_EQ(text("Canvas/Result/Panel/Reason0"), "進貨是費用，增加記借方");
}

// One line on the debit side and none on the credit side: a notice appears instead of a result,
// and no wrong answer is logged.
TEST_F(ComposeStageTest, NothingIsScoredWithoutALineOnEachSide) {
    click(chip_showing("進貨"));
    frames(1);
    click("Canvas/Debit/Cell0");
    click("Canvas/Submit");
    frames(1);
    EXPECT_FALSE(object("Canvas/Result").active_self());
    EXPECT_EQ(text("Canvas/Notice"), "借方和貸方至少各要放一個科目，才能送出。");
    EXPECT_FALSE(logged("答錯"));
}

TEST_F(ComposeStageTest, ATappedChipGoesBackToThePaletteAndTheTimeOutBringsTheNextEntry) {
    const std::string purchases = chip_showing("進貨");
    click(purchases);
    frames(1);
    click("Canvas/Debit/Cell1");
    frames(1);
    ASSERT_EQ(stage().written_lines().size(), 1u);
    // A placed chip keeps its name and becomes a child of the cell: Canvas/Palette/Home3/Chip3 is
    // then found at Canvas/Debit/Cell1/Chip3.
    click("Canvas/Debit/Cell1/" + purchases.substr(purchases.rfind('/') + 1));
    frames(1);
    // The path without its last part is the chip's home, and clicking that puts the chosen chip
    // back.
    click(purchases.substr(0, purchases.rfind('/')));
    frames(1);
    EXPECT_EQ(stage().written_lines().size(), 0u);

    click(chip_showing("進貨"));
    frames(1);
    click("Canvas/Debit/Cell1");
    // One second more than the ninety an entry is given.
    wait_seconds(91);
    EXPECT_EQ(component<HPPoint>("Canvas/HP").bad_point, 1);
    EXPECT_EQ(stage().written_lines().size(), 0u) << "the lost entry's lines are cleared";
    EXPECT_EQ(stage().AnsFrequency, 0);
    // One time-out, one answer kept: the countdown keeps it for the entry the stage showed.
    const auto kept = learn::history().recent(10);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].outcome, learn::Outcome::TimedOut);
    EXPECT_EQ(kept[0].item, "Project_001#1");
    EXPECT_EQ(learn::run().answers.size(), 1u);
}

TEST_F(ComposeStageTest, TheKeyboardsDigitsAndBackspaceTypeTheAmount) {
    click(chip_showing("進貨"));
    click("Canvas/Debit/Cell0");
    frames(1);
    // Six digits make 400000, and Backspace takes the last one off, leaving 40000.
    for (const char* key : {"4", "0", "0", "0", "0", "0", "Backspace"}) host().key_now(key);
    frames(1);
    EXPECT_EQ(text("Canvas/Debit/Amount0/Text"), "$40,000");
}

// Ten entries end the stage whether they were right or wrong. The third is given 4,000 on the
// credit side, so it also has to pass the question about the balance, and the run ends with 9
// right and 1 wrong.
TEST_F(ComposeStageTest, TenEntriesClearTheStageAndItsResultsPanelShowsTheRun) {
    for (int entry = 1; entry <= 10; ++entry) {
        SCOPED_TRACE(entry);
        click(chip_showing("進貨"));
        click("Canvas/Debit/Cell0");
        type("40000");
        click(chip_showing("應付帳款"));
        click("Canvas/Credit/Cell0");
        type(entry == 3 ? "4000" : "40000");  // one wrong amount
        click("Canvas/Submit");
        frames(1);
        if (entry == 3) click("Canvas/Unbalanced/Panel/Submit");
        frames(1);
        EXPECT_EQ(text("Canvas/Result/Panel/Next/Text"), entry == 10 ? "完成" : "下一題");
        click("Canvas/Result/Panel/Next");
        frames(2);
    }
    ASSERT_EQ(host().scene_name(), "S4_StageClear");
    EXPECT_TRUE(object("Canvas/Results/Panel").active_self());
    EXPECT_TRUE(text("Canvas/Results/Panel/Stats").starts_with("答對 9　答錯 1　時間到 0")) << text("Canvas/Results/Panel/Stats");
}

// SetUp has already loaded the stage with the default timer, so the scene is loaded again after
// the settings change. Twice 90 seconds is 180.
TEST_F(ComposeStageTest, TheTimerSettingLengthensItsNinetySeconds) {
    host().settings().set_int("settings_saved", 1);
    host().settings().set_int("timer_mode", 2);  // 2倍
    load("S2_Stage3_3");
    frames(1);
    wait_seconds(1);
    EXPECT_EQ(text("Canvas/Timer/Label"), "180");  // 180 seconds, the first tick reads 180
}

// The only entry is now marked FALSE under "compose", like the one in the other table, so nothing
// is left to show. The player gets a notice, and the failure text names ComposeEntry.
TEST_F(ComposeStageTest, WithoutAnEntryToComposeThePlayerIsToldAndTheStageStops) {
    write_resource("ExcelData/Project_001.csv",
                   "no,questiontitle,item_01,amount_01,status_01,item_02,amount_02,status_02,compose\n"
                   "1,x,現金,$1,J,業主資本,$1,D,FALSE\n");
    load("S2_Stage3_3");
    frames(2);
    const auto& posted = host().notices().posted();
    EXPECT_NE(std::find(posted.begin(), posted.end(), "題目表裡沒有適合自己做分錄的題目"), posted.end());
    EXPECT_NE(failure_text().find("ComposeEntry"), std::string::npos) << failure_text();
}

}  // namespace
